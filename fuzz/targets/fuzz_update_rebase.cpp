// The cleaner's update list rewrite on any bytes: the list read piece by piece gives the
// fields the whole text gives, and every line written reads back as one field, the new
// path (or the field itself where it stays).
#include "Cp1252.h"
#include "DelimitedText.h"
#include "FuzzCheck.h"
#include "InstallFolder.h"
#include "UpdateList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Pieces of a length the input picks, to cross field and line ends anywhere.
    const qint64 piece = size > 0 ? 1 + data[0] % 13 : 1;
    qsizetype at = 0;
    DelimitedStream stream(
        [&](char *out, qint64 max) {
            const qint64 n = std::min<qint64>({max, piece, qint64(bytes.size() - at)});
            std::memcpy(out, bytes.constData() + at, size_t(n));
            at += n;
            return n;
        },
        64);
    QStringList fields;
    bool cut = false;
    while (auto f = stream.next()) {
        cut = cut || f->tooLong;
        fields << f->text;
    }
    FUZZ_CHECK(!stream.failed());
    if (!cut)
        FUZZ_CHECK(fields == DelimitedReader(Cp1252::decode(bytes)).readAll());

    for (const QString &folder : {QStringLiteral("/inst"), QStringLiteral("/a, b")}) {
        for (const QString &field : fields) {
            const auto line = UpdateList::rebasedLine(folder, field);
            if (!line)
                continue;
            const QStringList back = DelimitedReader(Cp1252::decode(*line)).readAll();
            FUZZ_CHECK(back.size() == 1);
            const QString name = baseNameOfAnyPath(field);
            if (field.isEmpty() || name.isEmpty() || name == QLatin1String(".") ||
                name == QLatin1String(".."))
                FUZZ_CHECK(back.first() == field);
            else
                FUZZ_CHECK(back.first().startsWith(folder + QLatin1Char('/')) &&
                           back.first().endsWith(QLatin1Char('/') + name));
        }
    }
    return 0;
}
