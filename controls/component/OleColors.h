#pragma once

#include <QColor>
#include <QPalette>

// Colour values of the controls: 00BBGGRR (red in the low byte), or 800000nn for the
// desktop's system colour nn. They are stored and read back as they are; only drawing
// turns them into colours.
using OleColor = quint32;

namespace OleColors {

constexpr OleColor ButtonFace = 0x8000000F;
constexpr OleColor ButtonText = 0x80000012;
constexpr OleColor ButtonHighlight = 0x80000014;
constexpr OleColor Highlight = 0x8000000D;
constexpr OleColor WindowBackground = 0x80000005;
constexpr OleColor WindowText = 0x80000008;
constexpr OleColor GrayText = 0x80000011;

constexpr OleColor rgb(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | (OleColor(green & 0xFF) << 8) | (OleColor(blue & 0xFF) << 16);
}

inline bool isSystemColor(OleColor c)
{
    return (c & 0xFF000000u) == 0x80000000u;
}

// The colour to draw: an RGB value as it is, a system colour from the palette. An
// unknown system colour draws black.
QColor toQColor(OleColor c, const QPalette &palette);

} // namespace OleColors
