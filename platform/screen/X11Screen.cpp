#include "X11Screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QThread>

ScreenAccess screenAccess()
{
    const QByteArray chosen = qgetenv("TRAYLINE_SCREEN").toLower();
    if (chosen == "x11")
        return ScreenAccess::X11;
    if (chosen == "portal")
        return ScreenAccess::Portal;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE").toLower() == "wayland")
        return ScreenAccess::Portal;
    return ScreenAccess::X11;
}

ScreenSource::Grab X11ScreenSource::grab(const QRect &rect)
{
    Grab g;
    if (rect.isEmpty()) {
        g.error = QStringLiteral("The area to capture is empty.");
        return g;
    }
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QList<QScreen *> screens = QGuiApplication::screens();
    bool anyRead = false;
    QPainter painter(&image);
    bool anyOverlaps = false;
    for (QScreen *screen : screens)
        anyOverlaps = anyOverlaps || screen->geometry().intersects(rect);
    for (QScreen *screen : screens) {
        const QRect geometry = screen->geometry();
        const QRect part = rect.intersected(geometry);
        // Screens the rectangle misses are not read; when it misses them all, the first is
        // read all the same, to tell a black picture from a screen that cannot be read.
        if (part.isEmpty() && (anyOverlaps || anyRead))
            continue;
        QPixmap shot;
        QPoint origin; // where the shot's first pixel lies on the desktop
        if (!part.isEmpty() && geometry.topLeft() == QPoint(0, 0)) {
            // A screen at the desktop's origin: its coordinates are the desktop's whichever
            // way the platform counts, so only the part itself is read.
            shot = screen->grabWindow(0, part.x(), part.y(), part.width(), part.height());
            origin = part.topLeft();
        } else {
            // Elsewhere the whole screen is read once; some platforms hand back the whole
            // desktop for it, which its size tells.
            shot = screen->grabWindow(0);
            const QRect desktop = screen->virtualGeometry();
            const QSizeF size = QSizeF(shot.size()) / shot.devicePixelRatio();
            origin = screens.size() > 1 && size.toSize() == desktop.size() ? desktop.topLeft()
                                                                           : geometry.topLeft();
        }
        if (shot.isNull())
            continue;
        anyRead = true;
        if (part.isEmpty())
            continue;
        const qreal ratio = shot.devicePixelRatio();
        const QRect source((part.topLeft() - origin) * ratio, part.size() * ratio);
        painter.drawPixmap(QRect(part.topLeft() - rect.topLeft(), part.size()), shot, source);
    }
    painter.end();
    if (!anyRead) {
        g.error = screens.isEmpty() ? QStringLiteral("There is no screen to read.")
                                    : QStringLiteral("The screen could not be read.");
        return g;
    }
    g.image = image;
    return g;
}

OutlineWindow::OutlineWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::Tool)
{
    setObjectName(QStringLiteral("captureOutline"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void OutlineWindow::showAt(const QRect &outer)
{
    if (outer.width() < 1 || outer.height() < 1)
        return;
    setGeometry(outer);
    const QRegion whole(0, 0, outer.width(), outer.height());
    const QRect inner(Thickness, Thickness, outer.width() - 2 * Thickness,
                      outer.height() - 2 * Thickness);
    setMask(inner.isValid() ? whole.subtracted(QRegion(inner)) : whole);
    if (!isVisible())
        show();
    raise();
    update();
}

void OutlineWindow::hideOutline()
{
    hide();
}

void OutlineWindow::paintEvent(QPaintEvent *)
{
    // Dots of black and white, four pixels each, so that the outline shows on any picture.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QPen pen(Qt::black, Thickness, Qt::CustomDashLine);
    pen.setDashPattern({2, 2});
    p.setPen(pen);
    const qreal h = Thickness / 2.0;
    p.drawRect(QRectF(h, h, width() - Thickness, height() - Thickness));
}

void letNonInputEventsRun(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (ms > 0)
            QThread::msleep(5);
    } while (t.elapsed() < ms);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ScreenSource::Grab grabWithoutOutline(ScreenSource &source, ScreenOutline *outline,
                                      const QRect &rect, int settleMs)
{
    if (outline && outline->outlineShown())
        outline->hideOutline();
    letNonInputEventsRun(settleMs);
    return source.grab(rect);
}
