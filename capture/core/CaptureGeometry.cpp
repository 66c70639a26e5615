/*
 * Rounding and drag arithmetic for the capture box. begin stores the press point rounded to whole
 * twips, the box's screen rectangle and the twips per pixel. outlineAt and capturedCorner then
 * turn the pointer's displacement since that press into whole screen pixels. begin must come
 * first: until it is called the scales are Twips::PerPixel and the start and the box are zeros.
 */
#include "CaptureGeometry.h"

#include "Twips.h"

#include <cmath>

namespace CaptureGeometry {

double nearest(double v)
{
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    // For an exact half, an even floor stays and an odd floor goes up; fmod keeps the sign, so
    // -2.5 has floor -3, fmod -1, and gives -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

Edges edgesOf(const QRect &outer)
{
    return {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
}

void Drag::begin(QPointF pointerTwips, Edges boxRect, double twipsX, double twipsY)
{
    m_start = QPointF(nearest(pointerTwips.x()), nearest(pointerTwips.y()));
    m_box = boxRect;
    m_twipsX = twipsX > 0 ? twipsX : Twips::PerPixel;
    m_twipsY = twipsY > 0 ? twipsY : Twips::PerPixel;
}

Edges Drag::outlineAt(QPointF pointerTwips) const
{
    // Example: twipsX 15, a press at 150 and a pointer at 300 give dx = 150 / 15 = 10 pixels,
    // added to each edge before rounding.
    const double dx = (nearest(pointerTwips.x()) - m_start.x()) / m_twipsX;
    const double dy = (nearest(pointerTwips.y()) - m_start.y()) / m_twipsY;
    return {int(nearest(m_box.left + dx)), int(nearest(m_box.top + dy)),
            int(nearest(m_box.right + dx)), int(nearest(m_box.bottom + dy))};
}

QPoint Drag::capturedCorner(QPointF pointerTwips) const
{
    // Here the displacement is worked in twips before dividing: box left 100, twipsX 15, press
    // 150, pointer 300 give 300 + 1500 - 150 = 1650, then 1650 / 15 = 110.
    const double left =
        nearest(nearest(pointerTwips.x() + m_box.left * m_twipsX - m_start.x()) / m_twipsX);
    const double top =
        nearest(nearest(pointerTwips.y() + m_box.top * m_twipsY - m_start.y()) / m_twipsY);
    return {int(left), int(top)};
}

} // namespace CaptureGeometry
