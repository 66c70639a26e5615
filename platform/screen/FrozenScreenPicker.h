#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

// The screenshot of a desktop where a program may not read the screen itself, shown
// frozen over the whole screen: a dotted outline of the capture size follows the pointer
// (its top-left corner at the pointer), a release of the left button takes the area under
// it, Escape cancels. Areas outside the screenshot are black. A screenshot of a desktop of
// several screens is shown by its part of the screen the picker is on, pixel for pixel.
class FrozenScreenPicker : public QWidget
{
    Q_OBJECT
public:
    FrozenScreenPicker(QImage screenshot, QSize captureSize, QWidget *parent = nullptr);

    // Shows the picker full-screen and waits for the choice; nullopt when cancelled.
    std::optional<QImage> pick();

    // The area of size captureSize at point of the shown screen (widget pixels), taken
    // from the screenshot shown over it, which may have more pixels than the widget (a
    // scaled desktop); the second form when only part of the screenshot is shown.
    static QImage crop(const QImage &screenshot, QSize shown, QPoint point, QSize captureSize);
    static QImage crop(const QImage &screenshot, QRect part, QSize shown, QPoint point,
                       QSize captureSize)
    {
        return crop(screenshot.copy(part), shown, point, captureSize);
    }
    // The part of a screenshot of the whole desktop (desktop, in the screens' coordinates)
    // that shows screen; all of it when its proportions are not the desktop's (a
    // screenshot of one screen only).
    static QRect screenPart(QSize screenshot, QRect desktop, QRect screen);

    QPoint outlineCorner() const { return m_corner; }

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect shownPart() const;

    QImage m_shot;
    QSize m_size;
    QPoint m_corner;
    std::optional<QImage> m_result;
    bool m_done = false;
};
