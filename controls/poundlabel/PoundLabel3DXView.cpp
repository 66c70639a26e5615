/*
 * Draws the label and turns Qt mouse input into the front text's events. Painting and hit tests
 * convert the label's twip positions to pixels, and the mouse handlers pass button and shift codes
 * with coordinates relative to the front text. A press on the front text captures the mouse until
 * all buttons are up, and a left double click raises DblClick and suppresses the Click on its
 * release. Once detach clears the label pointer, the view paints a plain fill and ignores the
 * mouse.
 */
#include "PoundLabel3DXView.h"

#include "OleColors.h"
#include "PoundLabel3DX.h"

#include <QMouseEvent>
#include <QPainter>

PoundLabel3DXView::PoundLabel3DXView(PoundLabel3DX *label, QWidget *parent)
    : QWidget(parent), m_label(label)
{
    setObjectName(QStringLiteral("PoundLabel3DX"));
    // Tracking delivers moves with no button held, so MouseMove fires while hovering over the
    // front text.
    setMouseTracking(true);
    // The view promises to paint every pixel, which is why each paint path first fills the whole
    // rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PoundLabel3DXView::detach()
{
    m_label = nullptr;
}

namespace {
// Marks the time the view spends inside one of its mouse handlers.
struct Handling
{
    // The counter rises for the scope of each handler and falls on return. A handler called from
    // another, as when a non-left double click calls the press handler, still leaves it at its old
    // value.
    explicit Handling(int &depth) : m_depth(depth) { ++m_depth; }
    ~Handling() { --m_depth; }
    int &m_depth;
};
} // namespace

namespace {

QRect pixels(const PoundLabel3DX::TextLabel &t)
{
    const int k = PoundLabel3DXView::TwipsPerPixel;
    // Integer division truncates: a 30-twip offset becomes 2 pixels, and 20 twips becomes 1.
    return QRect(t.left / k, t.top / k, t.width / k, t.height / k);
}

int alignmentFlags(qint32 alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void drawText(QPainter &p, const PoundLabel3DX::TextLabel &t, const QPalette &palette, bool border)
{
    QRect r = pixels(t);
    if (border) {
        p.setPen(OleColors::toQColor(0x80000006, palette)); // window frame
        p.setBrush(Qt::NoBrush);
        // The frame sits inside the rectangle, and the text area shrinks by one pixel on each side
        // so the caption does not overlap it.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    p.setFont(t.font);
    // A disabled text is drawn in the gray-text system colour instead of its own colour.
    p.setPen(t.enabled ? OleColors::toQColor(t.foreColor, palette)
                       : OleColors::toQColor(OleColors::GrayText, palette));
    p.drawText(r, alignmentFlags(t.alignment) | Qt::AlignTop | Qt::TextWordWrap, t.caption);
}

} // namespace

void PoundLabel3DXView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_label) {
        p.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    p.fillRect(rect(), OleColors::toQColor(m_label->BackColor(), palette()));
    // The shadow text is drawn first so the front text lies over it; only the front text gets a
    // border, and only when BorderStyle is 1.
    drawText(p, m_label->Label1(), palette(), false);
    drawText(p, m_label->Label2(), palette(), m_label->Label2().borderStyle == 1);
}

void PoundLabel3DXView::resizeEvent(QResizeEvent *)
{
    if (m_label)
        m_label->setSize(width() * TwipsPerPixel, height() * TwipsPerPixel);
}

QRect PoundLabel3DXView::frontRect() const
{
    // Clipped to the widget, so hit tests ignore any part of the front text outside the window.
    return m_label ? pixels(m_label->Label2()).intersected(rect()) : QRect();
}

bool PoundLabel3DXView::onFront(const QPointF &pos) const
{
    return frontRect().contains(pos.toPoint());
}

qint16 PoundLabel3DXView::buttonCode(Qt::MouseButtons buttons) const
{
    // Press and release pass the one button that changed, while move passes all held buttons, so
    // left and right held together give 3.
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

qint16 PoundLabel3DXView::shiftCode(Qt::KeyboardModifiers modifiers) const
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

QPointF PoundLabel3DXView::frontTwips(const QPointF &pos) const
{
    const QRect front = m_label ? pixels(m_label->Label2()) : QRect();
    // A point at pixel (10,5), with the front text at pixel (2,2), gives (120,45) twips.
    return (pos - QPointF(front.topLeft())) * TwipsPerPixel;
}

void PoundLabel3DXView::mousePressEvent(QMouseEvent *event)
{
    const Handling handling(m_handling);
    if (!m_label || !onFront(event->position()))
        return;
    m_captured = true;
    // Clears any leftover double-click mark so this press can end in a Click.
    m_doubleClicked = false;
    const QPointF t = frontTwips(event->position());
    m_label->Label2_MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                              float(t.x()), float(t.y()));
}

void PoundLabel3DXView::mouseMoveEvent(QMouseEvent *event)
{
    const Handling handling(m_handling);
    // While a button is held after a press on the front text, it keeps the mouse.
    if (!m_label || !(m_captured || onFront(event->position())))
        return;
    const QPointF t = frontTwips(event->position());
    m_label->Label2_MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                              float(t.x()), float(t.y()));
}

void PoundLabel3DXView::mouseReleaseEvent(QMouseEvent *event)
{
    const Handling handling(m_handling);
    if (!m_label || !m_captured)
        return;
    // Capture ends only when the last held button goes up.
    if (event->buttons() == Qt::NoButton)
        m_captured = false;
    const QPointF t = frontTwips(event->position());
    const bool inside = onFront(event->position());
    // The MouseUp handler may destroy the control, which detaches this view; the check below then
    // finds m_label null and raises no Click.
    m_label->Label2_MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()),
                            float(t.x()), float(t.y()));
    // A click is a left press and release on the front text, not ending a double click.
    if (m_label && inside && event->button() == Qt::LeftButton && !m_doubleClicked)
        m_label->Label2_Click();
    m_doubleClicked = false;
}

void PoundLabel3DXView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Handling handling(m_handling);
    // Non-left double clicks are handled as plain presses.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    if (!m_label || !onFront(event->position()))
        return;
    m_captured = true;
    m_doubleClicked = true;
    // A left double click raises no MouseDown. Its release raises MouseUp but, because of
    // m_doubleClicked, no Click.
    m_label->Label2_DblClick();
}
