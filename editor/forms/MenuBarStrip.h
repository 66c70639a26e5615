#pragma once

#include <QLabel>
#include <QWidget>

#include <vector>

// The pseudo menu bar (pinMenuBar): labels that open pop-up menus, with a raised
// frame (Line2(0) to (3)) around the label under the pointer.
class MenuBarStrip : public QWidget
{
    Q_OBJECT
public:
    explicit MenuBarStrip(QWidget *parent = nullptr);

    QLabel *addLabel(const QString &caption, int x);
    // The frame's four lines in pixels of the bar, or an empty list when hidden.
    std::vector<QLine> frameLines() const;
    void hideFrame();
    void frameLabel(const QLabel *label);

Q_SIGNALS:
    // A label was clicked with either button.
    void labelClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    std::vector<QLabel *> m_labels;
    QRect m_framed; // label geometry, null when no frame shows
};
