// The project file reader and writer on any bytes: reading ends, a value holds at most
// 254 characters and no line end, and after one write-read round the 29 keys of a project
// are stable: writing them again changes no byte.
#include "FuzzCheck.h"
#include "ProfileFile.h"
#include "ProjectSettings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString section = QStringLiteral("CDL_FILE");
    const ProfileFile original(bytes);
    const auto values = ProjectSettings::read(original, section, 0);
    for (const QString &v : values) {
        FUZZ_CHECK(v.size() <= ProfileFile::MaxValueLength ||
                   v == ProjectSettings::defaultValue(0, 0));
        FUZZ_CHECK(!v.contains(QLatin1Char('\n')));
    }

    ProfileFile once(bytes);
    ProjectSettings::write(once, section, values);
    const auto v1 = ProjectSettings::read(once, section, 0);
    for (int i = 0; i < ProjectSettings::Count; ++i)
        FUZZ_CHECK(once.hasKey(section, ProjectSettings::key(i)));

    ProfileFile twice(once.bytes());
    ProjectSettings::write(twice, section, v1);
    const auto v2 = ProjectSettings::read(twice, section, 0);
    FUZZ_CHECK(v2 == v1);
    ProfileFile thrice(twice.bytes());
    ProjectSettings::write(thrice, section, v2);
    FUZZ_CHECK(thrice.bytes() == twice.bytes());
    return 0;
}
