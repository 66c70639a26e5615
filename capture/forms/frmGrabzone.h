#pragma once

#include "CaptureGeometry.h"
#include "GrabframeCore.h"
#include "PortalScreenshot.h"
#include "ScreenSource.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>

class HelpViewer;
class QAction;
class QButtonGroup;

class QMenu;
class QPushButton;

namespace Grabframe {

// The pictures painted at build time: icons 101 to 110 (any other id gives 101),
// pointers 101 to 103, the buttons' pictures ("save", "copy", "bottom", "top", "end").
QIcon iconPicture(int resourceId);
QCursor pointer(int resourceId);
QIcon buttonPicture(const QString &name);

// What the window works with besides the core; main() wires the real things.
struct WindowContext
{
    HelpViewer &help;
    ScreenSource &screen;   // reads the screen (X11)
    ScreenOutline *outline; // the outline during a drag (X11); may be null
    ScreenAccess access = ScreenAccess::X11;
    // The portal's screenshot (Wayland): non-interactive first, interactive if refused.
    std::function<PortalScreenshot::Result()> portalScreenshot;
    // Lets the user pick the area on a frozen screenshot; nullopt when cancelled.
    std::function<std::optional<QImage>(const QImage &, QSize)> pickOnScreenshot;
    // Shows the saving names dialog modally, owned by the window.
    std::function<void(QWidget *owner)> showSavingNames;
};

// The capture box picCap: shows its image in a one-pixel border and hands its pointer
// events, with positions in twips relative to its client area, to the window.
class CaptureBox : public QFrame
{
    Q_OBJECT
public:
    explicit CaptureBox(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF twips);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF twips);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF twips);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointF twipsOf(QMouseEvent *event) const;
    QImage m_image;
};

// A label that reports the release of a mouse button (Label1 opens the menu).
class ReleaseLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace Grabframe

// The capture tool's window, "Capture Tool for Trayline" (client area 278 x 379 pixels).
class frmGrabzone : public QWidget
{
    Q_OBJECT
public:
    frmGrabzone(GrabframeCore &core, Grabframe::WindowContext context, QWidget *parent = nullptr);
    ~frmGrabzone() override;

    // The start-up up to showing the window (the single-instance test is main()'s).
    void Form_Load();

    // The client area in twips: 4170 x 5685.
    static constexpr int ClientWidthTwips = 4170, FullClientHeight = 5685;

    GrabframeCore &core() { return m_core; }
    int iconChoice() const { return m_icon; }
    bool dragging() const { return m_dragging; }

    // The controls, by their given names.
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *optBT[3] = {};
    Grabframe::ReleaseLabel *Label1 = nullptr;
    Grabframe::CaptureBox *picCap = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuFiles[GrabMenu::Count] = {};
    QMenu *mnuFC = nullptr;
    QAction *mnuCI[11] = {};

public Q_SLOTS:
    void mnuFiles_Click(int index);
    void mnuCI_Click(int n);
    void optBT_Click(int index);
    void cmdSave_Click();
    void cmdCopy_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void syncMenu();
    void applyEffect(int index, GrabMenu::Effect effect);
    void showIcon(int n);
    void showKind(CaptureKind kind);
    // Checks the option of kind (none for no kind) without running its click.
    void selectOption(std::optional<CaptureKind> kind);
    void setFullHeight();
    void collapse();

    // The capture box's pointer events (the drag).
    void picCap_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF twips);
    void picCap_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF twips);
    void picCap_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF twips);
    void EndOutline(QPointF twips);
    void capturePortal();
    // A drag that ended without a release: the window whole again, no outline.
    void abandonDrag();

    GrabframeCore &m_core;
    Grabframe::WindowContext m_ctx;
    CaptureGeometry::Drag m_drag;
    bool m_dragging = false;     // the left button went down on the box
    bool m_outlineDrawn = false; // OutlineDrawn
    bool m_collapsed = false;
    bool m_closing = false;
    bool m_closed = false;
    int m_icon = 1;
    QString m_helpFile;
    QButtonGroup *m_options = nullptr;
};
