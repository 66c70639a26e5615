/*
 * TileGridView draws its held image at the top-left, or the window colour when it holds none, and
 * emits every mouse release with its pixel and button. ProgressStrip paints a highlight bar whose
 * width is filled out of scale.
 */
#include "TileWidgets.h"

#include <QMouseEvent>
#include <QPainter>

TileGridView::TileGridView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TileGridView::setPicture(const QImage &grid)
{
    m_picture = grid;
    update();
}

void TileGridView::releasePicture()
{
    m_picture = QImage();
    update();
}

void TileGridView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, m_picture);
}

void TileGridView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT released(event->position().toPoint(), event->button());
}

ProgressStrip::ProgressStrip(QWidget *parent, int fillHeight)
    : QWidget(parent), m_fillHeight(fillHeight)
{
}

void ProgressStrip::setProgress(int filled, int scale)
{
    m_filled = filled;
    m_scale = scale;
    // repaint rather than update, so the bar is drawn before setProgress returns.
    repaint();
}

void ProgressStrip::clear()
{
    m_filled = 0;
    m_scale = 0;
    repaint();
}

void ProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    if (m_scale <= 0 || m_filled <= 0)
        return;
    // Example: filled 3 of scale 8 on a 200-pixel strip gives 75 pixels. A filled value above
    // scale is held at full width, and the 64-bit product keeps the multiplication from
    // overflowing int.
    const int w = int(qint64(width()) * std::min(m_filled, m_scale) / m_scale);
    const int h = m_fillHeight > 0 ? std::min(m_fillHeight, height()) : height();
    p.fillRect(QRect(0, 0, w, h), palette().highlight());
}

void ProgressStrip::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT focusLost();
}
