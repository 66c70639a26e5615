#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The progress box "pBar": the value as a percentage text in the middle and a bar from the
// left edge; the bar is drawn with the not-xor pen, so the part of the text under it shows
// inverted. The box's horizontal scale runs from 0 to 100, or to the value when that is
// larger (the bar then fills the box instead of running past it).
namespace ProgressBox {

// The text: the value formatted "###" followed by "%" (0 gives just "%").
QString text(qint32 value);
// The right end of the horizontal scale for value.
qint32 scaleWidth(qint32 value);
// Draws value into box (cleared first, in back).
void paint(QImage &box, qint32 value, const QColor &fore, const QColor &back, const QFont &font);
// The left edge of the small picture that moves with the progress, in twips.
inline qint64 pictureLeftTwips(qint32 value)
{
    return 5 * qint64(value);
}

} // namespace ProgressBox
