/*
 * Builds the cleaner's fixed-size window from labels and drawn pictures and implements the View
 * calls the run makes. Each call updates a label or redraws the progress image, and most of them
 * also process pending events so the window stays live during the run. Form_Load wraps the run in
 * lockClose, which removes the close button while it works, and closeEvent leaves the decision to
 * the run's QueryUnload. pause runs a nested event loop, and an accepted close quits it early
 * instead of waiting for its timer.
 */
#include "frmPriorTLI.h"

#include "ProgressBox.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
// The progress box's place and size in pixels; the image drawn into it is two pixels smaller in
// each direction so it fits inside the box's one-pixel frame.
constexpr int kBoxLeft = 8;
constexpr int kBoxTop = 104;
constexpr int kBoxWidth = 504;
constexpr int kBoxHeight = 18;
const QColor kFore(0, 0, 128);
const QColor kBack(Qt::white);

QLabel *label(QWidget *parent, const char *name, const QRect &place)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    return l;
}

// A small broom that sweeps along under the progress box.
QPixmap broomPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 72, 24), 2));
    p.drawLine(QPointF(14, 1), QPointF(7, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 170, 40));
    p.drawPolygon(QPolygonF({QPointF(7, 8), QPointF(9, 10), QPointF(4, 15), QPointF(1, 12)}));
    return pixmap;
}

// A folder with a setup log on it, beside the introduction.
QPixmap folderPicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(2, 9, 27, 19);
    p.drawRect(2, 5, 11, 4);
    p.setBrush(Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(9, 2, 14, 18);
    for (int y = 6; y < 18; y += 3)
        p.drawLine(11, y, 21, y);
    return pixmap;
}
} // namespace

frmPriorTLI::frmPriorTLI(Oldsweep &run, QWidget *parent) : QWidget(parent), m_run(run)
{
    setObjectName(QStringLiteral("frmPriorTLI"));
    // CustomizeWindowHint turns off the default title-bar buttons, so only the title and the close
    // button are shown.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The client area is 7800 x 2235 twips.
    setFixedSize(Twips::px(7800), Twips::px(2235));

    Image1 = label(this, "Image1", QRect(8, 8, 32, 32));
    Image1->setPixmap(folderPicture());
    lblMC = label(this, "lblMC", QRect(48, 4, 464, 56));
    lblMC->setWordWrap(true);
    lblMC->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(8, 62, 504, 2);
    lblShow = label(this, "lblShow", QRect(8, 66, 504, 16));
    lblVerifylog = label(this, "lblVerifylog", QRect(8, 84, 120, 16));
    lblVerify = label(this, "lblVerify", QRect(128, 84, 384, 16));
    lblVerify->setTextFormat(Qt::PlainText);
    picPrgress = label(this, "picPrgress", QRect(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight));
    picPrgress->setFrameShape(QFrame::Box);
    // The broom starts at the left edge just below the progress box; drawProgress moves it only
    // horizontally.
    Image2 = label(this, "Image2", QRect(0, kBoxTop + kBoxHeight + 4, 16, 16));
    Image2->setPixmap(broomPicture());
    // Plain text keeps paths and log lines that contain markup-like characters from being shown as
    // rich text.
    for (QLabel *l : {lblMC, lblShow, lblVerifylog, lblVerify})
        l->setTextFormat(Qt::PlainText);
    // The image matches the box's contents area: 502 by 16 pixels inside the one-pixel margins set
    // below.
    m_box = QImage(kBoxWidth - 2, kBoxHeight - 2, QImage::Format_RGB32);
    m_box.fill(kBack);
    picPrgress->setContentsMargins(1, 1, 1, 1);
    picPrgress->setPixmap(QPixmap::fromImage(m_box));
}

frmPriorTLI::~frmPriorTLI() = default;

int frmPriorTLI::Form_Load()
{
    // The window cannot be closed while run() works. After it returns, close() still goes through
    // closeEvent and QueryUnload.
    lockClose(true);
    const int status = m_run.run();
    lockClose(false);
    close();
    return status;
}

void frmPriorTLI::lockClose(bool locked)
{
    // Without its close button (and with the close question for any close request that
    // arrives anyway) the window cannot be closed while the run works.
    m_closeLocked = locked;
    // Changing window flags on a visible widget hides it, so the window is shown again only if it
    // was visible before.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, !locked);
    if (visible)
        show();
}

void frmPriorTLI::closeEvent(QCloseEvent *event)
{
    if (!m_run.QueryUnload()) {
        event->ignore();
        return;
    }
    // Quitting the innermost pause loop lets the run continue at once instead of waiting out the
    // timer.
    if (m_pause)
        m_pause->quit();
    event->accept();
}

void frmPriorTLI::pause(int ms)
{
    // Once a stop has been requested, pauses return at once, so the remaining steps do not wait.
    if (m_run.stopRequested())
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The previous loop is saved and restored so that nested pauses still leave closeEvent
    // quitting the one that is innermost at that moment.
    QEventLoop *outer = m_pause;
    m_pause = &loop;
    loop.exec();
    m_pause = outer;
}

void frmPriorTLI::showWindow(const QString &caption, const QString &intro)
{
    setWindowTitle(caption);
    lblMC->setText(intro);
    show();
    QCoreApplication::processEvents();
}

void frmPriorTLI::showStep(const QString &text)
{
    lblShow->setText(text);
    QCoreApplication::processEvents();
}

void frmPriorTLI::drawProgress(qint32 value)
{
    ProgressBox::paint(m_box, value, kFore, kBack, font());
    picPrgress->setPixmap(QPixmap::fromImage(m_box));
    // The picture's left edge in the window follows the value; it stays inside the window.
    const qint64 left = ProgressBox::pictureLeftTwips(value) / Twips::PerPixel;
    Image2->move(int(std::clamp<qint64>(left, 0, width() - Image2->width())), Image2->y());
    // repaint() paints at once instead of scheduling a paint, and processEvents then handles any
    // close request that is waiting.
    picPrgress->repaint();
    QCoreApplication::processEvents();
}

void frmPriorTLI::showLogSearch(const QString &text)
{
    // No events are processed here, so the text appears at the next call that processes them.
    lblVerifylog->setText(text);
}

void frmPriorTLI::showLogLine(const QString &line)
{
    lblVerify->setText(line);
    lblVerify->repaint();
}

void frmPriorTLI::clearLogSearch()
{
    lblVerifylog->clear();
    lblVerify->clear();
}
