/*
 * Fixed sizes for each capture kind: the box in twips, converted to pixels with Twips::px, and the
 * captured area in pixels. The option index is the enum's value itself.
 */
#include "CaptureKinds.h"

#include "Twips.h"

namespace CaptureKinds {

QSize boxTwips(CaptureKind kind)
{
    switch (kind) {
    case CaptureKind::Bottom:
        return {3975, 4545};
    case CaptureKind::Top:
        return {4080, 4080};
    case CaptureKind::End:
        return {3975, 360};
    }
    // Reached only for a value outside the three enumerators, and it falls back to the Top size.
    return {4080, 4080};
}

QSize boxPixels(CaptureKind kind)
{
    const QSize t = boxTwips(kind);
    return {Twips::px(t.width()), Twips::px(t.height())};
}

QSize capturedSize(CaptureKind kind)
{
    switch (kind) {
    case CaptureKind::Bottom:
        return {263, 301};
    case CaptureKind::Top:
        return {270, 270};
    case CaptureKind::End:
        return {270, 22};
    }
    return {270, 270};
}

std::optional<CaptureKind> fromOptionIndex(int index)
{
    // Any index outside 0 to 2 gives no kind.
    if (index < 0 || index > 2)
        return std::nullopt;
    return static_cast<CaptureKind>(index);
}

} // namespace CaptureKinds
