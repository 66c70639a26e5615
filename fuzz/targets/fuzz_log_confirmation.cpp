// The cleaner's setup log confirmation (is this log the product's?) on any bytes, whole
// or cut at the read limit.
#include "CleanerRules.h"
#include "FuzzCheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype lines = 0;
    QString last;
    const bool confirmed = CleanerRules::confirmsProduct(bytes, false, [&](const QString &line) {
        ++lines;
        last = line;
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
    });
    // One line per line end at most, plus the last one.
    FUZZ_CHECK(lines <= bytes.count('\r') + bytes.count('\n') + 1);
    FUZZ_CHECK(confirmed == last.contains(QLatin1String("Trayline"), Qt::CaseInsensitive));
    // Cut text: never more lines than whole; a text ending in a line end reads the same.
    qsizetype cutLines = 0;
    const bool cut =
        CleanerRules::confirmsProduct(bytes, true, [&](const QString &) { ++cutLines; });
    FUZZ_CHECK(cutLines <= lines);
    if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        FUZZ_CHECK(cut == confirmed && cutLines == lines);
    return 0;
}
