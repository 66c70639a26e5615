#pragma once

#include <QImage>
#include <QWidget>

// The tile grid picTilePics: the 81 built-in tiles in nine rows of nine. A button released
// on it reports where; the window decides what that means.
class TileGridView : public QWidget
{
    Q_OBJECT
public:
    explicit TileGridView(QWidget *parent = nullptr);
    void setPicture(const QImage &grid);
    // Releases the picture (the grid stops keeping its drawing).
    void releasePicture();
    const QImage &picture() const { return m_picture; }

Q_SIGNALS:
    void released(const QPoint &pixel, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

// A progress strip: a box from the left filled up to filled of scale, in the highlight
// colour, fillHeight pixels high (the whole strip when 0).
class ProgressStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr, int fillHeight = 0);
    // Sets the fill and draws it at once.
    void setProgress(int filled, int scale);
    void clear();
    int filled() const { return m_filled; }
    int scale() const { return m_scale; }

Q_SIGNALS:
    void focusLost();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_fillHeight;
    int m_filled = 0;
    int m_scale = 0;
};
