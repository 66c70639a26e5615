// The uninstaller's update list reader (iupdates.dat) on any bytes. Only the reading is
// fuzzed: the deletions that follow are tested on files of our own.
#include "FuzzCheck.h"
#include "UnInstaller.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList entries = UnInstaller::readUpdateList(bytes);
    FUZZ_CHECK(entries.size() <= bytes.size());
    return 0;
}
