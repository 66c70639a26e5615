#include "CardSurface.h"

#include "Colors.h"
#include "TableListDocument.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

void CardSurface::Print(const QString &text, bool stayOnLine)
{
    if (!text.isEmpty())
        drawText(CurrentX, CurrentY, text);
    if (stayOnLine) {
        CurrentX += TextWidth(text);
    } else {
        CurrentX = 0;
        CurrentY += TextHeight();
    }
}

PainterSurface::PainterSurface(QPainter &painter, double unitX, double unitY, QPointF origin)
    : m_painter(painter), m_unitX(unitX), m_unitY(unitY), m_origin(origin), m_font(painter.font()),
      m_metrics(m_font, painter.device())
{
}

void PainterSurface::setScale(double unitX, double unitY)
{
    m_unitX = unitX;
    m_unitY = unitY;
}

void PainterSurface::setDocumentFont(const TableListDocument &document)
{
    QFont f(document.fontName);
    f.setPointSize(document.fontSize);
    f.setBold(document.bold);
    f.setItalic(document.italic);
    f.setUnderline(document.underline);
    // Each piece is measured and printed on its own, so no kerning across pieces.
    f.setKerning(false);
    m_font = f;
    m_metrics = QFontMetricsF(m_font, m_painter.device());
    m_foreColor = colorFromNumber(document.fontColor);
}

double PainterSurface::TextWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return m_metrics.horizontalAdvance(text) / m_unitX;
}

double PainterSurface::TextHeight() const
{
    return m_metrics.lineSpacing() / m_unitY;
}

QPointF PainterSurface::toDevice(double x, double y) const
{
    return m_origin + QPointF(x * m_unitX, y * m_unitY);
}

void PainterSurface::drawText(double x, double y, const QString &text)
{
    // The text cell's top left stands at the current position; transparent text.
    const QPointF at = toDevice(x, y);
    m_painter.setFont(m_font);
    m_painter.setPen(m_foreColor);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.drawText(QPointF(std::round(at.x()), std::round(at.y()) + m_metrics.ascent()), text);
}

void PainterSurface::fillBox(double x, double y, double width, double height, const QColor &color)
{
    const QPointF a = toDevice(x, y);
    const QPointF b = toDevice(x + width, y + height);
    const QPoint topLeft(int(std::lround(std::min(a.x(), b.x()))),
                         int(std::lround(std::min(a.y(), b.y()))));
    const QPoint end(int(std::lround(std::max(a.x(), b.x()))),
                     int(std::lround(std::max(a.y(), b.y()))));
    m_painter.fillRect(QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())), color);
}

void PainterSurface::line(double x, double y, double dx, double dy, const QColor &color)
{
    QPen pen(color, 0); // one device pixel, whatever the device
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.drawLine(toDevice(x, y), toDevice(x + dx, y + dy));
}
