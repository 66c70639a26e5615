#pragma once

#include "Twips.h"

#include <QPointF>
#include <QRect>

// The geometry of one drag from the capture box. Pointer positions are in twips relative
// to the box's client area; rectangles are in screen pixels, left/top/right/bottom as the
// desktop gives a window's outer rectangle (right and bottom one past the last pixel).
namespace CaptureGeometry {

// v rounded to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double nearest(double v);

// The outer rectangle of a window as left, top, right, bottom (right = left + width).
struct Edges
{
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Edges &, const Edges &) = default;
};
Edges edgesOf(const QRect &outer);

// The state kept between the press and the release.
class Drag
{
public:
    // BeginOutline: the press at pointer (twips), the box's outer rectangle on the screen
    // and the screen's twips per pixel.
    void begin(QPointF pointerTwips, Edges boxRect, double twipsX, double twipsY);

    // MoveOutline: the outline, the box's outer rectangle moved by the pointer's
    // displacement since the press (always the box's outer size).
    Edges outlineAt(QPointF pointerTwips) const;

    // EndOutline: the captured area's top-left corner in screen pixels: the box's outer
    // corner moved by the pointer's displacement since the press.
    QPoint capturedCorner(QPointF pointerTwips) const;

    QPointF startPoint() const { return m_start; }
    Edges boxRect() const { return m_box; }

private:
    QPointF m_start;
    Edges m_box;
    double m_twipsX = Twips::PerPixel;
    double m_twipsY = Twips::PerPixel;
};

} // namespace CaptureGeometry
