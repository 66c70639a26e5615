#pragma once

#include "CardRenderer.h"
#include "DocumentCommands.h"
#include "EditorDocument.h"
#include "ItemListRules.h"
#include "SuiteSettings.h"
#include "TileBench.h"
#include "Twips.h"

#include <QListWidget>
#include <QPrinter>
#include <QWidget>

#include <memory>

class CardPreview;
class MenuBarStrip;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QShortcut;
class QSlider;
class ProgressStrip;
class TileGridView;
class frmITV;
class QToolButton;
class HelpViewer;
class ThemeCommands;
class ThemeWindow;

// What the editor window works with; main() wires the real things, tests the fakes.
struct TrackcardContext
{
    InstallFolder folder;
    SuiteSettings &settings;
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds;
    HelpViewer &help;
};

// The item list: its horizontal scroll range is set by the window, in pixels.
class ItemListBox : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    void setHorizontalExtent(int pixels);
    int horizontalExtent() const { return m_extent; }

Q_SIGNALS:
    void rightPressed(const QPoint &globalPos);

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_extent = 0;
    bool m_inUpdateGeometries = false;
};

// The editor's main window ("Cardwright").
class frmTrackcard : public QWidget
{
    Q_OBJECT
public:
    explicit frmTrackcard(TrackcardContext context, QWidget *parent = nullptr);
    ~frmTrackcard() override;

    // Runs the start-up rules and loads the window; false when the window must close
    // again (main program missing, or another instance running), which it then does
    // by itself.
    bool startUp(bool anotherInstanceRunning);

    EditorDocument &document() { return m_document; }
    DocumentCommands &commands() { return *m_commands; }
    CardRenderer &card() { return *m_card; }
    // The printer the "Print" button prints on (set up by the printer dialog). Made on
    // first use: finding the printers is slow and the window's start does not need them.
    QPrinter &printer();
    // The background tile (picTDBlit's picture, always its 40 x 40 pixels).
    QImage tilePicture() const { return m_tiles.picture(); }
    void setTilePicture(const QImage &tile);
    // The tile box, the saved tile, the tile source marker and the tile before effects.
    TileBench &tiles() { return m_tiles; }
    bool tileGridOpen() const { return m_tileGridOpen; }
    bool effectsPanelOpen() const { return m_effectsPanelOpen; }
    // "Open Tiles" hands the tile viewer to this hook instead of running it modally (tests
    // drive the viewer from here).
    void setTileViewerHook(std::function<void(frmITV &)> hook)
    {
        m_tileViewerHook = std::move(hook);
    }

    bool PRJ_CHANGE() const { return m_document.PRJ_CHANGE(); }
    void setPRJ_CHANGE(bool changed) { m_document.setPRJ_CHANGE(changed); }
    // Redraws the preview when the item list is not empty.
    void cmdRefresh_Click();
    // Appends one item to the list (as the CD drive dialog does) and marks the document changed.
    void appendItem(const QString &item);
    // What the "..." button opens (the CD drive dialog); main() sets it.
    void setCdDialog(std::function<void(frmTrackcard &)> open) { m_openCdDialog = std::move(open); }
    // "Add tracks from files...": asks for playlists, cue sheets, audio files or a folder
    // (the chooser main() sets; empty when cancelled) and appends one item per track.
    void setTrackFilesDialog(std::function<QStringList(QWidget &)> choose)
    {
        m_chooseTrackFiles = std::move(choose);
    }
    void addTracksFromFiles();
    // Opens a track card file at start, as Open does once a file is chosen.
    bool openDocumentFile(const QString &path);

    // The pop-up help file of the controls: the editor's help file & "::/CWpops.txt".
    QString popupHelpFile() const { return m_popupHelpFile; }
    bool editPanelOpen() const;
    int previewRedraws() const { return m_previewRedraws; }
    // The font size entry that is checked, 0 when none is.
    int checkedFontSize() const;

    // The window is 9105 x 5715 twips at 15 twips per pixel.
    static constexpr int WidthTwips = 9105, HeightTwips = 5715, TwipsPerPixel = Twips::PerPixel;

    // Controls by their given names, for the window's own handlers and for tests.
    CardPreview *picScalPre = nullptr;
    QScrollBar *VScroll1 = nullptr;
    MenuBarStrip *pinMenuBar = nullptr;
    QLabel *lblMenu[5] = {};
    QLabel *lblDumDum[10] = {};
    QPushButton *WLColor = nullptr;
    QPushButton *WLcmdbackColor = nullptr;
    QCheckBox *WLChkBI5 = nullptr; // "Add background"
    QLabel *picTDBlit = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QListWidget *List2 = nullptr;
    ItemListBox *List1 = nullptr;
    QToolButton *cmdUp = nullptr;
    QToolButton *cmdRefresh = nullptr;
    QToolButton *cmdDown = nullptr;
    QPlainTextEdit *WLText1 = nullptr;
    QPushButton *WLcmdAdd = nullptr;
    QPushButton *cmdCDContent = nullptr;
    QPushButton *WLcmdPrint[5] = {};
    QFrame *picEditItem = nullptr;
    QPlainTextEdit *txtEditItem = nullptr;
    QPushButton *cmdEditItem[4] = {};
    QLabel *lblWhat = nullptr;
    QFrame *picBoxE = nullptr;
    QFrame *picTilePics = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuAddTracks = nullptr;
    QMenu *mnuSettings = nullptr;
    QMenu *mnuEffects = nullptr;
    QMenu *mnuFontAttrib = nullptr;
    QMenu *mnuFontSize = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuRemove = nullptr;
    QAction *mnuEditItem = nullptr;
    QAction *mnuMoveUp = nullptr;
    QAction *mnuMoveDown = nullptr;
    QAction *mnuRefreshList = nullptr;
    QAction *mnuSize[25] = {}; // index 5 to 24
    QAction *mnuBold = nullptr;
    QAction *mnuItalic = nullptr;
    QAction *mnuUnderline = nullptr;
    QAction *mnuShowMarker = nullptr;
    QAction *mnuShowSplit = nullptr;
    QAction *mnuSounds = nullptr;
    QAction *mnuSetTheme = nullptr;
    QAction *mnuApplyTheme = nullptr;
    QAction *mnuEffect[9] = {}; // index 1 to 8: "Lighten" ... "Blur"
    QAction *mnuMoreEffects = nullptr;
    QAction *mnuOpenTiles = nullptr;
    QAction *mnuSaveTile = nullptr;

    // The tile grid inside picTilePics, and the effects panel picBoxE.
    TileGridView *tileGrid = nullptr;
    QLabel *Image1 = nullptr;           // the tile before effects
    QLabel *lblDat[7] = {};             // slider values, the brightness ends, "Original"
    QSlider *sldRGB[3] = {};            // red, green, blue increase in percent
    QSlider *sldBN = nullptr;           // brightness
    QCheckBox *WLRBP = nullptr;         // "Revert"
    QPushButton *WLcmdEffects[11] = {}; // "Close", "Revert", "Apply", "Ln" ... "Bl"
    ProgressStrip *pbProg = nullptr;

    // Pop-up menus open below the menu bar at these x positions (pixels of the window).
    static constexpr int MenuY = 18;

Q_SIGNALS:
    // The window has closed (after the close check and the closing sound).
    void closed();

public Q_SLOTS:
    void WLcmdAdd_Click();
    void WLcmdPrint_Click(int index);
    void mnuEditItem_Click();
    void cmdEditItem_Click(int index);
    void cmdUp_Click();
    void cmdDown_Click();
    void removeSelectedItems();
    void chooseFontSize(int size);
    void toggleAttribute(QAction *entry);
    void WLColor_Click();
    void WLcmdbackColor_Click();
    void openMenu(int labelIndex);
    void openFileMenu(const QPoint &globalPos);

    // "Settings": "Set as default theme" and "Apply theme" (which marks the document
    // changed); applyTheme alone is what the start does.
    void setAsDefaultTheme();
    void mnuApplyTheme_Click();
    void applyTheme();
    // "Effects" entries 1 to 8, "More effects", "Open Tiles", "Save Tile".
    void mnuEffect_Click(int index);
    void openEffectsPanel();
    void mnuOpenTiles_Click();
    void mnuSaveTile_Click();
    // The effects panel's buttons: 0 "Close", 1 "Revert", 2 "Apply", 3 to 10 the effects.
    void WLcmdEffects_Click(int index);
    // The tile grid: opened by a left click on the tile box, a tile chosen by a left
    // click on it, the saved tile back on a right click; Escape closes it unchanged.
    void openTileGrid();
    void tileGridReleased(const QPoint &pixel, Qt::MouseButton button);
    void closeTileGrid();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildTileControls();
    void connectTileControls();
    void refreshTileBox();
    void showEffectProgress(int filled, int scale);
    void colorSliderChanged();
    void brightnessChanged(int value);
    void buildMenus();
    void fillFontList();
    void connectControls();

    // The document into the controls (open, new, theme) and back.
    void showDocument();
    void syncItemsToDocument(bool markChanged);
    // An edit made through the window's controls (marks the document changed unless loading).
    void editFields(const std::function<void(TableListDocument &)> &change);
    void markChanged();
    void redrawPreview();
    void applySampleFont();

    void List1_Click();
    void updateCommandsEnabled();
    std::vector<bool> selectedRows() const;
    void List2_Click();
    void Text1_Change();
    void updateFileMenuState();
    void setPanelButtonsTabStops(bool on);
    void openEditPanel();
    void closeEditPanel();
    void showHelpLine(int button);

    void moveCurrentItem(int step);
    // Hands the rules' scroll range to the list box when it changed.
    void showScrollRange();

    TrackcardContext m_ctx;
    TileBench m_tiles;
    ItemListRules m_list; // the items as the list shows them, the edit index, the scroll range
    std::optional<TextWidthTable> m_textWidth; // the window font's widths, made when first used
    EditorDocument m_document;
    DocumentCommands *m_commands = nullptr;
    CardRenderer *m_card = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_popupHelpFile;
    bool m_started = false;
    bool m_tileGridOpen = false;
    bool m_showingDocument = false;
    bool m_sizeCleared = false; // no size entry checked since the last open stopped at the size
    int m_previewRedraws = 0;
    bool m_firstShow = true;
    bool m_soundAfterFirstPaint = false; // the first show's sound waits for the first frame
    bool m_editPanelOpen = false;
    std::function<void(frmTrackcard &)> m_openCdDialog;
    std::function<QStringList(QWidget &)> m_chooseTrackFiles;
    std::function<void(frmITV &)> m_tileViewerHook;
    QShortcut *m_gridEscape = nullptr;
    bool m_effectsPanelOpen = false;
    bool m_changingList = false; // the program, not the user, changes the item list
    // The theme commands, and what they see of the window.
    friend class TrackcardThemeWindow;
    std::unique_ptr<ThemeWindow> m_themeWindow;
    std::unique_ptr<ThemeCommands> m_theme;
};
