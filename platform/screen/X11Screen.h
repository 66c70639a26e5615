#pragma once

#include "ScreenSource.h"

#include <QWidget>

#include <functional>

// The screens as Qt reads them on X11: every screen that overlaps the rectangle is grabbed
// whole-screen (QScreen::grabWindow on the root window) and copied in; the rest stays
// black. No screen at all, or no screen that can be read, is an error.
class X11ScreenSource : public ScreenSource
{
public:
    Grab grab(const QRect &rect) override;
};

// The outline as a top-level window of its own: frameless, input-transparent, above the
// others and masked to its dotted border, so that everything under it stays visible and
// takes the pointer. It is hidden before the screen is copied.
class OutlineWindow : public QWidget, public ScreenOutline
{
    Q_OBJECT
public:
    explicit OutlineWindow(QWidget *parent = nullptr);
    void showAt(const QRect &outer) override;
    void hideOutline() override;
    bool outlineShown() const override { return isVisible(); }

    // The outline's width in pixels.
    static constexpr int Thickness = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Hides the outline, lets window events other than input run for about settleMs (windows
// under the outline repaint; a pending release is not taken in the middle), then reads
// rect.
ScreenSource::Grab grabWithoutOutline(ScreenSource &source, ScreenOutline *outline,
                                      const QRect &rect, int settleMs = 50);

// Lets pending events other than user input run for ms milliseconds (0: once).
void letNonInputEventsRun(int ms);
