/*
 * Reads and writes track card files in record order, applying each record to a copy of a base
 * document as soon as it parses. read stops at the first record that is missing or invalid, and
 * returns what it has so far with that record's number and a reason. write refuses the first text
 * the format cannot hold. Otherwise it clamps the numbers into their ranges and encodes the whole
 * text as Windows-1252.
 */
#include "CrdxFormat.h"

#include "Cp1252.h"
#include "DelimitedText.h"
#include "ValueText.h"

#include <algorithm>
#include <optional>

namespace Crdx {
namespace {

struct Failure
{
    QString reason;
};

std::optional<bool> truthOf(const DelimitedReader::Field &f)
{
    // A quoted field is taken as a number's truth; an unquoted one must be #TRUE# or #FALSE#.
    if (f.quoted)
        return ValueText::numberTruth(f.text);
    return ValueText::truth(f.text, QLatin1String("#TRUE#"), QLatin1String("#FALSE#"));
}

std::optional<qint64> wholeOf(const DelimitedReader::Field &f)
{
    return ValueText::wholeNumber(f.text, 12);
}

} // namespace

ReadResult read(const QByteArray &bytes, const TableListDocument &base)
{
    ReadResult result;
    result.document = base;
    TableListDocument &doc = result.document;
    DelimitedReader reader(Cp1252::decode(bytes));

    // Marks the result incomplete and hands back a copy of it, with the document as far as it was
    // read.
    auto stop = [&](int record, const QString &reason) {
        result.complete = false;
        result.failedRecord = record;
        result.reason = reason;
        return result;
    };
    // The field and recordsRead change only on success; a missing field and a value that is not a
    // truth both return false.
    auto truthRecord = [&](int record, bool &field) -> bool {
        const auto f = reader.next();
        if (!f)
            return false;
        const auto v = truthOf(*f);
        if (!v)
            return false;
        field = *v;
        result.recordsRead = record;
        return true;
    };

    const auto name = reader.next();
    if (!name)
        return stop(FontNameRecord, QStringLiteral("missing font name"));
    // The font name is trimmed, and write trims it in the same way.
    doc.fontName = name->text.trimmed();
    result.recordsRead = FontNameRecord;

    const struct
    {
        int record;
        bool *field;
    } truths[] = {{SplitLineRecord, &doc.showSplitLine},
                  {BoldRecord, &doc.bold},
                  {ItalicRecord, &doc.italic},
                  {UnderlineRecord, &doc.underline}};
    for (const auto &t : truths) {
        // atEnd is checked first, so a missing record is told apart from a bad value.
        if (reader.atEnd())
            return stop(t.record, QStringLiteral("missing record"));
        if (!truthRecord(t.record, *t.field))
            return stop(t.record, QStringLiteral("not a truth value"));
    }

    const struct
    {
        int record;
        int *field;
        int low, high;
    } numbers[] = {{FontSizeRecord, &doc.fontSize, TableListDocument::MinFontSize,
                    TableListDocument::MaxFontSize},
                   {LeftOffsetRecord, &doc.leftOffset, TableListDocument::MinLeftOffset,
                    TableListDocument::MaxLeftOffset},
                   {SpacingRecord, &doc.verticalSpacing, TableListDocument::MinSpacing,
                    TableListDocument::MaxSpacing},
                   {FontColorRecord, &doc.fontColor, 0, TableListDocument::MaxColor},
                   {BackgroundColorRecord, &doc.backgroundColor, 0, TableListDocument::MaxColor}};
    for (const auto &n : numbers) {
        const auto f = reader.next();
        if (!f)
            return stop(n.record, QStringLiteral("missing record"));
        const auto v = wholeOf(*f);
        if (!v)
            return stop(n.record, QStringLiteral("not a whole number"));
        // An out-of-range value stops reading, and this field keeps base's value; for example "30
        // is outside" followed by the font size range.
        if (*v < n.low || *v > n.high)
            return stop(n.record,
                        QStringLiteral("%1 is outside %2 to %3").arg(*v).arg(n.low).arg(n.high));
        *n.field = int(*v);
        result.recordsRead = n.record;
    }

    // Items are cleared only after all ten appearance records have been read. A failure before
    // this point keeps base's items; a complete header with no items leaves none.
    doc.items.clear();
    // Each remaining field becomes an item, quoted or not. recordsRead counts them, so three items
    // end at 13.
    while (const auto item = reader.next()) {
        doc.items.append(item->text);
        ++result.recordsRead;
    }
    return result;
}

WriteResult write(const TableListDocument &doc)
{
    WriteResult result;
    DelimitedWriter w;
    // Writes one text; false (with the refusal noted) when the file cannot hold it.
    auto text = [&](const QString &t) {
        // When writeString refuses, lackingCharacters stays empty, and that is how the caller
        // tells a double quote from a missing character.
        if (!w.writeString(t))
            return false;
        // The text is already in w when this check fails, but a refusal discards w as a whole.
        if (!Cp1252::canEncode(t)) {
            result.lackingCharacters = Cp1252::lacking(t);
            return false;
        }
        return true;
    };
    if (!text(doc.fontName.trimmed())) {
        result.ok = false;
        result.refusedFontName = true;
        return result;
    }
    w.writeTruth(doc.showSplitLine);
    w.writeTruth(doc.bold);
    w.writeTruth(doc.italic);
    w.writeTruth(doc.underline);
    // Numbers are kept in their ranges, so that everything written reads back.
    using D = TableListDocument;
    // Clamping keeps each written number readable by read's range check.
    w.writeNumber(std::clamp(doc.fontSize, D::MinFontSize, D::MaxFontSize));
    w.writeNumber(std::clamp(doc.leftOffset, D::MinLeftOffset, D::MaxLeftOffset));
    w.writeNumber(std::clamp(doc.verticalSpacing, D::MinSpacing, D::MaxSpacing));
    w.writeNumber(std::clamp(doc.fontColor, 0, D::MaxColor));
    w.writeNumber(std::clamp(doc.backgroundColor, 0, D::MaxColor));
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        if (!text(doc.items.at(i))) {
            result.ok = false;
            result.refusedItem = int(i);
            return result;
        }
    }
    // Encoding happens only after every text has passed, so bytes stay empty on any refusal.
    result.bytes = Cp1252::encode(w.text());
    return result;
}

} // namespace Crdx
