// Write, then read: every document the writer accepts reads back as the same document,
// and a document it refuses holds a text the file cannot: a double quote or a character
// Windows-1252 lacks. The document is made from the input: its texts are drawn from all
// of Unicode (lone surrogates included); most texts keep to Windows-1252, so that many
// documents are written; its numbers anything (the writer keeps them in their ranges).
#include "Cp1252.h"
#include "CrdxFormat.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {
QString textFrom(FuzzedDataProvider &in)
{
    // One text in eight may hold any character, half of its characters then from Windows-1252.
    const bool anyCharacter = in.ConsumeIntegralInRange(0, 7) == 0;
    const auto length = in.ConsumeIntegralInRange<int>(0, 80);
    QString text;
    for (int i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        char32_t c = 0;
        if (!anyCharacter || in.ConsumeBool())
            c = Cp1252::decode(QByteArray(1, char(in.ConsumeIntegral<uint8_t>()))).at(0).unicode();
        else
            c = in.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
        if (c == U'\r')
            continue; // a stored item never holds a carriage return
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    return text;
}

// Whether the file cannot hold text.
bool unwritable(const QString &text)
{
    return text.contains(QLatin1Char('"')) || !Cp1252::canEncode(text);
}

// A refusal of text names what is wrong in it: a double quote, or the characters the
// code page lacks (each once, and nothing else of the text is lacking).
void checkRefusalOf(const QString &text, const QStringList &lacking)
{
    if (text.contains(QLatin1Char('"'))) {
        FUZZ_CHECK(lacking.isEmpty());
        return;
    }
    FUZZ_CHECK(!lacking.isEmpty());
    for (const QString &c : lacking) {
        FUZZ_CHECK(!Cp1252::canEncode(c));
        FUZZ_CHECK(lacking.count(c) == 1);
        FUZZ_CHECK(text.contains(c));
    }
    // Surrogate pairs first, so that removing a lone surrogate splits none of them.
    QStringList longestFirst = lacking;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString rest = text;
    for (const QString &c : longestFirst)
        rest.remove(c);
    FUZZ_CHECK(Cp1252::canEncode(rest));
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
        // Refused for the first text the file cannot hold.
        FUZZ_CHECK(written.bytes.isEmpty());
        if (written.refusedFontName) {
            FUZZ_CHECK(unwritable(doc.fontName.trimmed()));
            checkRefusalOf(doc.fontName.trimmed(), written.lackingCharacters);
        } else {
            FUZZ_CHECK(!unwritable(doc.fontName.trimmed()));
            FUZZ_CHECK(written.refusedItem >= 0 && written.refusedItem < doc.items.size());
            checkRefusalOf(doc.items.at(written.refusedItem), written.lackingCharacters);
            for (int i = 0; i < written.refusedItem; ++i)
                FUZZ_CHECK(!unwritable(doc.items.at(i)));
        }
        return 0;
    }
    FUZZ_CHECK(!unwritable(doc.fontName.trimmed()));
    for (const QString &item : doc.items)
        FUZZ_CHECK(!unwritable(item));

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
