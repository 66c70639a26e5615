#pragma once

#include <QImage>
#include <QWidget>

// The half-size card preview (picScalPre): shows the last drawn card image and the
// last item marker Line1, a line across the preview drawn so that it inverts what
// lies beneath it.
class CardPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CardPreview(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void clear();

    // Line1: its vertical position in pixels of the preview, and whether it shows.
    void setMarkerY(int y);
    int markerY() const { return m_markerY; }
    void setMarkerVisible(bool visible);
    bool markerVisible() const { return m_markerVisible; }

Q_SIGNALS:
    void rightPressed(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    int m_markerY = 0;
    bool m_markerVisible = true;
};
