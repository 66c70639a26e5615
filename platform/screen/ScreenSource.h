#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// Reads a rectangle of the desktop: exactly the rectangle asked for, in screen pixels,
// with the parts that lie outside every screen black.
class ScreenSource
{
public:
    struct Grab
    {
        QImage image;  // the rectangle's size; null when no screen could be read
        QString error; // why nothing could be read
        bool ok() const { return !image.isNull(); }
    };

    virtual ~ScreenSource() = default;
    virtual Grab grab(const QRect &rect) = 0;
};

// The dotted outline that follows the pointer during a drag.
class ScreenOutline
{
public:
    virtual ~ScreenOutline() = default;
    // Shows the outline around outer (the outline's pixels lie inside it).
    virtual void showAt(const QRect &outer) = 0;
    virtual void hideOutline() = 0;
    virtual bool outlineShown() const = 0;
};

// How this desktop lets a program read the screen.
enum class ScreenAccess
{
    X11,   // the program reads the screen itself and learns where its windows are
    Portal // Wayland (XWayland included): only through the desktop portal's screenshot
};
// The session's kind: Wayland when Qt runs on Wayland or the session is a Wayland one
// (WAYLAND_DISPLAY set, XDG_SESSION_TYPE "wayland"). TRAYLINE_SCREEN=x11 or =portal
// chooses one by hand.
ScreenAccess screenAccess();
