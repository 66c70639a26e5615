#pragma once

#include "Twips.h"

#include <QWidget>

class PoundLabel3DX;

// Draws a PoundLabel3DX (its surface, the shadow text, then the front text with its
// border) and hands it the mouse events that fall on the front text. 15 twips to a pixel.
class PoundLabel3DXView : public QWidget
{
    Q_OBJECT

public:
    explicit PoundLabel3DXView(PoundLabel3DX *label, QWidget *parent = nullptr);

    // The label is going away: draw nothing more, forward nothing more.
    void detach();
    // True while the view is inside one of its own mouse handlers (a host may destroy
    // the control from an event it raises).
    bool handlingEvent() const { return m_handling > 0; }

    static constexpr int TwipsPerPixel = Twips::PerPixel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect frontRect() const;
    bool onFront(const QPointF &pos) const;
    qint16 buttonCode(Qt::MouseButtons buttons) const;
    qint16 shiftCode(Qt::KeyboardModifiers modifiers) const;
    QPointF frontTwips(const QPointF &pos) const;

    PoundLabel3DX *m_label;
    bool m_captured = false;      // a press began on the front text
    bool m_doubleClicked = false; // the press in progress was a double click
    int m_handling = 0;
};
