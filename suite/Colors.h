/*
 * Converts between QColor and colour numbers; decoding keeps only the low three bytes, one per
 * channel.
 */
#pragma once

#include <QColor>

// Colour numbers: red + 256 green + 65536 blue.
inline int colorNumber(const QColor &c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}
inline QColor colorFromNumber(int number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}
