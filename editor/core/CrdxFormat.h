#pragma once

#include "TableListDocument.h"

#include <QByteArray>
#include <QStringList>

// The track card file (*.crdx): Windows-1252 text, one record per value, each ended by
// CR LF: the quoted font name; the split line, bold, italic and underline as #TRUE# or
// #FALSE#; font size, left offset, vertical spacing, font colour and background colour
// in decimal; then one quoted record per item. An item's line feeds stand raw inside
// its quotes. No header, count or version mark.
namespace Crdx {

// Record numbers of the appearance fields.
enum Record : int
{
    FontNameRecord = 1,
    SplitLineRecord,
    BoldRecord,
    ItalicRecord,
    UnderlineRecord,
    FontSizeRecord,
    LeftOffsetRecord,
    SpacingRecord,
    FontColorRecord,
    BackgroundColorRecord,
    FirstItemRecord
};

struct ReadResult
{
    TableListDocument document; // the base document with every record read so far applied
    bool complete = true;
    int failedRecord = 0; // the record at which reading stopped (0 when complete)
    QString reason;       // why it stopped
    int recordsRead = 0;  // records applied to document
    // Reading stopped at the font size record: no size is chosen any more.
    bool fontSizeCleared() const { return !complete && failedRecord == FontSizeRecord; }
};

// Reads a file's bytes over base: fields and items read before a failing record are
// kept, the rest of base stays. Items replace base's items from the first one read.
ReadResult read(const QByteArray &bytes, const TableListDocument &base = {});

struct WriteResult
{
    bool ok = true;
    QByteArray bytes;
    int refusedItem = -1; // index of the first item the format cannot hold
    bool refusedFontName = false;
    // Empty when the refused text holds a double quote; otherwise the characters of it
    // that Windows-1252 lacks.
    QStringList lackingCharacters;
};

// The file's bytes, or a refusal for the first text (the font name, then the items in
// order) that holds a double quote (it would end the text on reading) or a character
// Windows-1252 lacks (it would come back as '?'). Numbers outside their ranges are written as the
// nearest value inside (a font size of 25, "no size chosen", is written as 24).
WriteResult write(const TableListDocument &document);

} // namespace Crdx
