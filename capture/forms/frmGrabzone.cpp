/*
 * Builds the capture tool's window on top of a GrabframeCore: two command buttons, three exclusive
 * kind options, a label, the capture box, the file menu and the icon menu. The core holds the
 * ticks, the kind and the picture. The window applies the Effect the core returns and copies the
 * core's ticks onto the menu with syncMenu. Form_Load has to run after construction: it runs the
 * core's start-up, sets the pointers and the kind, then shows the window. A left drag on the box
 * shows an outline and grabs the screen at the release. Under portal access, a left release takes
 * a portal screenshot instead, and the user picks the area on it.
 */
#include "frmGrabzone.h"

#include "CHelp.h"
#include "SetTaskbarIcon.h"
#include "Twips.h"
#include "X11Screen.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace Grabframe {

// --- pictures ------------------------------------------------------------------------

QIcon iconPicture(int resourceId)
{
    // The icon menu passes 100 + n for n from 1 to 10. Any id outside 101 to 110 shows icon 101.
    if (resourceId < 101 || resourceId > 110)
        resourceId = 101;
    return QIcon(QStringLiteral(":/grabframe/icon%1.png").arg(resourceId));
}

QCursor pointer(int resourceId)
{
    const QPixmap picture(QStringLiteral(":/grabframe/pointer%1.png").arg(resourceId));
    // When the resource picture cannot be loaded, a system cursor takes its place: the arrow for
    // 103, crosshairs for the others.
    if (picture.isNull())
        return QCursor(resourceId == 103 ? Qt::ArrowCursor : Qt::CrossCursor);
    // The crosshairs point at their centre, the arrow at its tip.
    return resourceId == 103 ? QCursor(picture, 0, 0) : QCursor(picture, 16, 16);
}

QIcon buttonPicture(const QString &name)
{
    return QIcon(QStringLiteral(":/grabframe/button-%1.png").arg(name));
}

// --- CaptureBox ----------------------------------------------------------------------

CaptureBox::CaptureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // paintEvent fills the whole contents rectangle with white, so Qt does not have to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaptureBox::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void CaptureBox::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own block so it ends before QFrame::paintEvent paints the frame
        // line with a painter of its own.
        QPainter p(this);
        const QRect client = contentsRect();
        p.fillRect(client, Qt::white);
        // The clip keeps a picture larger than the client area from painting over the frame line.
        p.setClipRect(client);
        if (!m_image.isNull())
            p.drawImage(client.topLeft(), m_image);
    }
    QFrame::paintEvent(event);
}

QPointF CaptureBox::twipsOf(QMouseEvent *event) const
{
    // The point is measured from the contents' top-left corner, not the frame's. A point 10 pixels
    // inside the contents gives 10 * Twips::PerPixel.
    return (event->position() - QPointF(contentsRect().topLeft())) * Twips::PerPixel;
}

void CaptureBox::mousePressEvent(QMouseEvent *event)
{
    // An accepted event does not go on to the parent window, so a right release over the box never
    // opens the window's menus.
    event->accept();
    Q_EMIT mouseDown(event->button(), event->modifiers(), twipsOf(event));
}

void CaptureBox::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseMove(event->buttons(), event->modifiers(), twipsOf(event));
}

void CaptureBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT mouseUp(event->button(), event->modifiers(), twipsOf(event));
}

void CaptureBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // the capture box shows no menu
}

void ReleaseLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The global position is passed on so the menu can pop up under the pointer.
    Q_EMIT released(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

} // namespace Grabframe

using namespace Grabframe;

namespace {
// Sets the object name and the accessible name, then returns the same widget so it can be created
// and assigned in one expression.
template <typename W> W *named(W *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}
constexpr int px(int twips)
{
    return Twips::px(twips);
}
} // namespace

// --- the window ----------------------------------------------------------------------

frmGrabzone::frmGrabzone(GrabframeCore &core, WindowContext context, QWidget *parent)
    : QWidget(parent), m_core(core), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmGrabzone"));
    setWindowTitle(GrabframeStrings::caption());
    setAccessibleName(GrabframeStrings::caption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont small = font(); // the window's controls are laid out for an 8-point face
    small.setPixelSize(11);
    setFont(small);
    // A minimum height of one pixel lets collapse shrink the client area to one pixel.
    setMinimumSize(px(ClientWidthTwips), 1);
    resize(px(ClientWidthTwips), px(FullClientHeight));
    buildControls();
    buildMenus();
}

frmGrabzone::~frmGrabzone()
{
    if (m_ctx.outline)
        m_ctx.outline->hideOutline();
}

void frmGrabzone::buildControls()
{
    // Geometry is given in twips and converted with px. The accessible name is the caption with
    // its blanks trimmed.
    auto button = [this](const char *name, int id, const QString &picture, QRect twips) {
        auto *b = named(new QPushButton(GrabframeStrings::text(id), this), name,
                        GrabframeStrings::text(id).trimmed());
        b->setIcon(buttonPicture(picture));
        b->setIconSize(QSize(12, 12));
        b->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
        return b;
    };
    cmdSave = button("cmdSave", 101, QStringLiteral("save"), {30, 30, 855, 420});
    cmdCopy = button("cmdCopy", 102, QStringLiteral("copy"), {900, 30, 795, 420});
    const char *optionNames[3] = {"optBT0", "optBT1", "optBT2"};
    const QString pictures[3] = {QStringLiteral("bottom"), QStringLiteral("top"),
                                 QStringLiteral("end")};
    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        // The options sit 810 twips apart from 1725 onward. Their group ids 0 to 2 are the option
        // indexes that optBT_Click turns back into kinds.
        optBT[i] = button(optionNames[i], 103 + i, pictures[i], {1725 + i * 810, 30, 795, 420});
        optBT[i]->setCheckable(true);
        m_options->addButton(optBT[i], i);
    }
    connect(cmdSave, &QPushButton::clicked, this, &frmGrabzone::cmdSave_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmGrabzone::cmdCopy_Click);
    // idToggled fires both for the option that turns off and for the one that turns on. Reacting
    // only to the one that turns on runs a switch of kind once.
    connect(m_options, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optBT_Click(id);
    });

    Label1 = named(new ReleaseLabel(GrabframeStrings::text(106), this), "Label1",
                   GrabframeStrings::text(106));
    Label1->setWordWrap(true);
    Label1->setGeometry(px(90), px(435), px(4020), px(555));
    connect(Label1, &ReleaseLabel::released, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint globalPos) {
                // A right release on the label opens the file menu, with the ticks refreshed
                // first.
                if (b == Qt::RightButton) {
                    syncMenu();
                    mnuFile->popup(globalPos);
                }
            });

    picCap = named(new CaptureBox(this), "picCap", QStringLiteral("Capture box"));
    picCap->move(px(45), px(1005));
    // The box starts at the Top kind's size until Form_Load selects the stored kind.
    picCap->resize(CaptureKinds::boxPixels(CaptureKind::Top));
    connect(picCap, &CaptureBox::mouseDown, this, &frmGrabzone::picCap_MouseDown);
    connect(picCap, &CaptureBox::mouseMove, this, &frmGrabzone::picCap_MouseMove);
    connect(picCap, &CaptureBox::mouseUp, this, &frmGrabzone::picCap_MouseUp);
}

void frmGrabzone::buildMenus()
{
    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    for (int i = 0; i < GrabMenu::Count; ++i) {
        // Separator indexes still get their action, so every index up to Count has an entry in
        // mnuFiles. Only real entries are connected to mnuFiles_Click.
        if (GrabMenu::isSeparator(i)) {
            mnuFiles[i] = mnuFile->addSeparator();
            continue;
        }
        mnuFiles[i] = mnuFile->addAction(GrabMenu::caption(i));
        mnuFiles[i]->setObjectName(QStringLiteral("mnuFiles%1").arg(i));
        mnuFiles[i]->setCheckable(GrabMenu::isCheckable(i));
        connect(mnuFiles[i], &QAction::triggered, this, [this, i] { mnuFiles_Click(i); });
    }
    // The heading entry is shown disabled, so it can never be triggered.
    mnuFiles[GrabMenu::Heading]->setEnabled(false);

    mnuFC = new QMenu(QStringLiteral(" "), this);
    mnuFC->setObjectName(QStringLiteral("mnuFC"));
    for (int n = 1; n <= 10; ++n) {
        mnuCI[n] = mnuFC->addAction(iconPicture(100 + n), QString::number(n));
        mnuCI[n]->setObjectName(QStringLiteral("mnuCI%1").arg(n));
        connect(mnuCI[n], &QAction::triggered, this, [this, n] { mnuCI_Click(n); });
    }
    syncMenu();
}

void frmGrabzone::syncMenu()
{
    // Only checkable actions get a tick, so separators and plain entries are skipped.
    for (int i = 0; i < GrabMenu::Count; ++i)
        if (mnuFiles[i] && mnuFiles[i]->isCheckable())
            mnuFiles[i]->setChecked(m_core.checked(i));
}

void frmGrabzone::Form_Load()
{
    // Each start-up effect is applied in the order the core returned it.
    const GrabframeCore::StartUp s = m_core.startUp();
    showIcon(m_core.iconNumber());
    // The topic path follows "::" inside the help file and is shown when F1 is released.
    m_helpFile = m_core.helpFile() + QStringLiteral("::/capture_tool.htm");
    for (const auto &[index, effect] : s.effects)
        applyEffect(index, effect);
    syncMenu();
    Label1->setCursor(pointer(103));
    setCursor(pointer(103));
    picCap->setCursor(pointer(101));
    // selectOption blocks the group's signals, so the option's click handling is run once by hand
    // on the next line.
    selectOption(s.kind);
    optBT_Click(CaptureKinds::optionIndex(s.kind)); // its click handling, once
    show();
    // The window manager's frame is known once the window is shown: the place again.
    if (const int place = m_core.ticked(GrabMenu::TopRight, GrabMenu::CenterScreen); place >= 0)
        QTimer::singleShot(0, this, [this, place] {
            // The tick is read again inside the queued call because the user may change the
            // position before it runs.
            if (m_core.checked(place))
                applyEffect(place, GrabMenu::Effect::PlaceWindow);
        });
    m_core.windowNormalAfterResize(); // first shown in normal state
}

void frmGrabzone::showIcon(int n)
{
    m_icon = n;
    setWindowIcon(iconPicture(100 + n));
    // Only showIcon sets the task bar icon. mnuCI_Click changes just the window icon.
    SetTaskbarIcon(this);
}

void frmGrabzone::mnuCI_Click(int n)
{
    m_core.chooseIcon(n);
    m_icon = n;
    setWindowIcon(iconPicture(100 + n)); // the task bar keeps the start's icon
}

void frmGrabzone::mnuFiles_Click(int index)
{
    // The core runs the entry and returns its effect. The window applies the effect and then
    // copies the new ticks onto the menu.
    applyEffect(index, m_core.mnuFiles_Click(index));
    syncMenu();
}

void frmGrabzone::applyEffect(int index, GrabMenu::Effect effect)
{
    switch (effect) {
    case GrabMenu::Effect::None:
        break;
    case GrabMenu::Effect::FullHeight:
        setFullHeight();
        break;
    case GrabMenu::Effect::PlaceWindow:
        // windowPlace works with sizes only. Adding the screen's top-left moves the result onto
        // the primary screen wherever it lies. frameGeometry includes the window manager's frame.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(GrabMenu::windowPlace(index, screen->geometry().size(), frameGeometry().size()) +
                 screen->geometry().topLeft());
        break;
    case GrabMenu::Effect::ShowSavingNames:
        // The saving names dialog opens only when the context provides a function for it.
        if (m_ctx.showSavingNames)
            m_ctx.showSavingNames(this);
        break;
    }
}

void frmGrabzone::optBT_Click(int index)
{
    // Indexes other than the three options give no kind and change nothing.
    const std::optional<CaptureKind> kind = CaptureKinds::fromOptionIndex(index);
    if (!kind)
        return;
    const std::optional<CaptureKind> before = m_core.kind();
    // The group has already ticked the clicked option, so a failed save ticks the previous kind
    // again.
    if (!m_core.optBT_Click(*kind)) {
        selectOption(before); // the save failed: the capture and its kind stay
        return;
    }
    showKind(*kind);
}

void frmGrabzone::selectOption(std::optional<CaptureKind> kind)
{
    // Checking a button here is no click of the user's.
    const QSignalBlocker quiet(m_options);
    // An exclusive group does not let its checked button be unchecked. Exclusivity is dropped for
    // the loop so that no kind can leave all three options unchecked.
    m_options->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        optBT[i]->setChecked(kind && i == CaptureKinds::optionIndex(*kind));
    m_options->setExclusive(true);
}

void frmGrabzone::showKind(CaptureKind kind)
{
    picCap->resize(CaptureKinds::boxPixels(kind));
    picCap->setImage(m_core.boxImage());
    // repaint paints the box at once instead of waiting for the event loop.
    picCap->repaint();
}

void frmGrabzone::cmdSave_Click()
{
    m_core.SavePictureAs();
}

void frmGrabzone::cmdCopy_Click()
{
    m_core.CopyPicture();
}

void frmGrabzone::setFullHeight()
{
    resize(width(), px(FullClientHeight));
    m_collapsed = false;
}

void frmGrabzone::collapse()
{
    // One pixel of client area, not none: a window of no height is unmapped, and the drag
    // would be lost with it.
    resize(width(), 1);
    m_collapsed = true;
}

// --- the drag ------------------------------------------------------------------------

void frmGrabzone::picCap_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF twips)
{
    // The drag pointer shows for any button. A drag starts only on a left press without portal
    // access; the portal case is handled at the release.
    picCap->setCursor(pointer(102));
    m_outlineDrawn = false;
    if (button != Qt::LeftButton || m_ctx.access == ScreenAccess::Portal)
        return;
    m_dragging = true;
    // The grab keeps move and release events coming to the box while the pointer is outside it or
    // the window has collapsed.
    picCap->grabMouse(pointer(102));
    // Moves without a button reach the box during the drag: they tell a lost release.
    picCap->setMouseTracking(true);
    // BeginOutline: the press, the box's outer rectangle, a flash of the box's outline.
    const QRect box(picCap->mapToGlobal(QPoint(0, 0)), picCap->size());
    // The press is given in box twips and the box's edges in global pixels, with the scales that
    // link the two.
    m_drag.begin(twips, CaptureGeometry::edgesOf(box), Twips::PerPixel, Twips::PerPixel);
    if (m_ctx.outline) {
        m_ctx.outline->showAt(box);
        // Letting events run between showAt and hideOutline lets the outline be painted before it
        // hides: the flash.
        letNonInputEventsRun(0);
        m_ctx.outline->hideOutline();
    }
    // In shrink mode the window keeps only one pixel of client height during the drag. The release
    // or abandonDrag restores it.
    if (m_core.shrinkMode())
        collapse();
    // Only events other than input: a quick release must not run inside the press.
    letNonInputEventsRun(0);
}

void frmGrabzone::picCap_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF twips)
{
    if (!m_dragging)
        return;
    if (!(buttons & Qt::LeftButton)) {
        abandonDrag(); // the release never came
        return;
    }
    // The outline follows the pointer. Its edges become a rectangle whose width is right minus
    // left and whose height is bottom minus top.
    const CaptureGeometry::Edges e = m_drag.outlineAt(twips);
    if (m_ctx.outline)
        m_ctx.outline->showAt(QRect(e.left, e.top, e.right - e.left, e.bottom - e.top));
    m_outlineDrawn = true;
    // Events run after each move so the outline is repainted while the drag goes on.
    letNonInputEventsRun(0);
}

void frmGrabzone::picCap_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF twips)
{
    const bool left = button == Qt::LeftButton;
    // No drag was started at the press under portal access, so a left release alone starts the
    // portal capture.
    if (left && m_ctx.access == ScreenAccess::Portal) {
        capturePortal();
    } else if (left && m_dragging) {
        // The pointer is free again before anything can ask the user.
        picCap->releaseMouse();
        picCap->setMouseTracking(false);
        EndOutline(twips);
    }
    picCap->setCursor(pointer(101));
    letNonInputEventsRun(0);
    // The full height comes back only after EndOutline has read the screen, and only for a drag
    // that collapsed the window.
    if (left && m_dragging && m_collapsed)
        setFullHeight();
    m_dragging = false;
    cmdSave->setFocus(Qt::OtherFocusReason);
    // The release sound plays for every release over the box, whatever the button.
    m_core.boxReleased();
}

void frmGrabzone::EndOutline(QPointF twips)
{
    m_outlineDrawn = false;
    // The release in twips gives the top-left corner of the captured rectangle in global pixels.
    const QPoint corner = m_drag.capturedCorner(twips);
    const std::optional<CaptureKind> kind = m_core.kind();
    // With no kind selected there is no size to capture: the outline hides, the core gets a null
    // picture and the box empties.
    if (!kind) {
        if (m_ctx.outline)
            m_ctx.outline->hideOutline();
        m_core.pictureCaptured(QImage());
        picCap->setImage(QImage());
        return;
    }
    const ScreenSource::Grab grab = grabWithoutOutline(
        m_ctx.screen, m_ctx.outline, QRect(corner, CaptureKinds::capturedSize(*kind)));
    // On a failed read only the message is shown. The box keeps its earlier picture, and the core
    // stays as it was.
    if (!grab.ok()) {
        m_core.tellScreenUnreadable(grab.error);
        return;
    }
    m_core.pictureCaptured(grab.image);
    // The box shows the core's box image rather than the raw grab.
    picCap->setImage(m_core.boxImage());
    picCap->repaint();
}

void frmGrabzone::capturePortal()
{
    const std::optional<CaptureKind> kind = m_core.kind();
    if (!kind) {
        m_core.pictureCaptured(QImage());
        picCap->setImage(QImage());
        return;
    }
    // Without both portal functions the release does nothing.
    if (!m_ctx.portalScreenshot || !m_ctx.pickOnScreenshot)
        return;
    const PortalScreenshot::Result shot = m_ctx.portalScreenshot();
    // A cancelled screenshot changes nothing and shows no message.
    if (shot.status == PortalScreenshot::Status::Cancelled)
        return;
    if (shot.status != PortalScreenshot::Status::Taken) {
        m_core.tellScreenUnreadable(PortalScreenshot::messageFor(shot));
        return;
    }
    const std::optional<QImage> picked =
        m_ctx.pickOnScreenshot(shot.image, CaptureKinds::capturedSize(*kind));
    if (!picked)
        return; // Escape: nothing changes
    m_core.pictureCaptured(*picked);
    picCap->setImage(m_core.boxImage());
}

// Undoes what the press set up: the outline, the mouse grab, tracking, the pointer and the
// collapsed height. No picture is taken and no release sound plays.
void frmGrabzone::abandonDrag()
{
    if (m_ctx.outline)
        m_ctx.outline->hideOutline();
    m_outlineDrawn = false;
    m_dragging = false;
    picCap->releaseMouse();
    picCap->setMouseTracking(false);
    picCap->setCursor(pointer(101));
    if (m_collapsed)
        setFullHeight();
}

// --- window events -------------------------------------------------------------------

void frmGrabzone::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        syncMenu();
        // Only Shift on its own opens the icon menu. Shift together with another modifier opens
        // the file menu.
        if (event->modifiers() == Qt::ShiftModifier)
            mnuFC->popup(event->globalPosition().toPoint());
        else
            mnuFile->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void frmGrabzone::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // the menus open on the release
}

void frmGrabzone::keyReleaseEvent(QKeyEvent *event)
{
    // Help opens on the release. Auto-repeats are ignored, so holding F1 opens it once.
    if (event->key() == Qt::Key_F1 && !event->isAutoRepeat()) {
        CHelp(m_ctx.help).ShowHTMLHlp(winId(), m_helpFile, QString(), 0, 0);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmGrabzone::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized) {
            m_core.windowMinimised();
        } else if (windowState() & Qt::WindowMaximized) {
            m_core.windowMaximised();
            // After the sound the maximised state is cleared, so the window goes back to normal.
            setWindowState(windowState() & ~Qt::WindowMaximized);
        }
    }
    QWidget::changeEvent(event);
}

void frmGrabzone::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize of the visible, normal window plays the normal-state sound, including the
    // resizes made by collapse and setFullHeight during a drag.
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_core.windowNormalAfterResize();
}

void frmGrabzone::closeEvent(QCloseEvent *event)
{
    // Once a close has been accepted, later close events are accepted without asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    // The drag is abandoned first so the pointer is free before the core asks anything.
    if (m_dragging)
        abandonDrag();
    // When QueryUnload refuses (Cancel, or a failed save on Yes), the event is ignored and the
    // window stays open.
    if (!m_core.QueryUnload()) {
        event->ignore();
        return;
    }
    m_closed = true;
    // The pointers and the box's picture are released with the window.
    picCap->setImage(QImage());
    unsetCursor();
    Label1->unsetCursor();
    event->accept();
}
