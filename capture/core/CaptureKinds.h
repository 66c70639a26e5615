#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The three parts of an insert the tool captures for. Stored values (the start-up kind
// "zCu") are menu indexes, never these numbers.
enum class CaptureKind
{
    Bottom = 0,
    Top = 1,
    End = 2
};

namespace CaptureKinds {

// The capture box's outer size in twips: Bottom 3975 x 4545, Top 4080 x 4080,
// End 3975 x 360 (the End box is as wide as the Bottom box).
QSize boxTwips(CaptureKind kind);
// The box's outer size in pixels.
QSize boxPixels(CaptureKind kind);
// The captured area in screen pixels: Bottom 263 x 301, Top 270 x 270, End 270 x 22.
QSize capturedSize(CaptureKind kind);
// The option button's index (optBT) of a kind, and back.
inline int optionIndex(CaptureKind kind)
{
    return static_cast<int>(kind);
}
std::optional<CaptureKind> fromOptionIndex(int index);

} // namespace CaptureKinds
