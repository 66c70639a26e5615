// Write, then read: every document the writer accepts reads back as the same document.
// The document is made from the input: its texts are Windows-1252 characters (what the
// file can hold), its numbers anything (the writer keeps them in their ranges).
#include "Cp1252.h"
#include "CrdxFormat.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {
QString textFrom(FuzzedDataProvider &in)
{
    QString text = Cp1252::decode(QByteArray::fromStdString(in.ConsumeRandomLengthString(200)));
    text.remove(QLatin1Char('\r')); // a stored item never holds a carriage return
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TableListDocument doc;
    doc.fontName = textFrom(in);
    doc.showSplitLine = in.ConsumeBool();
    doc.bold = in.ConsumeBool();
    doc.italic = in.ConsumeBool();
    doc.underline = in.ConsumeBool();
    doc.fontSize = in.ConsumeIntegral<int>();
    doc.leftOffset = in.ConsumeIntegral<int>();
    doc.verticalSpacing = in.ConsumeIntegral<int>();
    doc.fontColor = in.ConsumeIntegral<int>();
    doc.backgroundColor = in.ConsumeIntegral<int>();
    const int count = in.ConsumeIntegralInRange(0, 50);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i)
        doc.items << textFrom(in);

    const Crdx::WriteResult written = Crdx::write(doc);
    if (!written.ok) {
        // Refused only for a double quote, and then for the first text that holds one.
        if (written.refusedFontName) {
            FUZZ_CHECK(doc.fontName.contains(QLatin1Char('"')));
        } else {
            FUZZ_CHECK(written.refusedItem >= 0 && written.refusedItem < doc.items.size());
            FUZZ_CHECK(doc.items.at(written.refusedItem).contains(QLatin1Char('"')));
            for (int i = 0; i < written.refusedItem; ++i)
                FUZZ_CHECK(!doc.items.at(i).contains(QLatin1Char('"')));
        }
        return 0;
    }
    FUZZ_CHECK(!doc.fontName.contains(QLatin1Char('"')));

    // What the file holds: the font name without surrounding blanks, numbers in range.
    using D = TableListDocument;
    TableListDocument expected = doc;
    expected.fontName = doc.fontName.trimmed();
    expected.fontSize = std::clamp(doc.fontSize, D::MinFontSize, D::MaxFontSize);
    expected.leftOffset = std::clamp(doc.leftOffset, D::MinLeftOffset, D::MaxLeftOffset);
    expected.verticalSpacing = std::clamp(doc.verticalSpacing, D::MinSpacing, D::MaxSpacing);
    expected.fontColor = std::clamp(doc.fontColor, 0, D::MaxColor);
    expected.backgroundColor = std::clamp(doc.backgroundColor, 0, D::MaxColor);

    // Read over a base that differs in every field, so that nothing is left from it.
    TableListDocument base;
    base.fontName = QStringLiteral("base");
    base.showSplitLine = !expected.showSplitLine;
    base.bold = !expected.bold;
    base.italic = !expected.italic;
    base.underline = !expected.underline;
    base.items = QStringList{QStringLiteral("base item")};
    const Crdx::ReadResult r = Crdx::read(written.bytes, base);
    FUZZ_CHECK(r.complete);
    FUZZ_CHECK(r.document == expected);
    FUZZ_CHECK(Crdx::write(r.document).bytes == written.bytes);
    return 0;
}
