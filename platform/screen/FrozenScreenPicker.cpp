/*
 * Shows a still screenshot full-screen and lets the user place a capture-sized outline with the
 * pointer. pick() runs a local event loop that mouseReleaseEvent or keyPressEvent ends through
 * finished, and m_done keeps a second ending from counting. The widget paints only the
 * screenshot's part for its own screen (shownPart via screenPart), stretched to the widget. The
 * taken area is cut from that same part by crop, mapping widget pixels back to screenshot pixels.
 */
#include "FrozenScreenPicker.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

FrozenScreenPicker::FrozenScreenPicker(QImage screenshot, QSize captureSize, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_shot(std::move(screenshot)), m_size(captureSize)
{
    setObjectName(QStringLiteral("frozenScreen"));
    setAccessibleName(QStringLiteral("Frozen screen: move the outline and click"));
    // Tracking lets the outline follow the pointer with no button held.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QImage FrozenScreenPicker::crop(const QImage &screenshot, QSize shown, QPoint point,
                                QSize captureSize)
{
    QImage out(captureSize, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (screenshot.isNull() || shown.isEmpty())
        return out;
    // Screenshot pixels per widget pixel: a 200 x 160 screenshot shown at 100 x 80 gives 2, so a
    // 10 x 10 area at (0, 0) reads source (0, 0, 20, 20) and shrinks it.
    const qreal sx = qreal(screenshot.width()) / shown.width();
    const qreal sy = qreal(screenshot.height()) / shown.height();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, sx != 1 || sy != 1);
    const QRectF source(point.x() * sx, point.y() * sy, captureSize.width() * sx,
                        captureSize.height() * sy);
    // Where the source runs past the screenshot's edge, the black fill stays.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(captureSize)), screenshot, source);
    return out;
}

QRect FrozenScreenPicker::screenPart(QSize screenshot, QRect desktop, QRect screen)
{
    if (desktop.isEmpty() || !desktop.contains(screen))
        return QRect(QPoint(0, 0), screenshot);
    const qreal sx = qreal(screenshot.width()) / desktop.width();
    const qreal sy = qreal(screenshot.height()) / desktop.height();
    // Proportions that differ by over 1% mean a one-screen shot: 1000 x 600 against an 1800 x 600
    // desktop gives 0.56 and 1.
    if (qAbs(sx - sy) > 0.01 * sy)
        return QRect(QPoint(0, 0), screenshot);
    // A 3600 x 1200 shot of desktop (0, 0, 1800, 600) and screen (800, 0, 1000, 600) has scale 2,
    // giving part (1600, 0, 2000, 1200).
    return QRectF((screen.x() - desktop.x()) * sx, (screen.y() - desktop.y()) * sy,
                  screen.width() * sx, screen.height() * sy)
        .toRect();
}

QRect FrozenScreenPicker::shownPart() const
{
    const QScreen *s = screen();
    return s ? screenPart(m_shot.size(), s->virtualGeometry(), s->geometry()) : m_shot.rect();
}

std::optional<QImage> FrozenScreenPicker::pick()
{
    m_done = false;
    m_result.reset();
    m_corner = mapFromGlobal(QCursor::pos());
    showFullScreen();
    activateWindow();
    setFocus();
    grabKeyboard();
    QEventLoop loop;
    connect(this, &FrozenScreenPicker::finished, &loop, &QEventLoop::quit);
    // A finished signal sent before exec would never quit the loop, so a pick that has already
    // ended skips it.
    if (!m_done)
        loop.exec();
    releaseKeyboard();
    hide();
    return m_result;
}

void FrozenScreenPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(rect(), m_shot, shownPart());
    const QRect outline(m_corner, m_size);
    QPen white(Qt::white, 1);
    p.setPen(white);
    // The -1 keeps the one-pixel pen inside the capture area; the white line shows through the
    // gaps of the dotted black one drawn over it.
    p.drawRect(outline.adjusted(0, 0, -1, -1));
    QPen dots(Qt::black, 1, Qt::DotLine);
    p.setPen(dots);
    p.drawRect(outline.adjusted(0, 0, -1, -1));
}

void FrozenScreenPicker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint corner = event->position().toPoint();
    if (corner == m_corner)
        return;
    const QRect old(m_corner, m_size);
    m_corner = corner;
    // Repaints only the union of the old and new outlines.
    update(old.united(QRect(m_corner, m_size)));
}

void FrozenScreenPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_done)
        return;
    m_corner = event->position().toPoint();
    m_result = crop(m_shot, shownPart(), size(), m_corner, m_size);
    m_done = true;
    Q_EMIT finished();
}

void FrozenScreenPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_done) {
        m_done = true;
        Q_EMIT finished();
        return;
    }
    QWidget::keyPressEvent(event);
}
