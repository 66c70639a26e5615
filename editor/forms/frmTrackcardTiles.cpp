// The editor window's theme menu, background tile, tile grid, tile viewer and effects panel.

#include "frmTrackcard.h"

#include "BackgroundTiles.h"
#include "CardPreview.h"
#include "Colors.h"
#include "Prompter.h"
#include "ThemeCommands.h"
#include "ThemeSettings.h"
#include "TileWidgets.h"
#include "Twips.h"
#include "frmITV.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>

namespace {
using Twips::px;

// Reports the mouse button releases of a control.
class ReleaseWatcher : public QObject
{
public:
    // The watcher is a child of parent, so Qt deletes it with parent; it sees nothing until it is
    // installed as an event filter on the control it watches.
    ReleaseWatcher(QObject *parent, std::function<void(QMouseEvent *)> onRelease)
        : QObject(parent), m_onRelease(std::move(onRelease))
    {
    }

protected:
    // Calls the callback on every mouse button release, whatever the button. It then returns the
    // base filter's answer, which does not stop the event, so the watched control still gets the
    // release.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_onRelease(static_cast<QMouseEvent *>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMouseEvent *)> m_onRelease;
};

// Builds a centred label for the effects panel with its own text and background colours. Auto-fill
// is needed, or the Window colour set in the palette would not be painted behind the text. The
// parent owns the label.
QLabel *colouredLabel(QWidget *parent, const QString &text, QRect geometry, const QColor &fore,
                      const QColor &back)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Window, back);
    label->setPalette(pal);
    return label;
}
} // namespace

// What the theme commands see of the window.
class TrackcardThemeWindow : public ThemeWindow
{
public:
    // Keeps a reference to the window, so it must not outlive it; connectTileControls stores it in
    // the window's own m_themeWindow.
    explicit TrackcardThemeWindow(frmTrackcard &window) : w(window) {}

    // Reads the look the controls show now into a Theme. The font family comes from the first
    // lblDumDum label, the styles and the two flags from menu checks, the colours from the two
    // colour controls and the offsets from the two scroll bars.
    Theme shownLook() const override
    {
        Theme t;
        t.fontName = w.lblDumDum[0]->font().family();
        t.bold = w.mnuBold->isChecked();
        t.italic = w.mnuItalic->isChecked();
        t.underline = w.mnuUnderline->isChecked();
        const int size = w.checkedFontSize();
        // When checkedFontSize returns 0 the theme gets 25; a returned 12 stays 12.
        t.fontSize = size == 0 ? 25 : size;
        // Both colour controls keep their colour number in the dynamic property colorNumber; a
        // control without it converts to 0.
        t.fontColor = w.WLColor->property("colorNumber").toInt();
        t.backgroundColor = w.WLcmdbackColor->property("colorNumber").toInt();
        t.showLastItemMarker = w.mnuShowMarker->isChecked();
        t.showSplitLine = w.mnuShowSplit->isChecked();
        t.leftOffset = w.HScroll1->value();
        t.verticalSpacing = w.VScroll2->value();
        t.addBackground = w.WLChkBI5->isChecked();
        return t;
    }
    void beforeThemeFields() override { w.m_sizeCleared = false; }
    // Keeps the menu check and the preview marker in step, so they cannot disagree after a theme
    // is applied.
    void showLastItemMarker(bool shown) override
    {
        w.mnuShowMarker->setChecked(shown);
        w.picScalPre->setMarkerVisible(shown);
    }
    // The tile box is shown exactly while "Add background" is checked.
    void setAddBackground(bool on) override
    {
        w.WLChkBI5->setChecked(on);
        w.picTDBlit->setVisible(on);
    }
    // Rebuilds both tile pixmaps from m_tiles after a theme has changed the tile.
    void tileChanged() override { w.refreshTileBox(); }
    void searchFont(const QString &faceName) override { w.Text1->setText(faceName); }
    void redrawPreview() override { w.redrawPreview(); }

private:
    frmTrackcard &w;
};

// --- building --------------------------------------------------------------------------

void frmTrackcard::buildTileControls()
{
    // The tile grid covers the preview while it is open.
    picTilePics->setCursor(Qt::CrossCursor);
    // Strong focus lets picTilePics take the focus that openTileGrid gives it. The grid inside is
    // set to NoFocus, so the focus stays on the container.
    picTilePics->setFocusPolicy(Qt::StrongFocus);
    // The grid is a child of picTilePics, a square of Tiles::GridPixels, and shows and hides with
    // it.
    tileGrid = new TileGridView(picTilePics);
    tileGrid->setObjectName(QStringLiteral("tileGrid"));
    tileGrid->setGeometry(0, 0, Tiles::GridPixels, Tiles::GridPixels);
    tileGrid->setFocusPolicy(Qt::NoFocus);

    // The effects panel (5415 x 2280 twips) over the item list, below the tile box.
    picBoxE->setGeometry(244, 206, px(5415), px(2280));
    picBoxE->setFrameShape(QFrame::Panel);
    picBoxE->setFrameShadow(QFrame::Raised);
    picBoxE->setAutoFillBackground(true);

    Image1 = new QLabel(picBoxE);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 shows the tile as it was before effects (refreshTileBox fills it from beforeEffects),
    // scaled into a 600-twip square.
    Image1->setGeometry(6, 6, px(600), px(600));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    // lblDat is laid out as: 0 to 2 the colour slider values, 3 the brightness value, 4 and 5 the
    // brightness range ends, 6 this caption under Image1.
    lblDat[6] = new QLabel(QStringLiteral("Original"), picBoxE);
    lblDat[6]->setFont(QFont(QStringLiteral("Arial"), 8));
    lblDat[6]->setGeometry(4, 48, 48, 14);

    // Each colour slider's value label has its own pair: index 0 yellow on red, 1 blue on green, 2
    // white on blue.
    const QColor fore[3] = {Qt::yellow, Qt::blue, Qt::white};
    const QColor back[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        sldRGB[i] = new QSlider(Qt::Horizontal, picBoxE);
        sldRGB[i]->setObjectName(QStringLiteral("sldRGB%1").arg(i));
        // The rows are 22 pixels apart: slider i sits at y = 6 + 22i, so at 6, 28 and 50, and its
        // label sits 2 pixels lower.
        sldRGB[i]->setGeometry(54, 6 + i * 22, 140, 20);
        sldRGB[i]->setRange(0, 255);
        sldRGB[i]->setSingleStep(1);
        sldRGB[i]->setPageStep(5);
        // Without tracking, valueChanged comes only on release or on a step, so the colour effect
        // runs once per change and not on every pixel of a drag. sliderMoved still updates the
        // label during a drag; see connectTileControls.
        sldRGB[i]->setTracking(false);
        lblDat[i] = colouredLabel(picBoxE, QStringLiteral("0"), QRect(198, 8 + i * 22, 30, 16),
                                  fore[i], back[i]);
    }
    sldBN = new QSlider(Qt::Vertical, picBoxE);
    sldBN->setObjectName(QStringLiteral("sldBN"));
    sldBN->setGeometry(232, 6, 20, 82);
    // Brightness runs from -250 to 250 and starts at 0; lblDat[4] and lblDat[5] show the two ends
    // beside the slider.
    sldBN->setRange(-250, 250);
    sldBN->setSingleStep(1);
    sldBN->setPageStep(5);
    sldBN->setInvertedAppearance(true); // -250 at the top
    sldBN->setTracking(false);
    lblDat[3] =
        colouredLabel(picBoxE, QStringLiteral("0"), QRect(256, 38, 32, 16), Qt::black, Qt::gray);
    lblDat[4] =
        colouredLabel(picBoxE, QStringLiteral("-250"), QRect(256, 6, 32, 16), Qt::white, Qt::black);
    lblDat[5] =
        colouredLabel(picBoxE, QStringLiteral("250"), QRect(256, 72, 32, 16), Qt::black, Qt::white);

    // When this is checked, colorSliderChanged and brightnessChanged revert the tile before they
    // apply. Slider values then act on the original tile and do not stack on earlier changes.
    WLRBP = new QCheckBox(QStringLiteral("Revert"), picBoxE);
    WLRBP->setObjectName(QStringLiteral("WLRBP"));
    WLRBP->setGeometry(54, 72, 120, 18);

    // Captions 0 to 2 are the panel commands Close, Revert and Apply. Captions 3 to 10 are the
    // eight effects, in the order of their effect numbers.
    const char *captions[] = {"Close", "Revert", "Apply", "Ln", "Sp", "Dk",
                              "Iv",    "Tr",     "Df",    "Gr", "Bl"};
    for (int i = 0; i < 11; ++i) {
        WLcmdEffects[i] = new QPushButton(QString::fromLatin1(captions[i]), picBoxE);
        WLcmdEffects[i]->setObjectName(QStringLiteral("WLcmdEffects%1").arg(i));
        // The three commands stack down the right side at 28-pixel steps. The eight effect buttons
        // sit in one row at y 96, 36 pixels apart: index 3 at x 6, index 10 at x 6 + 7 × 36 = 258.
        if (i < 3) {
            WLcmdEffects[i]->setGeometry(292, 6 + i * 28, 62, 24);
        } else {
            WLcmdEffects[i]->setGeometry(6 + (i - 3) * 36, 96, 32, 22);
            // Button i carries effect i - 2, so buttons 3 to 10 match effects 1 to 8, the numbers
            // mnuEffect_Click takes.
            WLcmdEffects[i]->setToolTip(effectName(TileEffect(i - 2)));
        }
    }

    // Shows effect progress through showEffectProgress; every effect and slider change clears it
    // when it is done.
    pbProg = new ProgressStrip(picBoxE, 6);
    pbProg->setObjectName(QStringLiteral("pbProg"));
    pbProg->setGeometry(6, 128, px(3435), px(150));
    pbProg->setFocusPolicy(Qt::TabFocus);

    picTDBlit->setWhatsThis(
        QStringLiteral("The background tile. Click it to choose a built-in tile; "
                       "right-click it for the Effects menu."));
    // Fills the tile box and Image1 from the current tile state.
    refreshTileBox();
}

void frmTrackcard::connectTileControls()
{
    // The theme window is created first, because ThemeCommands is built with it and reaches the
    // window's controls only through it.
    m_themeWindow = std::make_unique<TrackcardThemeWindow>(*this);
    m_theme = std::make_unique<ThemeCommands>(m_ctx.settings, m_ctx.folder, m_document, m_tiles,
                                              *m_themeWindow);
    connect(mnuSetTheme, &QAction::triggered, this, &frmTrackcard::setAsDefaultTheme);
    connect(mnuApplyTheme, &QAction::triggered, this, &frmTrackcard::mnuApplyTheme_Click);

    // The entries of the "Effects" menu, by their captions.
    for (QAction *entry : mnuEffects->actions()) {
        const QString text = entry->text();
        // An entry whose text equals effectName(TileEffect(i)) for i from 1 to 8 becomes
        // mnuEffect[i]; index 0 is not set here.
        for (int i = 1; i <= 8; ++i)
            if (text == effectName(TileEffect(i)))
                mnuEffect[i] = entry;
        // The three other entries are found only by their exact captions.
        if (text == QLatin1String("More effects"))
            mnuMoreEffects = entry;
        else if (text == QLatin1String("Open Tiles"))
            mnuOpenTiles = entry;
        else if (text == QLatin1String("Save Tile"))
            mnuSaveTile = entry;
    }
    // Each effect entry passes its own index, 1 to 8, to mnuEffect_Click.
    for (int i = 1; i <= 8; ++i)
        connect(mnuEffect[i], &QAction::triggered, this, [this, i] { mnuEffect_Click(i); });
    connect(mnuMoreEffects, &QAction::triggered, this, &frmTrackcard::openEffectsPanel);
    connect(mnuOpenTiles, &QAction::triggered, this, &frmTrackcard::mnuOpenTiles_Click);
    connect(mnuSaveTile, &QAction::triggered, this, &frmTrackcard::mnuSaveTile_Click);

    // The tile box: the left button opens the grid; the right button hands the tile to
    // Image1 and opens the "Effects" menu.
    picTDBlit->installEventFilter(new ReleaseWatcher(this, [this](QMouseEvent *e) {
        // A left release opens the grid. A right release first copies the current tile into the
        // before-effects image, so Image1 shows what the effects will start from. It then pops the
        // menu where the button was released.
        if (e->button() == Qt::LeftButton) {
            openTileGrid();
        } else if (e->button() == Qt::RightButton) {
            m_tiles.copyToBeforeEffects();
            refreshTileBox();
            mnuEffects->popup(e->globalPosition().toPoint());
        }
    }));
    connect(tileGrid, &TileGridView::released, this, &frmTrackcard::tileGridReleased);
    // Escape is a window-wide shortcut, so it stays disabled except while the grid is open.
    // openTileGrid and closeTileGrid switch it, and otherwise Escape is left to the rest of the
    // window.
    m_gridEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_gridEscape->setEnabled(false);
    connect(m_gridEscape, &QShortcut::activated, this, [this] {
        // Escape drops any choice made in the grid: the saved tile comes back and the grid closes.
        m_tiles.restoreSaved();
        refreshTileBox();
        closeTileGrid();
    });

    for (int i = 0; i < 11; ++i)
        connect(WLcmdEffects[i], &QPushButton::clicked, this, [this, i] { WLcmdEffects_Click(i); });
    for (int i = 0; i < 3; ++i) {
        QLabel *label = lblDat[i];
        // During a drag only the label follows the slider; the effect waits for valueChanged.
        connect(sldRGB[i], &QSlider::sliderMoved, this,
                [label](int v) { label->setText(QString::number(v)); });
        // valueChanged sets the label too, because a keyboard or page step changes the value
        // without any sliderMoved.
        connect(sldRGB[i], &QSlider::valueChanged, this, [this, label](int v) {
            label->setText(QString::number(v));
            colorSliderChanged();
        });
    }
    // brightnessChanged sets lblDat[3] itself for the same reason.
    connect(sldBN, &QSlider::valueChanged, this, &frmTrackcard::brightnessChanged);
    connect(sldBN, &QSlider::sliderMoved, this,
            [this](int v) { lblDat[3]->setText(QString::number(v)); });
    // While the effects panel is open, focus that leaves the progress strip goes to Close.
    connect(pbProg, &ProgressStrip::focusLost, this, [this] {
        if (m_effectsPanelOpen)
            WLcmdEffects[0]->setFocus();
    });
}

void frmTrackcard::refreshTileBox()
{
    // Both pixmaps are rebuilt from m_tiles each time; every change to the tile state in this file
    // is followed by this call.
    picTDBlit->setPixmap(QPixmap::fromImage(m_tiles.picture()));
    Image1->setPixmap(QPixmap::fromImage(m_tiles.beforeEffects()));
}

// --- themes ----------------------------------------------------------------------------

void frmTrackcard::setAsDefaultTheme()
{
    m_theme->setAsDefaultTheme();
}

void frmTrackcard::applyTheme()
{
    m_theme->applyTheme();
}

void frmTrackcard::mnuApplyTheme_Click()
{
    m_theme->mnuApplyTheme_Click();
}

// --- the tile grid ---------------------------------------------------------------------

void frmTrackcard::openTileGrid()
{
    if (m_tileGridOpen)
        return; // a second click would take the grid's last tile as the saved one
    // With "Add background" off the grid does not open, and the current tile is only saved.
    if (!WLChkBI5->isChecked()) {
        m_tiles.saveCurrent();
        return;
    }
    // openGrid readies the tile state before the grid picture is shown.
    m_tiles.openGrid();
    refreshTileBox();
    tileGrid->setPicture(Tiles::gridPicture());
    picTilePics->show();
    // Raising puts the grid over the preview; the focus call needs the StrongFocus set in
    // buildTileControls.
    picTilePics->raise();
    picTilePics->setFocus();
    // This flag guards a second open and makes tileGridReleased ignore late releases.
    m_tileGridOpen = true;
    m_gridEscape->setEnabled(true);
}

void frmTrackcard::tileGridReleased(const QPoint &pixel, Qt::MouseButton button)
{
    if (!m_tileGridOpen)
        return;
    if (button == Qt::LeftButton) {
        // A left release picks the tile under the pixel, passing whether the effects panel is
        // open. The preview is redrawn before the grid closes.
        m_tiles.chooseInGrid(pixel, m_effectsPanelOpen);
        refreshTileBox();
        redrawPreview();
        closeTileGrid();
    } else if (button == Qt::RightButton) {
        m_tiles.restoreSaved();
        refreshTileBox();
    }
}

void frmTrackcard::closeTileGrid()
{
    // Hides the grid and disables Escape again, so the next Escape does not restore a tile.
    tileGrid->releasePicture();
    picTilePics->hide();
    m_tileGridOpen = false;
    m_gridEscape->setEnabled(false);
}

// --- the tile viewer and tile files ----------------------------------------------------

void frmTrackcard::mnuOpenTiles_Click()
{
    // The viewer gets the folder, the settings, the help, a query for whether the effects panel is
    // open, and a callback for each file chosen in it.
    TileViewerContext context{
        m_ctx.folder, m_ctx.settings, m_ctx.help, [this] { return m_effectsPanelOpen; },
        [this](const QString &path) {
            // Every choice except Ignored changes the tile, so the box is refreshed; only Stored
            // and StoreFailed also redraw the preview.
            const TileBench::ViewerChoice choice = m_tiles.chooseFile(path, m_effectsPanelOpen);
            if (choice != TileBench::ViewerChoice::Ignored)
                refreshTileBox();
            if (choice == TileBench::ViewerChoice::Stored ||
                choice == TileBench::ViewerChoice::StoreFailed)
                redrawPreview();
            return choice;
        }};
    frmITV viewer(context, this);
    viewer.setModal(true);
    // When m_tileViewerHook is set, the hook gets the built dialog instead of exec. The dialog is
    // destroyed when this method returns.
    if (m_tileViewerHook) {
        m_tileViewerHook(viewer);
        return;
    }
    viewer.exec();
}

void frmTrackcard::mnuSaveTile_Click()
{
    // The save dialog opens in the tile pictures folder, with the next free tile name found there
    // as the suggested name.
    const QString pictures = Tiles::picturesFolder(m_ctx.folder);
    CommonDialogs::FileRequest request;
    request.initDir = pictures;
    // The filter is given as description and pattern separated by "|".
    request.filter = QStringLiteral("Insert Tiles (*.itl)|*.itl|");
    request.fileName = Tiles::nextFreeTileName(Tiles::tileFileNames(pictures));
    request.flags = CommonDialogs::SaveFlags;
    const std::optional<QString> chosen = m_ctx.dialogs.saveFile(request);
    // An empty optional means the dialog was cancelled; nothing is written then.
    if (!chosen)
        return;
    const FileLayer::WriteResult written = m_tiles.saveAs(*chosen);
    // A failed write names the chosen path and the write error.
    if (!written.ok)
        m_ctx.prompter.tell(
            QStringLiteral("The tile could not be saved:\n%1\n%2").arg(*chosen, written.error),
            QStringLiteral("Save Tile"), Prompter::Icon::Exclamation);
}

// --- effects ---------------------------------------------------------------------------

void frmTrackcard::showEffectProgress(int filled, int scale)
{
    pbProg->setProgress(filled, scale);
}

void frmTrackcard::mnuEffect_Click(int index)
{
    // Indexes outside 1 to 8 name no effect and are ignored.
    if (index < 1 || index > 8)
        return;
    if (!WLChkBI5->isChecked()) { // as a click on "Add background"
        WLChkBI5->setChecked(true);
        picTDBlit->show();
        redrawPreview();
    }
    EffectEnvironment environment;
    environment.workFolder = m_ctx.folder.path();
    environment.random = programRandom();
    environment.progress = [this](int filled, int scale) { showEffectProgress(filled, scale); };
    // applyEffect reports through the progress callback, which fills pbProg; the strip is cleared
    // once the effect returns.
    m_tiles.applyEffect(TileEffect(index), environment);
    refreshTileBox();
    pbProg->clear();
    // While the effects panel is open the preview is not redrawn here; the panel's Apply redraws
    // it.
    if (!m_effectsPanelOpen)
        redrawPreview();
    // The project is not marked changed while a document is loading.
    if (!m_document.isLoading())
        m_document.setPRJ_CHANGE(true);
}

void frmTrackcard::openEffectsPanel()
{
    // m_effectsPanelOpen is read by grid choices, file choices and effects; the focus goes to
    // Apply.
    m_effectsPanelOpen = true;
    picBoxE->show();
    picBoxE->raise();
    WLcmdEffects[2]->setFocus();
}

void frmTrackcard::WLcmdEffects_Click(int index)
{
    switch (index) {
    case 0: // Close
        m_effectsPanelOpen = false;
        picBoxE->hide();
        // The focus returns to WLText1 only when the edit panel is not open.
        if (!editPanelOpen())
            WLText1->setFocus();
        break;
    case 1: // Revert
        m_tiles.revert();
        refreshTileBox();
        break;
    case 2: { // Apply
        // Apply writes the tile as the default tile file, so a failure names that file. The
        // preview is redrawn in both cases.
        const FileLayer::WriteResult written = m_tiles.apply();
        if (!written.ok)
            m_ctx.prompter.tell(
                QStringLiteral("The tile could not be saved as the default tile:\n%1\n%2")
                    .arg(Tiles::defaultTileFile(m_ctx.folder), written.error),
                QStringLiteral("Apply"), Prompter::Icon::Exclamation);
        redrawPreview();
        break;
    }
    default:
        // Buttons 3 to 10 run effects 1 to 8; for example button 5, "Dk", runs effect 3. The focus
        // then goes back to Apply.
        if (index >= 3 && index <= 10) {
            mnuEffect_Click(index - 2);
            WLcmdEffects[2]->setFocus();
        }
        break;
    }
}

void frmTrackcard::colorSliderChanged()
{
    // With "Revert" checked, the tile goes back to its state before effects, so the slider values
    // act on the original.
    const bool revertFirst = WLRBP->isChecked();
    if (revertFirst) {
        m_tiles.revert();
        refreshTileBox();
    }
    // Lets waiting paint events run, so the reverted tile shows before the effect starts. User
    // input is kept out, so no slider can move while the change is under way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // All three slider values are applied together, so a change to any one slider reapplies all
    // three.
    m_tiles.applyColorSliders(sldRGB[0]->value(), sldRGB[1]->value(), sldRGB[2]->value(), false,
                              [this](int filled, int scale) { showEffectProgress(filled, scale); });
    refreshTileBox();
    pbProg->clear();
}

void frmTrackcard::brightnessChanged(int value)
{
    // The label is set here because sliderMoved does not come for keyboard or page steps.
    lblDat[3]->setText(QString::number(value));
    if (WLRBP->isChecked()) {
        m_tiles.revert();
        refreshTileBox();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // As in colorSliderChanged, the value acts on the tile as it is now, or on the reverted one
    // when "Revert" is checked.
    m_tiles.applyBrightness(value, false,
                            [this](int filled, int scale) { showEffectProgress(filled, scale); });
    refreshTileBox();
    pbProg->clear();
}
