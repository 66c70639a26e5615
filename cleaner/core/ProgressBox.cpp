/*
 * Renders the progress box into an image: the percentage text is drawn centred, then a bar is
 * filled from the left edge with a not-xor raster operation, so the part of the text under the bar
 * shows inverted instead of being covered.
 */
#include "ProgressBox.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ProgressBox {

QString text(qint32 value)
{
    return (value == 0 ? QString() : QString::number(value)) + QLatin1Char('%');
}

qint32 scaleWidth(qint32 value)
{
    return value > 100 ? value : 100;
}

void paint(QImage &box, qint32 value, const QColor &fore, const QColor &back, const QFont &font)
{
    if (box.isNull())
        return;
    if (box.format() != QImage::Format_RGB32)
        box = box.convertToFormat(QImage::Format_RGB32);
    box.fill(back);
    QPainter p(&box);
    p.setFont(font);
    const QString s = text(value);
    const QFontMetricsF metrics(font, &box);
    const QSizeF size(metrics.horizontalAdvance(s), metrics.height());
    const QPointF at((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    p.setPen(fore);
    p.drawText(QRectF(at, size), Qt::AlignLeft | Qt::AlignTop, s);
    // The product is taken in 64 bits so value times width cannot overflow. Example: value 50 on
    // the 502-pixel box gives right = 50 * 502 / 100 = 251; value 150 gets scale 150, so the bar
    // spans all 502 pixels; a negative value clamps to 0 and draws no bar.
    const qint64 scale = scaleWidth(value);
    const qint64 clamped = std::max<qint64>(0, value);
    const int right = int(clamped * box.width() / scale);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.fillRect(QRect(0, 0, right, box.height()), fore);
}

} // namespace ProgressBox
