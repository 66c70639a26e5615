/*
 * Keeps the last card image and the marker row, and asks for a repaint on every change. paintEvent
 * fills white, draws the image at the top-left, then XORs a two-pixel band across the full width.
 * A right press is reported in screen coordinates and still passed on to QWidget.
 */
#include "CardPreview.h"

#include "CardPainter.h"

#include <QMouseEvent>
#include <QPainter>

CardPreview::CardPreview(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CardPreview::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void CardPreview::clear()
{
    m_image = QImage();
    update();
}

void CardPreview::setMarkerY(int y)
{
    m_markerY = y;
    update();
}

void CardPreview::setMarkerVisible(bool visible)
{
    m_markerVisible = visible;
    update();
}

void CardPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
    if (m_markerVisible) {
        // Two pixels wide, inverting: visible on any background.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(0, m_markerY, width(), 2), QColor(Card::MarkerColor));
    }
}

void CardPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        Q_EMIT rightPressed(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}
