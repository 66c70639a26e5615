/*
 * Holds captions placed by addLabel in a strip painted in the button colour. It filters each
 * label's events to frame the label under the pointer and to report clicks by the label's position
 * in the order added. m_framed holds the framed label's geometry. A mouse move over the bar itself
 * clears it, and paintEvent draws the frame from frameLines.
 */
#include "MenuBarStrip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

MenuBarStrip::MenuBarStrip(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
}

QLabel *MenuBarStrip::addLabel(const QString &caption, int x)
{
    auto *label = new QLabel(caption, this);
    label->move(x, 3);
    label->adjustSize();
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    // Without the filter the label would neither get its frame on hover nor emit labelClicked.
    label->installEventFilter(this);
    m_labels.push_back(label);
    return label;
}

std::vector<QLine> MenuBarStrip::frameLines() const
{
    if (m_framed.isNull())
        return {};
    // Example: for a label at x 10, y 3, 40 wide and 15 high, the lines run from x 8 to 52 (the
    // bottom to 53) and from y 1 to y 20, since the bottom uses H + 5 rather than T + H.
    const int L = m_framed.x(), T = m_framed.y(), W = m_framed.width(), H = m_framed.height();
    return {QLine(L - 2, T - 2, L - 2, H + 5), QLine(L - 2, T - 2, L + W + 2, T - 2),
            QLine(L - 2, H + 5, L + W + 3, H + 5), QLine(L + W + 2, T - 2, L + W + 2, H + 5)};
}

void MenuBarStrip::hideFrame()
{
    if (m_framed.isNull())
        return;
    m_framed = QRect();
    update();
}

void MenuBarStrip::frameLabel(const QLabel *label)
{
    if (m_framed == label->geometry())
        return;
    m_framed = label->geometry();
    update();
}

void MenuBarStrip::paintEvent(QPaintEvent *)
{
    const auto lines = frameLines();
    if (lines.empty())
        return;
    QPainter p(this);
    // Light left and top lines with dark bottom and right lines make the frame look raised.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(lines[0]);
    p.drawLine(lines[1]);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(lines[2]);
    p.drawLine(lines[3]);
}

bool MenuBarStrip::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return false;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        frameLabel(label);
        return event->type() == QEvent::MouseMove; // the bar itself would hide the frame
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) {
            hideFrame();
            // The index is the label's position in m_labels, which is the order of the addLabel
            // calls.
            const auto it = std::find(m_labels.begin(), m_labels.end(), label);
            Q_EMIT labelClicked(int(it - m_labels.begin()));
            return true;
        }
    }
    return false;
}

void MenuBarStrip::mouseMoveEvent(QMouseEvent *event)
{
    hideFrame();
    QWidget::mouseMoveEvent(event);
}
