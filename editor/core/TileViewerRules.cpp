/*
 * Computes the tile viewer's geometry and progress strip from sizes and counts alone, with no
 * window involved. enforcedSize and layOut give rectangles and scroll values, nameLabelText picks
 * the label text, and progressStrip paints the text that progressText gives.
 */
#include "TileViewerRules.h"

#include <QPainter>

#include <algorithm>

namespace TileViewer {

std::optional<QSize> enforcedSize(QSize window)
{
    // Both sizes are replaced when either one is short, so 300 x 100 becomes 186 x 127.
    if (window.width() < MinimumSize.width() || window.height() < MinimumSize.height())
        return MinimumSize;
    return std::nullopt;
}

Layout layOut(QSize client, int count, int scrollBarWidth, int checkWidth)
{
    Layout l;
    const int w = client.width(), h = client.height();
    l.hold = QRect(0, TopRowHeight, w, std::max(0, h - TopRowHeight));
    l.checkBox = QRect(std::max(0, w - checkWidth), 0, std::min(w, checkWidth), TopRowHeight);
    l.nameLabel = QRect(0, 0, l.checkBox.left(), TopRowHeight);
    l.scrollBar = QRect(std::max(0, w - scrollBarWidth), 0, std::min(w, scrollBarWidth),
                        l.hold.height()); // in picHold's pixels

    // Example: a hold 200 wide with a 16-pixel scroll bar gives (200 - 16) / 40 = 4 columns. Then
    // 9 images need (9 - 1) / 4 + 1 = 3 rows, a 160 x 120 canvas.
    l.columns = std::max(1, (l.hold.width() - scrollBarWidth) / ImageSize);
    const int images = std::max(1, count); // the first image always stands on the canvas
    const int rows = (images - 1) / l.columns + 1;
    l.canvas = QSize(l.columns * ImageSize, rows * ImageSize);
    l.images.reserve(count);
    for (int i = 0; i < count; ++i)
        l.images << QPoint((i % l.columns) * ImageSize, (i / l.columns) * ImageSize);

    // With a 120-high canvas in a 100-high hold, beyond is 20: scrolling is on, with a maximum of
    // 20 and a page of 100.
    const int beyond = l.canvas.height() - l.hold.height();
    l.scrollEnabled = beyond > 0;
    l.scrollMaximum = std::max(0, beyond);
    l.smallChange = ImageSize;
    l.largeChange = std::max(1, l.hold.height());
    return l;
}

QString nameLabelText(const QString &path, int labelWidth,
                      const std::function<int(const QString &)> &textWidth)
{
    if (textWidth(path) <= labelWidth)
        return path;
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.mid(cut + 1);
}

QString progressText(int i, int n)
{
    // Taking the larger of n and i keeps the ratio at most 1: i 5 of n 4 reads 100.00%, and n 0
    // with i 0 reads 0.00%.
    const int scale = std::max(n, i);
    const double ratio = scale > 0 ? double(i) / scale : 0.0;
    return QString::number(ratio * 100.0, 'f', 2) + QLatin1Char('%');
}

QImage progressStrip(QSize size, int i, int n, const QColor &highlight, const QColor &back,
                     const QFont &font)
{
    QImage strip(size, QImage::Format_RGB32);
    if (strip.isNull())
        return strip;
    strip.fill(back);
    const int scale = std::max(n, i);
    // Widened to 64 bits before the multiply. Example: width 200, i 1 and n 4 fill 50 pixels.
    const int filled = scale > 0 ? int(qint64(size.width()) * i / scale) : 0;
    const QString text = progressText(i, n);
    QPainter p(&strip);
    p.setFont(font);
    p.setPen(QColor(0xFF - back.red(), 0xFF - back.green(), 0xFF - back.blue()));
    p.drawText(strip.rect(), Qt::AlignCenter, text);
    // The filled part, with the text under it in the inverse colours.
    const QRect bar(0, 0, filled, size.height());
    p.fillRect(bar, highlight);
    p.setClipRect(bar);
    p.setPen(QColor(0xFF - highlight.red(), 0xFF - highlight.green(), 0xFF - highlight.blue()));
    p.drawText(strip.rect(), Qt::AlignCenter, text);
    return strip;
}

} // namespace TileViewer
