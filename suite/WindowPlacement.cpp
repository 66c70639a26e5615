#include "WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {
qint64 overlap(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &screen)
{
    const qint64 x0 = std::max<qint64>(left, screen.left());
    const qint64 y0 = std::max<qint64>(top, screen.top());
    const qint64 x1 = std::min<qint64>(left + width, qint64(screen.left()) + screen.width());
    const qint64 y1 = std::min<qint64>(top + height, qint64(screen.top()) + screen.height());
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

int bounded(qint64 length, int minimum, int maximum)
{
    return int(std::max<qint64>(minimum, std::min<qint64>(length, std::max(minimum, maximum))));
}

// The place that keeps length within [start, start + room), as far as it fits.
int within(qint64 place, int length, int start, int room)
{
    const qint64 last = qint64(start) + room - length;
    return int(std::max<qint64>(start, std::min<qint64>(place, std::max<qint64>(start, last))));
}
} // namespace

QRect fit(qint64 left, qint64 top, qint64 width, qint64 height, QSize minimum,
          const QList<QRect> &screens)
{
    // Only screens that can hold a window count.
    QList<QRect> areas;
    for (const QRect &s : screens)
        if (s.isValid())
            areas << s;
    if (areas.isEmpty()) {
        const QRect fallback(QPoint(0, 0), FallbackScreen);
        const int w = bounded(width, minimum.width(), fallback.width());
        const int h = bounded(height, minimum.height(), fallback.height());
        return {within(left, w, fallback.left(), fallback.width()),
                within(top, h, fallback.top(), fallback.height()), w, h};
    }

    // The overlap is measured with the size the window will have (at least the minimum,
    // no larger than the largest screen), so a huge stored size does not reach every screen.
    int widest = 0, tallest = 0;
    for (const QRect &s : areas) {
        widest = std::max(widest, s.width());
        tallest = std::max(tallest, s.height());
    }
    const qint64 probeW = bounded(width, minimum.width(), widest);
    const qint64 probeH = bounded(height, minimum.height(), tallest);
    qint64 best = 0;
    int chosen = -1;
    for (int i = 0; i < areas.size(); ++i) {
        const qint64 o = overlap(left, top, probeW, probeH, areas.at(i));
        if (o > best) {
            best = o;
            chosen = int(i);
        }
    }

    const QRect screen = areas.at(std::max(chosen, 0));
    const int w = bounded(width, minimum.width(), screen.width());
    const int h = bounded(height, minimum.height(), screen.height());
    if (chosen < 0) { // off every screen: the centre of the primary screen
        const QPoint c = screen.center();
        return {within(qint64(c.x()) - w / 2, w, screen.left(), screen.width()),
                within(qint64(c.y()) - h / 2, h, screen.top(), screen.height()), w, h};
    }
    return {within(left, w, screen.left(), screen.width()),
            within(top, h, screen.top(), screen.height()), w, h};
}

} // namespace WindowPlacement
