/*
 * A viewer for the tile pictures folder. Each readable file that is not hidden is shown as a 40 x
 * 40 image on a scrolled canvas inside picHold. The image under the pointer is named in lblN, and
 * a clicked image's path goes to the context's chooseFile. fill runs once after the first show,
 * with a progress strip over the top row. layOut places everything through TileViewer::layOut on
 * each resize. Place, size and the close-on-selection choice are read in the constructor and saved
 * once, in done.
 */
#include "frmITV.h"

#include "BackgroundTiles.h"
#include "BusyPointer.h"
#include "EditorHelp.h"
#include "SuiteSettings.h"
#include "ThemeSettings.h"
#include "TileViewerRules.h"
#include "Twips.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace {
// The available areas of the screens, the primary one first.
QList<QRect> availableScreens()
{
    // The primary screen is added first and then skipped by the loop, so it appears exactly once.
    QList<QRect> screens;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    return screens;
}
} // namespace

frmITV::frmITV(TileViewerContext context, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmITV"));
    setWindowTitle(QStringLiteral("Tile pics"));
    // No minimise hint is given, which is one reason layOut also checks isMinimized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setMouseTracking(true);

    lblN = new QLabel(this);
    lblN->setObjectName(QStringLiteral("lblN"));
    lblN->setFrameShape(QFrame::Panel);
    lblN->setFrameShadow(QFrame::Sunken);
    lblN->setMouseTracking(true);
    // Mouse moves over lblN itself reach eventFilter, which clears the name.
    lblN->installEventFilter(this);
    ckCls = new QCheckBox(QStringLiteral("Close on selection"), this);
    ckCls->setObjectName(QStringLiteral("ckCls"));
    ckCls->adjustSize();

    picHold = new QWidget(this);
    picHold->setObjectName(QStringLiteral("picHold"));
    picHold->setFocusPolicy(Qt::StrongFocus);
    picHold->setMouseTracking(true);
    // picHold is filtered for the same reason: moving over its empty part clears the name.
    picHold->installEventFilter(this);
    picBack = new QWidget(picHold);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setAutoFillBackground(true);
    picBack->setBackgroundRole(QPalette::Button); // the button face colour
    vScrl = new QScrollBar(Qt::Vertical, picHold);
    vScrl->setObjectName(QStringLiteral("vScrl"));
    // The scroll value moves the canvas up by that many pixels inside picHold, and focus returns
    // to picHold after each change.
    connect(vScrl, &QScrollBar::valueChanged, this, [this](int v) {
        picBack->move(0, -v);
        picHold->setFocus();
    });

    picProg = new QLabel(this);
    picProg->setObjectName(QStringLiteral("picProg"));
    picProg->hide();

    // imgT always keeps one image: fill reuses the first as the first tile and done keeps it,
    // while the others are created and deleted as needed.
    imgT << newImage();
    imgT.first()->hide();

    // F1 asks for help from whichever control has the focus.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        EditorHelp::show(m_ctx.settings, m_ctx.folder, m_ctx.help, winId(), EditorHelp::TileViewer);
    });

    // Placed as it was left, at least at the minimum size and within the screens.
    const TileViewerSettings s = readTileViewerSettings(m_ctx.settings);
    const QRect placed = tileViewerGeometry(s, availableScreens());
    move(placed.topLeft());
    resize(placed.size());
    ckCls->setChecked(s.closeOnSelection);
    // While the effects panel is open the checkbox is disabled, so its stored choice shows but
    // cannot be changed.
    if (m_ctx.effectsPanelOpen && m_ctx.effectsPanelOpen())
        ckCls->setEnabled(false);
    picProg->setGeometry(0, 0, width(), TileViewer::TopRowHeight);
    // The canvas stays hidden until fill has laid the images out.
    picBack->hide();
}

frmITV::~frmITV() = default;

// Each image is a child of picBack, so it scrolls with the canvas, and is filtered so hover and
// release reach eventFilter.
QLabel *frmITV::newImage()
{
    auto *image = new QLabel(picBack);
    image->setScaledContents(true); // stretches the picture to 40 x 40
    image->resize(TileViewer::ImageSize, TileViewer::ImageSize);
    image->setCursor(Qt::PointingHandCursor);
    image->setMouseTracking(true);
    image->installEventFilter(this);
    return image;
}

int frmITV::imageCount() const
{
    return m_shown;
}

void frmITV::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the window has its frame, the frame too stays within the screen.
    const QRect frame = frameGeometry();
    // The margins are the frame's extra size on each side. Fitting uses the frame rectangle and
    // the minimum size grown by the margins, and the client is then resized without them. Example:
    // a 600 x 400 client with 8 at the sides and bottom and 30 on top is fitted as 616 x 438.
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(),
                           frame.bottom() - geometry().bottom());
    const QRect fitted =
        WindowPlacement::fit(frame.x(), frame.y(), frame.width(), frame.height(),
                             TileViewer::MinimumSize.grownBy(margins), availableScreens());
    if (fitted != frame) {
        move(fitted.topLeft());
        resize(fitted.size().shrunkBy(margins));
    }
    // m_filled stops later show events from scheduling another fill.
    if (!m_filled) {
        m_filled = true;
        // Filled once the window stands on the screen, so the progress shows.
        QTimer::singleShot(0, this, [this] {
            // By the time the timer fires the viewer may already be closed or filled; either way
            // nothing is read.
            if (!m_closed && m_shown == 0)
                fill();
        });
    }
}

void frmITV::fill()
{
    // Set again here so a pending timer cannot start a second fill.
    m_filled = true;
    BusyPointer busy;
    const QString pictures = Tiles::picturesFolder(m_ctx.folder);
    const QStringList names = Tiles::tileFileNames(pictures);

    // One image on a shrunk canvas, hidden behind the progress strip.
    picBack->resize(TileViewer::ImageSize, TileViewer::ImageSize);
    picProg->setGeometry(0, 0, width(), TileViewer::TopRowHeight);
    picProg->show();
    picProg->raise();
    picBack->hide();
    // Every image but the first is deleted and the first is emptied, so a repeated fill starts
    // from one blank image.
    while (imgT.size() > 1)
        delete imgT.takeLast();
    imgT.first()->clear();
    imgT.first()->setProperty("path", QString());
    imgT.first()->hide();
    m_shown = 0;

    // An invalidated timer makes the first progress call draw immediately.
    m_sinceProgressDrawn.invalidate();
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        // Progress counts every name, including skipped ones. The last call is forced so the strip
        // ends at n of n.
        drawProgress(i + 1, n, i + 1 == n);
        const QString path = Tiles::viewerPath(pictures, names.at(i));
        // Hidden files and files that do not read as an image take no slot, so m_shown can end
        // below n while the images stay packed.
        if (Tiles::hiddenFromViewer(path))
            continue;
        const QImage picture = Tiles::readTileFile(path);
        if (picture.isNull())
            continue;
        // The first picture shown reuses imgT.first() and later ones are appended, so an image's
        // index in imgT is its place in the shown order.
        QLabel *image = m_shown == 0 ? imgT.first() : newImage();
        if (m_shown > 0)
            imgT << image;
        image->setPixmap(QPixmap::fromImage(picture));
        image->setProperty("path", path);
        image->show();
        ++m_shown;
    }

    picProg->clear();
    picProg->hide();
    // layOut needs the final m_shown to place the images and size the canvas.
    layOut();
    picBack->show();
}

void frmITV::drawProgress(int i, int n, bool force)
{
    // i is recorded even when drawing is skipped. Example: calls 10 ms apart draw only when 30 ms
    // have passed since the last draw, unless forced.
    m_lastProgress = i;
    // Drawn as often as a screen shows it: a folder of a thousand files fills at once.
    if (!force && m_sinceProgressDrawn.isValid() && m_sinceProgressDrawn.elapsed() < 30)
        return;
    m_sinceProgressDrawn.start();
    // The width is held at least 1 so the strip image is never empty.
    const QSize size(std::max(1, width()), TileViewer::TopRowHeight);
    picProg->setPixmap(QPixmap::fromImage(
        TileViewer::progressStrip(size, i, n, palette().color(QPalette::Highlight),
                                  palette().color(QPalette::Window), font())));
    // fill keeps the event loop busy, so the strip is repainted immediately; before the window
    // shows, only the pixmap is set.
    if (isVisible())
        picProg->repaint();
}

void frmITV::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmITV::layOut()
{
    lblN->clear();
    if (isMinimized())
        return;
    // When the size breaks the viewer's rules the window is resized to the enforced size, and
    // laying out waits for the resize event that follows.
    if (const std::optional<QSize> fixed = TileViewer::enforcedSize(size())) {
        resize(*fixed); // the resize that follows lays the viewer out
        return;
    }
    const TileViewer::Layout l =
        TileViewer::layOut(size(), m_shown, vScrl->sizeHint().width(), ckCls->sizeHint().width());
    picHold->setGeometry(l.hold);
    ckCls->setGeometry(l.checkBox);
    lblN->setGeometry(l.nameLabel);
    vScrl->setGeometry(l.scrollBar);
    vScrl->raise();
    picProg->setGeometry(0, 0, width(), TileViewer::TopRowHeight);
    // Only shown images are moved, and the index is also bounded by imgT's size.
    for (int i = 0; i < m_shown && i < imgT.size(); ++i)
        imgT.at(i)->move(l.images.at(i));
    picBack->resize(l.canvas);
    // Every layout scrolls back to the top: the value goes to 0 and the canvas to 0,0 before the
    // new maximum applies.
    vScrl->setValue(0);
    picBack->move(0, 0);
    vScrl->setMaximum(l.scrollMaximum);
    vScrl->setEnabled(l.scrollEnabled);
    vScrl->setSingleStep(l.smallChange);
    vScrl->setPageStep(l.largeChange);
}

bool frmITV::eventFilter(QObject *watched, QEvent *event)
{
    auto *image = qobject_cast<QLabel *>(watched);
    // Hovering a tile image shows its path, fitted to lblN's width by nameLabelText. A left
    // release counts as a click only inside the image, so pressing, dragging off and releasing
    // chooses nothing.
    if (image && image != lblN && image->parent() == picBack) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            const QFontMetrics metrics(lblN->font());
            lblN->setText(TileViewer::nameLabelText(
                image->property("path").toString(), lblN->contentsRect().width(),
                [&metrics](const QString &s) { return metrics.horizontalAdvance(s); }));
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                   image->rect().contains(
                       static_cast<QMouseEvent *>(event)->position().toPoint())) {
            imageClicked(image);
            return true;
        }
        // Other events on an image are passed on unhandled.
        return false;
    }
    // Moving over lblN or the empty part of picHold clears the name.
    if ((watched == lblN || watched == picHold) && event->type() == QEvent::MouseMove)
        lblN->clear();
    return QDialog::eventFilter(watched, event);
}

void frmITV::clickImage(int index)
{
    // Indexes outside 0 to m_shown - 1 are ignored.
    if (index >= 0 && index < m_shown)
        imageClicked(imgT.at(index));
}

// An empty path, as on the blank first image, or a missing callback does nothing. The viewer
// closes only when chooseFile returns Stored or StoreFailed and close on selection is checked.
void frmITV::imageClicked(QLabel *image)
{
    const QString path = image->property("path").toString();
    if (path.isEmpty() || !m_ctx.chooseFile)
        return;
    const TileBench::ViewerChoice choice = m_ctx.chooseFile(path);
    if ((choice == TileBench::ViewerChoice::Stored ||
         choice == TileBench::ViewerChoice::StoreFailed) &&
        ckCls->isChecked())
        close();
}

void frmITV::mouseMoveEvent(QMouseEvent *event)
{
    // Moving over the dialog itself, off any image, clears the name.
    lblN->clear();
    QDialog::mouseMoveEvent(event);
}

void frmITV::mousePressEvent(QMouseEvent *event)
{
    lblN->clear();
    QDialog::mousePressEvent(event);
}

void frmITV::done(int result)
{
    // m_closed makes the release and save happen once, and also keeps a pending fill from running
    // after closing.
    if (!m_closed) {
        m_closed = true;
        // The images are released, then the place and size are kept for the next time. A
        // click on an image may be what closes the viewer: the images go once it is handled.
        while (imgT.size() > 1)
            imgT.takeLast()->deleteLater();
        imgT.first()->clear();
        m_shown = 0;
        saveSettings();
    }
    QDialog::done(result);
}

void frmITV::saveSettings()
{
    TileViewerSettings s;
    // x() and y() include the window frame while width() and height() do not; all four are stored
    // in twips.
    s.left = Twips::twips(x());
    s.top = Twips::twips(y());
    s.width = Twips::twips(width());
    s.height = Twips::twips(height());
    s.closeOnSelection = ckCls->isChecked();
    writeTileViewerSettings(m_ctx.settings, s);
}
