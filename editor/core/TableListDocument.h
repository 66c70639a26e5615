#pragma once

#include <QString>
#include <QStringList>

// A table list document: the items printed on a CD case card (typically a track
// list) and the look they are printed in. Within an item a line feed separates the
// lines; a stored item never holds a carriage return.
struct TableListDocument
{
    QString fontName = QStringLiteral("Arial");
    bool showSplitLine = true;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSize = 8;               // points, 5 to 24
    int fontColor = 0;              // colour number, 0 to 16777215
    int backgroundColor = 16777215; // colour number, 0 to 16777215
    int leftOffset = 100;           // twips, 100 to 6700
    int verticalSpacing = 0;        // twips, 0 to 1000
    QStringList items;

    static constexpr int MinFontSize = 5, MaxFontSize = 24;
    static constexpr int MinLeftOffset = 100, MaxLeftOffset = 6700;
    static constexpr int MinSpacing = 0, MaxSpacing = 1000;
    static constexpr int MaxColor = 16777215;

    bool operator==(const TableListDocument &) const = default;
};
