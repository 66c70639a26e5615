// The suite's delimited text fields on any bytes of a Windows-1252 file: the decoder
// gives back the bytes it was given, the reader ends, a quoted field holds no quote,
// line numbers never go back, and fields that can be quoted are written and read back
// unchanged.
#include "Cp1252.h"
#include "DelimitedText.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = Cp1252::decode(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    FUZZ_CHECK(Cp1252::canEncode(text));
    FUZZ_CHECK(Cp1252::encode(text) == bytes);

    DelimitedReader reader(text);
    QStringList quotable;
    int line = 1;
    qsizetype fields = 0;
    while (const auto f = reader.next()) {
        FUZZ_CHECK(++fields <= bytes.size()); // every field uses up at least one character
        FUZZ_CHECK(f->line >= line);
        line = f->line;
        if (f->quoted)
            FUZZ_CHECK(!f->text.contains(QLatin1Char('"')));
        else
            FUZZ_CHECK(!f->text.contains(QLatin1Char(',')) && !f->text.contains(QLatin1Char('\n')));
        if (DelimitedWriter::canQuote(f->text))
            quotable << f->text;
    }
    FUZZ_CHECK(reader.atEnd());

    DelimitedWriter writer;
    for (const QString &t : quotable)
        FUZZ_CHECK(writer.writeString(t));
    FUZZ_CHECK(DelimitedReader(writer.text()).readAll() == quotable);
    return 0;
}
