/*
 * Prints text on a card surface and, through PainterSurface, maps surface units onto a QPainter's
 * device, where a point lies at origin + (x * unitX, y * unitY). Print draws through drawText,
 * which holds consecutive pieces back in one run as long as each starts where the previous one
 * ended on the same device line. flush draws that run, and each call that changes scale or font,
 * fills a box, draws a line or ends the surface flushes first, so held text is drawn in the state
 * it was measured in. Widths are cached per text in device units, and the cache is emptied on each
 * font change.
 */
#include "CardSurface.h"

#include "Colors.h"
#include "TableListDocument.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

void CardSurface::Print(const QString &text, bool stayOnLine)
{
    // Empty text draws nothing but still moves the position: with stayOnLine its width is 0, so
    // the position stays; otherwise a new line starts.
    if (!text.isEmpty())
        drawText(CurrentX, CurrentY, text);
    if (stayOnLine) {
        // The width is in surface units: with unitX 2, a piece 40 device units wide moves CurrentX
        // by 20.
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

PainterSurface::~PainterSurface()
{
    // Text still held back would otherwise never reach the painter.
    flush();
}

void PainterSurface::setScale(double unitX, double unitY)
{
    // The held run is drawn first, so no piece placed with the new scale is joined to it.
    flush();
    m_unitX = unitX;
    m_unitY = unitY;
}

void PainterSurface::setDocumentFont(const TableListDocument &document)
{
    // The held run is drawn in the font it was measured with.
    flush();
    QFont f(document.fontName);
    f.setPointSize(document.fontSize);
    f.setBold(document.bold);
    f.setItalic(document.italic);
    f.setUnderline(document.underline);
    // Each piece is measured on its own, so no kerning across pieces.
    f.setKerning(false);
    m_font = f;
    m_metrics = QFontMetricsF(m_font, m_painter.device());
    m_foreColor = colorFromNumber(document.fontColor);
    // Cached widths belong to the old font; m_textState is reset so the next flush sets the new
    // font and colour on the painter.
    m_widths.clear();
    m_textState = false;
}

double PainterSurface::deviceWidth(const QString &text) const
{
    // m_widths is mutable, so the const TextWidth can still fill the cache.
    auto it = m_widths.constFind(text);
    if (it == m_widths.constEnd())
        it = m_widths.insert(text, m_metrics.horizontalAdvance(text));
    return *it;
}

double PainterSurface::TextWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return deviceWidth(text) / m_unitX;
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
    // The text cell's top left stands at the current position.
    const QPointF at = toDevice(x, y);
    // A piece joins the run only on exactly the same device y, and with an x within a relative
    // tolerance of its end (at x 1000 that is 0.001). This absorbs the rounding from dividing
    // widths by unitX and multiplying back.
    const bool continues = !m_run.isEmpty() && at.y() == m_runStart.y() &&
                           std::abs(at.x() - m_runEndX) <= 1e-6 * (1 + std::abs(at.x()));
    if (!continues) {
        flush();
        m_runStart = at;
        m_runEndX = at.x();
    }
    m_run += text;
    // The end advances by the same device width that TextWidth divided, so the next Print position
    // maps back onto this end.
    m_runEndX += deviceWidth(text);
}

void PainterSurface::flush()
{
    if (m_run.isEmpty())
        return;
    // The run is emptied before the blank check, so a blank run is dropped rather than kept.
    const QString run = std::exchange(m_run, QString());
    // Transparent text: blanks leave no mark unless they are underlined.
    if (!m_font.underline() && !m_font.strikeOut() && run.trimmed().isEmpty())
        return;
    if (!m_textState) {
        // Changing the painter's state costs, on a printer most: only when needed.
        m_painter.setFont(m_font);
        m_painter.setPen(m_foreColor);
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_textState = true;
    }
    // drawText places the baseline, so the ascent is added to the rounded top of the text cell.
    m_painter.drawText(
        QPointF(std::round(m_runStart.x()), std::round(m_runStart.y()) + m_metrics.ascent()), run);
}

void PainterSurface::fillBox(double x, double y, double width, double height, const QColor &color)
{
    flush();
    const QPointF a = toDevice(x, y);
    const QPointF b = toDevice(x + width, y + height);
    // min and max order the corners, so a negative width or height still fills a proper rectangle
    // (x 10, width -4 covers 6 to 10). Each edge is rounded, not the size, so boxes that meet
    // share an edge.
    const QPoint topLeft(int(std::lround(std::min(a.x(), b.x()))),
                         int(std::lround(std::min(a.y(), b.y()))));
    const QPoint end(int(std::lround(std::max(a.x(), b.x()))),
                     int(std::lround(std::max(a.y(), b.y()))));
    m_painter.fillRect(QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())), color);
}

void PainterSurface::line(double x, double y, double dx, double dy, const QColor &color)
{
    flush();
    // The pen set here replaces the text colour, so the next flush must set the text state again.
    m_textState = false;
    QPen pen(color, 0); // one device pixel, whatever the device
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.drawLine(toDevice(x, y), toDevice(x + dx, y + dy));
}
