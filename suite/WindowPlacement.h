#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window stored by an earlier run opens: the stored place and size (any numbers,
// written by hand or by an older version) kept within the screens' available areas.
namespace WindowPlacement {

// The window's geometry from the stored left, top, width and height (pixels) and the
// available areas of the screens (the first is the primary screen):
// - the size is at least minimum and at most the screen the window goes to (minimum
//   wins on a screen smaller than it);
// - the window goes to the screen it overlaps most and is moved, not shrunk further,
//   until it lies within that screen's area;
// - a window that overlaps no screen comes back to the centre of the primary screen.
// With no screen at all the size is still bounded (by the minimum and by a screen of
// FallbackScreen) and the place is the stored one, bounded as well.
QRect fit(qint64 left, qint64 top, qint64 width, qint64 height, QSize minimum,
          const QList<QRect> &screens);

inline constexpr QSize FallbackScreen{1920, 1080};

} // namespace WindowPlacement
