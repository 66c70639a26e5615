// The setup log reader (St6unst.log) on any bytes: it never crashes, takes at most one
// entry per line and never runs an entry over a line end.
#include "FuzzCheck.h"
#include "SetupLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SetupLog log = SetupLog::parse(bytes);
    const qsizetype lines = bytes.count('\n') + 1;
    FUZZ_CHECK(log.files.size() + log.folders.size() <= lines);
    for (const QStringList *list : {&log.files, &log.folders})
        for (const QString &path : *list)
            FUZZ_CHECK(!path.contains(QLatin1Char('\n')));
    return 0;
}
