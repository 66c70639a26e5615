/*
 * The main editor window of a track card: it builds its controls at fixed pixel positions, keeps
 * the card's fields in m_document, and draws the half-size preview through a CardRenderer that
 * asks for a fresh CardLook snapshot each time it draws. A change made with a control goes into
 * the document through editFields, edit or replace with m_showingDocument set, so the
 * fieldsChanged → showDocument path does not write it back into the controls; redrawPreview then
 * has the renderer draw, and its previewDrawn signal hands the image to picScalPre. The item
 * strings live in m_list, which decides adds, moves, edits and removals; List1 mirrors them row by
 * row, and syncItemsToDocument copies them into the document. DocumentCommands opens, saves and
 * clears documents and reports back through signals that reset the list, the scroll range and the
 * edit panel. startUp must pass the start rules before m_started is set, and the sounds and the
 * close check run only after that.
 */
#include "frmTrackcard.h"

#include "ExportCommand.h"
#include "TrackSources.h"

#include "BusyPointer.h"
#include "CardPreview.h"
#include "Colors.h"
#include "EditorHelp.h"
#include "FontList.h"
#include "ItemListRules.h"
#include "MenuBarStrip.h"
#include "StartupRules.h"
#include "ThemeCommands.h"
#include "TileWidgets.h"
#include "Twips.h"
#include "WindowStateSounds.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QWhatsThis>
#include <QWindowStateChangeEvent>

#include <cmath>

namespace {
using Twips::px;

// The settings section that the Options menu's sounds switch is saved under.
const QString &kSection = SuiteSettings::CommonSection;

// Paints the button in the chosen colour with a style sheet and keeps the colour number on the
// button, because List2_Click reads the font colour back from WLColor rather than from the
// document.
void setButtonColor(QPushButton *button, int colorNumber)
{
    const QColor c = colorFromNumber(colorNumber);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid "
                                         "palette(dark); }")
                              .arg(c.name()));
    // Read back as "colorNumber" by List2_Click when it rebuilds the document's font fields.
    button->setProperty("colorNumber", colorNumber);
}

// The edit panel (picEditItem) draws its own raised border while it is open.
class EditPanelFrame : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // Draws a two-pixel raised bevel over the base frame: light and midlight lines along the top
    // and left edges, dark and shadow lines along the bottom and right. For a panel 400 pixels
    // wide, the shadow column is x = 399 and the dark one x = 398.
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        const int W = width(), H = height();
        const QPalette &pal = palette();
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(0, 0, W, 0);
        p.drawLine(0, 0, 0, H);
        p.setPen(pal.color(QPalette::Midlight));
        p.drawLine(1, 1, W, 1);
        p.drawLine(1, 1, 1, H);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(W - 2, 1, W - 2, H);
        p.drawLine(1, H - 2, W - 2, H - 2);
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(W - 1, 0, W - 1, H);
        p.drawLine(0, H - 1, W - 1, H - 1);
    }
};

// Help lines for the edit panel's buttons, shown in lblWhat by showHelpLine; a "Several" text is
// used when the Remove caption reads "Remove(*)".
const char *const kHelpUpdate = "Update the changes and put the edited item back in the list.";
const char *const kHelpUpdateSeveral = "You have multible items selected from the list this will "
                                       "only update the current item in the list.";
const char *const kHelpCancel = "Closes the edit textbox without making changes.";
const char *const kHelpClear = "Clears the item in the edit textbox.";
const char *const kHelpRemove = "Removes and deletes the item from the list.";
const char *const kHelpRemoveSeveral = "You have multible items selected from the list this will "
                                       "remove and delete all the items from the list.";
} // namespace

// --- ItemListBox -------------------------------------------------------------------

namespace {
// The size of an item from its number of lines and the list's scroll range, so that
// laying out thousands of items measures no text: as high as the style makes an item of
// that many lines, as wide as the widest item (so no item is cut short).
class ItemListDelegate : public QStyledItemDelegate
{
public:
    // Keeps the list so every size hint can take its width from the list's horizontal extent.
    explicit ItemListDelegate(ItemListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    // Counts the lines from the newline characters, so "A\nB" is two lines; no text is measured
    // here, only the cached line height and margin are used.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        // Measures again only for a new font or before the first measurement; the cache sits in
        // mutable members because sizeHint is const.
        if (option.font != m_font || m_lineHeight <= 0) {
            // The style's own hint of a one-line and a two-line item gives the margin and
            // the line height.
            m_font = option.font;
            QStyleOptionViewItem one = option;
            initStyleOption(&one, index);
            one.text = QStringLiteral("X");
            QStyleOptionViewItem two = one;
            two.text = QStringLiteral("X") + QChar(QChar::LineSeparator) + QStringLiteral("X");
            const QWidget *w = option.widget;
            const QStyle *style = w ? w->style() : QApplication::style();
            const int h1 =
                style->sizeFromContents(QStyle::CT_ItemViewItem, &one, QSize(), w).height();
            const int h2 =
                style->sizeFromContents(QStyle::CT_ItemViewItem, &two, QSize(), w).height();
            // Worked example: if a one-line item is 20 pixels high and a two-line one 35, the line
            // height is 15 and the margin 5, so a three-line item gets 5 + 3 × 15 = 50. The floor
            // of 1 keeps the line height positive, so the cache is not remeasured on every call.
            m_lineHeight = std::max(1, h2 - h1);
            m_margin = h1 - m_lineHeight;
        }
        // Every item gets the same width, the extent set by setHorizontalExtent, whatever its own
        // text.
        return {m_list->horizontalExtent(), m_margin + lines * m_lineHeight};
    }

private:
    ItemListBox *m_list;
    // The font that m_lineHeight and m_margin were measured with; a different option font triggers
    // a new measurement.
    mutable QFont m_font;
    mutable int m_lineHeight = 0;
    mutable int m_margin = 0;
};
} // namespace

// Stores the width that the window computed from the items. The items take their width from it, so
// the layout must run again, and the scroll bar range is set right away instead of at the next
// layout.
void ItemListBox::setHorizontalExtent(int pixels)
{
    m_extent = pixels;
    // The items are as wide as the range.
    scheduleDelayedItemsLayout();
    updateGeometries();
}

void ItemListBox::updateGeometries()
{
    // Showing or hiding a scroll bar lays the list out again from inside this call.
    if (m_inUpdateGeometries)
        return;
    // The rollback clears the flag when the function returns, on every path.
    const QScopedValueRollback guard(m_inUpdateGeometries, true);
    QListWidget::updateGeometries();
    // The list scrolls sideways over the range the window hands it.
    const int range = std::max(0, m_extent - viewport()->width());
    horizontalScrollBar()->setRange(0, range);
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// The base class handles the press first, so any selection it makes is in place before
// rightPressed reaches openFileMenu, which needs a current row.
void ItemListBox::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT rightPressed(event->globalPosition().toPoint());
}

// --- the window --------------------------------------------------------------------

frmTrackcard::frmTrackcard(TrackcardContext context, QWidget *parent)
    : QWidget(parent), m_ctx(context), m_tiles(context.folder), m_list([this](const QString &text) {
          // The item list measures text with a width helper that is created on first use and
          // created again whenever the window's font differs from the one it was built with.
          if (!m_textWidth || m_textWidth->font() != font())
              m_textWidth.emplace(font());
          return (*m_textWidth)(text);
      })
{
    // Builds the window at its fixed size, creates the document commands and the renderer, then
    // the controls, menus and connections, and shows the document's values.
    setObjectName(QStringLiteral("frmTrackcard"));
    setWindowTitle(QStringLiteral("Cardwright"));
    // The sizes are given in twips; px turns them into pixels.
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setMouseTracking(true);

    // The renderer's look function reads WLChkBI5, which exists only once buildControls has run,
    // so the renderer may draw only after the construction steps below.
    m_commands = new DocumentCommands(
        m_document, EditorEnvironment{m_ctx.folder, m_ctx.prompter, m_ctx.dialogs, m_ctx.sounds},
        this);
    m_card = new CardRenderer(
        {m_ctx.prompter, m_ctx.dialogs, m_ctx.sounds},
        [this] {
            // A new snapshot on every draw: the document's fields, whether a tiled background is
            // wanted, the current tile picture and whether a document is still loading.
            CardLook look;
            look.document = m_document.fields();
            look.addBackground = WLChkBI5->isChecked();
            look.tile = m_tiles.picture();
            look.loading = m_document.isLoading();
            return look;
        },
        this);
    // Order matters: connectControls links controls and menu actions that must already exist, and
    // showDocument sets the menu check marks and the scroll bars, so it comes last.
    buildControls();
    buildTileControls();
    buildMenus();
    connectControls();
    connectTileControls();
    showDocument();

    // Centres the window on the primary screen's usable area; without a screen the window stays
    // where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The focusChanged handler is connected to the application object, so it would otherwise keep
// firing while the child widgets it reads are being destroyed.
frmTrackcard::~frmTrackcard()
{
    // The focus rule must not run while the controls are being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

// Places every control at absolute pixel positions in two columns to the right of the preview.
void frmTrackcard::buildControls()
{
    // Left: the half-size card preview and its scroll bar.
    picScalPre = new CardPreview(this);
    picScalPre->setObjectName(QStringLiteral("picScalPre"));
    // The preview is 3450 × 6900 twips; VScroll1 scrolls it by moving it up by the bar's value, 0
    // to 80 pixels.
    picScalPre->setGeometry(0, 0, px(3450), px(6900));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(px(3450) + 1, 0, 16, height());
    VScroll1->setRange(0, 80);
    VScroll1->setSingleStep(15);
    VScroll1->setPageStep(5);

    // Right: the pseudo menu bar.
    pinMenuBar = new MenuBarStrip(this);
    pinMenuBar->setObjectName(QStringLiteral("pinMenuBar"));
    pinMenuBar->setGeometry(px(3660), 0, px(5385), px(285));
    // The five captions and their x positions in window pixels; addLabel expects positions
    // relative to the strip, which starts at px(3660). openMenu opens menus at the first four of
    // these x positions, and index 4, " ? ", enters What's This mode.
    const char *menuCaptions[] = {" Effects ", " Font Attrib. ", " Options ", " Theme ", " ? "};
    const int menuX[] = {247, 301, 374, 432, 490};
    for (int i = 0; i < 5; ++i) {
        lblMenu[i] =
            pinMenuBar->addLabel(QString::fromLatin1(menuCaptions[i]), menuX[i] - px(3660));
        lblMenu[i]->setObjectName(QStringLiteral("lblMenu%1").arg(i));
    }

    // Creates label number index, stores it in lblDumDum, and either fixes its width (w > 0) or
    // fits it to its text; mouse tracking lets the window see pointer moves over it.
    auto label = [this](int index, const QString &text, int x, int y, int w = -1) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("lblDumDum%1").arg(index));
        l->move(x, y);
        if (w > 0)
            l->resize(w, l->sizeHint().height());
        else
            l->adjustSize();
        l->setMouseTracking(true);
        lblDumDum[index] = l;
        return l;
    };
    // Column A holds the font, colour and spacing controls and the item list; column B holds the
    // font search box and the font list.
    const int colA = 250, colB = 430;
    label(2, QStringLiteral("Fontname:"), colA, 24);
    label(3, QStringLiteral("Arial"), colA + 62, 24, 110);
    label(5, QStringLiteral("Font Size"), colA, 40);
    label(4, QStringLiteral("8"), colA + 62, 40, 40);
    // The font sample; applySampleFont sets its font and text colour from the document.
    label(0, QStringLiteral("Font Sample"), colA, 58, 150);
    lblDumDum[0]->resize(150, 38);
    lblDumDum[0]->setAlignment(Qt::AlignCenter);
    lblDumDum[0]->setFrameShape(QFrame::StyledPanel);
    lblDumDum[0]->setFrameShadow(QFrame::Sunken);
    lblDumDum[0]->setFont(QFont(QStringLiteral("Arial"), 8));

    // Their colour comes from setButtonColor in showDocument; a click opens the colour dialog.
    WLColor = new QPushButton(this);
    WLColor->setObjectName(QStringLiteral("WLColor"));
    WLColor->setGeometry(colA, 102, px(1215) - 8, px(315));
    WLColor->setToolTip(QStringLiteral("Font colour"));
    WLcmdbackColor = new QPushButton(this);
    WLcmdbackColor->setObjectName(QStringLiteral("WLcmdbackColor"));
    WLcmdbackColor->setGeometry(colA + px(1215) - 4, 102, px(1215) - 8, px(315));
    WLcmdbackColor->setToolTip(QStringLiteral("Background colour"));

    // Its state is the addBackground value of each CardLook; clicking it also shows or hides the
    // tile box picTDBlit.
    WLChkBI5 = new QCheckBox(QStringLiteral("Add background"), this);
    WLChkBI5->setObjectName(QStringLiteral("WLChkBI5"));
    WLChkBI5->move(colA, 128);
    WLChkBI5->adjustSize();
    picTDBlit = new QLabel(this);
    picTDBlit->setObjectName(QStringLiteral("picTDBlit"));
    picTDBlit->setGeometry(colA + 130, 124, px(600), px(600));
    picTDBlit->setFrameShape(QFrame::Box);
    picTDBlit->setCursor(Qt::PointingHandCursor);
    picTDBlit->hide();

    label(6, QStringLiteral("left offset"), colA, 150);
    label(7, QStringLiteral("100"), colA + 120, 150, 50);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(colA, 166, 170, 16);
    // Tracking is off, so valueChanged comes only on release or setValue, while sliderMoved keeps
    // the value label up to date during a drag.
    HScroll1->setRange(100, 6700);
    HScroll1->setSingleStep(45);
    HScroll1->setPageStep(45);
    HScroll1->setValue(100);
    HScroll1->setTracking(false);

    label(9, QStringLiteral("vert. spacing"), colA, 186);
    label(8, QStringLiteral("0"), colA + 120, 186, 50);
    VScroll2 = new QScrollBar(Qt::Vertical, this);
    VScroll2->setObjectName(QStringLiteral("VScroll2"));
    VScroll2->setGeometry(colA + 156, 58, 16, 90);
    // Extra spacing below each item, 0 to 1000, also without tracking.
    VScroll2->setRange(0, 1000);
    VScroll2->setSingleStep(15);
    VScroll2->setPageStep(15);
    VScroll2->setTracking(false);

    label(1, QStringLiteral("Fonts"), colB, 24);
    QFont underlined = lblDumDum[1]->font();
    underlined.setUnderline(true);
    lblDumDum[1]->setFont(underlined);
    // Text1 is the font search box: typing selects the first font in List2 that starts with the
    // typed text.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(colB, 40, 170, 20);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(colB, 62, 170, 140);

    // The item list with its buttons and the entry box.
    List1 = new ItemListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Extended selection lets several items be removed at once; the delegate sizes items without
    // measuring their text.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setGeometry(colA, 206, 318, 108);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setItemDelegate(new ItemListDelegate(List1));
    // The three list tool buttons share the column at x = 574 and differ only in their y position
    // and arrow.
    auto toolButton = [this](QToolButton *&b, const char *name, Qt::ArrowType arrow, int y) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(574, y, 26, 34);
        if (arrow != Qt::NoArrow)
            b->setArrowType(arrow);
    };
    toolButton(cmdUp, "cmdUp", Qt::UpArrow, 206);
    toolButton(cmdRefresh, "cmdRefresh", Qt::NoArrow, 243);
    cmdRefresh->setText(QStringLiteral("\u21bb"));
    cmdRefresh->setToolTip(QStringLiteral("Refresh"));
    toolButton(cmdDown, "cmdDown", Qt::DownArrow, 280);

    WLText1 = new QPlainTextEdit(this);
    WLText1->setObjectName(QStringLiteral("WLText1"));
    WLText1->setGeometry(colA, 318, 250, 34);
    WLText1->setTabChangesFocus(true);
    WLcmdAdd = new QPushButton(QStringLiteral("Add"), this);
    WLcmdAdd->setObjectName(QStringLiteral("WLcmdAdd"));
    WLcmdAdd->setGeometry(colA + 254, 318, 56, 34);
    cmdCDContent = new QPushButton(QStringLiteral("..."), this);
    cmdCDContent->setObjectName(QStringLiteral("cmdCDContent"));
    cmdCDContent->setGeometry(colA + 314, 318, 36, 34);
    cmdCDContent->setToolTip(QStringLiteral("Read the tracks of an audio CD"));

    // WLcmdPrint holds the bottom buttons in this order: 0 Print, 1 Open, 2 Save-As, 3 New, 4
    // Edit. Edit starts disabled until updateCommandsEnabled finds a usable selection.
    const char *captions[] = {"Print", "Open", "Save-As", "New", "Edit"};
    for (int i = 0; i < 5; ++i) {
        WLcmdPrint[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        WLcmdPrint[i]->setObjectName(QStringLiteral("WLcmdPrint%1").arg(i));
        WLcmdPrint[i]->setGeometry(colA + i * 71, 356, 66, 22);
    }
    WLcmdPrint[4]->setEnabled(false);

    // The item edit panel slides over the right half of the window.
    picEditItem = new EditPanelFrame(this);
    picEditItem->setObjectName(QStringLiteral("picEditItem"));
    // The panel covers the window from x = 244 to the right edge and from y = 20 to the bottom,
    // the whole right-hand column.
    picEditItem->setGeometry(244, 20, width() - 244, height() - 20);
    picEditItem->setAutoFillBackground(true);
    txtEditItem = new QPlainTextEdit(picEditItem);
    txtEditItem->setObjectName(QStringLiteral("txtEditItem"));
    txtEditItem->setGeometry(10, 10, picEditItem->width() - 20, 240);
    txtEditItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEditItem->setTabChangesFocus(true);
    const char *panelCaptions[] = {"Update", "Cancel", "Clear", "Remove"};
    // Four buttons with three 6-pixel gaps across the panel's inner width. For example, a
    // 400-pixel panel gives (400 − 20 − 18) / 4 = 90, with buttons at x = 10, 106, 202 and 298.
    const int buttonWidth = (picEditItem->width() - 20 - 3 * 6) / 4;
    for (int i = 0; i < 4; ++i) {
        cmdEditItem[i] = new QPushButton(QString::fromLatin1(panelCaptions[i]), picEditItem);
        cmdEditItem[i]->setObjectName(QStringLiteral("cmdEditItem%1").arg(i));
        cmdEditItem[i]->setGeometry(10 + i * (buttonWidth + 6), 258, buttonWidth, 26);
        // With click focus only, Tab skips these buttons; setPanelButtonsTabStops switches them to
        // strong focus when the panel is opened with the Edit button or the File menu.
        cmdEditItem[i]->setFocusPolicy(Qt::ClickFocus);
        cmdEditItem[i]->setMouseTracking(true);
        // The filter shows each button's help line when the pointer enters or moves over it and
        // clears it on release or a key press.
        cmdEditItem[i]->installEventFilter(this);
    }
    lblWhat = new QLabel(picEditItem);
    lblWhat->setObjectName(QStringLiteral("lblWhat"));
    lblWhat->setGeometry(10, 290, picEditItem->width() - 20, 48);
    lblWhat->setAlignment(Qt::AlignCenter);
    lblWhat->setWordWrap(true);
    lblWhat->setMouseTracking(true);
    // lblWhat, the panel and the edit box's viewport are filtered so that pointer moves over them
    // clear the help line.
    lblWhat->installEventFilter(this);
    txtEditItem->viewport()->setMouseTracking(true);
    txtEditItem->viewport()->installEventFilter(this);
    picEditItem->setMouseTracking(true);
    picEditItem->installEventFilter(this);
    picEditItem->hide();

    // The effects panel and the tile grid are shown by their own commands.
    picBoxE = new QFrame(this);
    picBoxE->setObjectName(QStringLiteral("picBoxE"));
    picBoxE->hide();
    picTilePics = new QFrame(this);
    picTilePics->setObjectName(QStringLiteral("picTilePics"));
    // The tile grid area is px(5400) square at the window's top-left corner, over the preview,
    // until its command shows it.
    picTilePics->setGeometry(0, 0, px(5400), px(5400));
    picTilePics->hide();

    // Context help of the controls.
    picScalPre->setWhatsThis(QStringLiteral("The card as it will be printed, at half size. "
                                            "Right-click it for the theme menu."));
    List1->setWhatsThis(QStringLiteral("The items of the card. Double-click one to edit it; "
                                       "right-click for the File menu."));
    List2->setWhatsThis(QStringLiteral("The installed fonts. Click one to use it on the card."));
    Text1->setWhatsThis(QStringLiteral("Type the first letters of a font to find it."));
    WLText1->setWhatsThis(QStringLiteral("Type a new item here and press Add."));
    HScroll1->setWhatsThis(
        QStringLiteral("How far from the left edge of the card the items start."));
    VScroll2->setWhatsThis(QStringLiteral("Extra space below each item."));
    WLColor->setWhatsThis(QStringLiteral("The colour of the text."));
    WLcmdbackColor->setWhatsThis(QStringLiteral("The colour behind the text."));
    WLChkBI5->setWhatsThis(QStringLiteral("Print a tiled picture behind the items."));
    cmdCDContent->setWhatsThis(QStringLiteral("Add one item for each track of an audio CD."));
}

void frmTrackcard::buildMenus()
{
    mnuFile = new QMenu(QStringLiteral("File"), this);
    // The File menu opens on a right click in List1; Remove and Edit Item are enabled by
    // updateFileMenuState just before it pops up.
    mnuRemove = mnuFile->addAction(QStringLiteral("Remove"));
    mnuEditItem = mnuFile->addAction(QStringLiteral("Edit Item"));
    mnuEditItem->setEnabled(false);
    mnuFile->addSeparator();
    mnuMoveUp = mnuFile->addAction(QStringLiteral("Move item up"));
    mnuMoveDown = mnuFile->addAction(QStringLiteral("Move item down"));
    mnuFile->addSeparator();
    mnuRefreshList = mnuFile->addAction(QStringLiteral("Refresh list"));
    mnuFile->addSeparator();
    mnuAddTracks = mnuFile->addAction(QStringLiteral("Add tracks from files..."));

    // Opens from a right click on the preview and from menu bar label 3.
    mnuSettings = new QMenu(QStringLiteral("Settings"), this);
    mnuSettings->addSeparator();
    mnuSetTheme = mnuSettings->addAction(QStringLiteral("Set as default theme"));
    mnuApplyTheme = mnuSettings->addAction(QStringLiteral("Apply theme"));
    mnuSettings->addSeparator();

    mnuEffects = new QMenu(QStringLiteral("Effects"), this);
    mnuEffects->addSeparator();
    // These effect entries are only added here; no handler is connected to them in this function.
    for (const char *e :
         {"Lighten", "Sharpen", "Darken", "Invert", "Trilate", "Diffuse", "GrayScale", "Blur"})
        mnuEffects->addAction(QLatin1String(e));
    mnuEffects->addSeparator();
    mnuEffects->addAction(QStringLiteral("More effects"));
    mnuEffects->addSeparator();
    mnuEffects->addAction(QStringLiteral("Open Tiles"));
    mnuEffects->addAction(QStringLiteral("Save Tile"));

    mnuFontAttrib = new QMenu(QStringLiteral("Font Attrib."), this);
    mnuFontSize = mnuFontAttrib->addMenu(QStringLiteral("Font Size"));
    // mnuSize is indexed by point size, so entries 5 to 24 are used. Each entry checks its own
    // size through chooseFontSize, and size 8 starts checked to match the "8" label.
    for (int size = 5; size <= 24; ++size) {
        mnuSize[size] = mnuFontSize->addAction(QString::number(size));
        mnuSize[size]->setCheckable(true);
        connect(mnuSize[size], &QAction::triggered, this, [this, size] { chooseFontSize(size); });
    }
    mnuSize[8]->setChecked(true);
    mnuBold = mnuFontAttrib->addAction(QStringLiteral("Bold"));
    mnuItalic = mnuFontAttrib->addAction(QStringLiteral("Italic"));
    mnuUnderline = mnuFontAttrib->addAction(QStringLiteral("Underline"));
    // The lambda captures the action so toggleAttribute can tell which attribute it changes.
    for (QAction *a : {mnuBold, mnuItalic, mnuUnderline}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { toggleAttribute(a); });
    }

    mnuOptions = new QMenu(QStringLiteral("Options"), this);
    mnuShowMarker = mnuOptions->addAction(QStringLiteral("Show last item marker"));
    mnuShowSplit = mnuOptions->addAction(QStringLiteral("Show split line"));
    mnuOptions->addSeparator();
    mnuSounds = mnuOptions->addAction(QStringLiteral("Sounds on/off"));
    // All three options start checked; startUp then sets the sounds entry from the sound output's
    // actual state.
    for (QAction *a : {mnuShowMarker, mnuShowSplit, mnuSounds}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
}

void frmTrackcard::connectControls()
{
    // Any change to the document's fields refreshes the controls, except changes made with
    // m_showingDocument set.
    connect(&m_document, &EditorDocument::fieldsChanged, this, &frmTrackcard::showDocument);
    // The renderer signals a finished drawing; the preview takes the image and the y position of
    // the last-item marker.
    connect(m_card, &CardRenderer::previewDrawn, this, [this] {
        picScalPre->setImage(m_card->picScalPre());
        picScalPre->setMarkerY(m_card->Line1Pixel());
    });
    // Before the commands replace the items, an open edit panel is cancelled so its remembered
    // index cannot point at another item, and the entry box is emptied.
    connect(m_commands, &DocumentCommands::aboutToReplaceItems, this, [this] {
        if (editPanelOpen())
            cmdEditItem_Click(1); // Cancel
        WLText1->clear();
    });
    // A document whose font size was cleared while reading leaves no size checked; m_sizeCleared
    // stops showDocument from checking one again until the user picks a size.
    connect(m_commands, &DocumentCommands::documentOpened, this, [this](const Crdx::ReadResult &r) {
        if (r.fontSizeCleared()) {
            for (int size = 5; size <= 24; ++size)
                mnuSize[size]->setChecked(false);
            m_sizeCleared = true;
        }
        m_list.widenFor(m_document.fields().items);
        showScrollRange();
        if (r.complete) {
            // The font name goes into the search box as if typed, which selects the font
            // in the list; the document still counts as unchanged.
            Text1->setText(QString());
            Text1->setText(m_document.fields().fontName);
            m_document.setPRJ_CHANGE(false);
        }
        redrawPreview();
    });
    // A new empty document: the list's range goes back to its start and Edit is disabled because
    // no item is left.
    connect(m_commands, &DocumentCommands::documentCleared, this, [this] {
        m_list.resetRange();
        showScrollRange();
        WLcmdPrint[4]->setEnabled(false);
        redrawPreview();
    });

    for (int i = 0; i < 5; ++i)
        connect(WLcmdPrint[i], &QPushButton::clicked, this, [this, i] { WLcmdPrint_Click(i); });
    for (int i = 0; i < 4; ++i)
        connect(cmdEditItem[i], &QPushButton::clicked, this, [this, i] { cmdEditItem_Click(i); });
    connect(WLcmdAdd, &QPushButton::clicked, this, &frmTrackcard::WLcmdAdd_Click);
    // Without a CD dialog handler the button does nothing.
    connect(cmdCDContent, &QPushButton::clicked, this, [this] {
        if (m_openCdDialog)
            m_openCdDialog(*this);
    });
    connect(cmdUp, &QToolButton::clicked, this, &frmTrackcard::cmdUp_Click);
    connect(cmdDown, &QToolButton::clicked, this, &frmTrackcard::cmdDown_Click);
    connect(cmdRefresh, &QToolButton::clicked, this, &frmTrackcard::cmdRefresh_Click);
    connect(mnuRemove, &QAction::triggered, this, &frmTrackcard::removeSelectedItems);
    connect(mnuEditItem, &QAction::triggered, this, &frmTrackcard::mnuEditItem_Click);
    connect(mnuMoveUp, &QAction::triggered, this, &frmTrackcard::cmdUp_Click);
    connect(mnuMoveDown, &QAction::triggered, this, &frmTrackcard::cmdDown_Click);
    connect(mnuRefreshList, &QAction::triggered, this, &frmTrackcard::cmdRefresh_Click);
    connect(mnuAddTracks, &QAction::triggered, this, &frmTrackcard::addTracksFromFiles);
    // A right click of "..." adds tracks from files, also with an empty list.
    cmdCDContent->installEventFilter(this);

    // Both signals call List1_Click; it ignores them while m_changingList or m_showingDocument is
    // set, which covers the window's own changes to the list.
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmTrackcard::List1_Click);
    connect(List1, &QListWidget::currentRowChanged, this, &frmTrackcard::List1_Click);
    // A double click acts like the Edit button (index 4).
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { WLcmdPrint_Click(4); });
    connect(List1, &ItemListBox::rightPressed, this, &frmTrackcard::openFileMenu);
    connect(List2, &QListWidget::itemSelectionChanged, this, &frmTrackcard::List2_Click);
    connect(Text1, &QLineEdit::textChanged, this, &frmTrackcard::Text1_Change);

    connect(WLColor, &QPushButton::clicked, this, &frmTrackcard::WLColor_Click);
    connect(WLcmdbackColor, &QPushButton::clicked, this, &frmTrackcard::WLcmdbackColor_Click);
    connect(WLChkBI5, &QCheckBox::clicked, this, [this](bool checked) {
        picTDBlit->setVisible(checked);
        redrawPreview();
    });

    // The left offset and spacing bars: the value label follows the thumb; a value set
    // changes the document and redraws.
    auto valueBar = [this](QScrollBar *bar, QLabel *label, int TableListDocument::*field) {
        connect(bar, &QScrollBar::sliderMoved, this,
                [label](int v) { label->setText(QString::number(v)); });
        connect(bar, &QScrollBar::valueChanged, this, [this, label, field](int v) {
            label->setText(QString::number(v));
            if (m_showingDocument)
                return;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_document.edit([v, field](TableListDocument &d) { d.*field = v; });
            redrawPreview();
        });
    };
    valueBar(HScroll1, lblDumDum[7], &TableListDocument::leftOffset);
    valueBar(VScroll2, lblDumDum[8], &TableListDocument::verticalSpacing);
    // Moves the preview up by the bar's value; a value of 40 shows the preview from its 40th pixel
    // row.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { picScalPre->move(0, -v); });
    connect(VScroll1, &QScrollBar::sliderMoved, this, [this](int v) { picScalPre->move(0, -v); });

    connect(mnuShowMarker, &QAction::triggered, this, [this](bool on) {
        picScalPre->setMarkerVisible(on);
        redrawPreview();
    });
    connect(mnuShowSplit, &QAction::triggered, this, [this](bool on) {
        // Part of the document, but the option does not mark it changed.
        TableListDocument d = m_document.fields();
        d.showSplitLine = on;
        // replace stores the fields without the change mark that edit brings.
        m_document.replace(d);
        redrawPreview();
    });
    connect(mnuSounds, &QAction::triggered, this, [this](bool on) {
        // Saved as a yes/no value under ISLevtsnds in the common section.
        m_ctx.settings.saveTruth(kSection, QStringLiteral("ISLevtsnds"), on);
    });

    // F1 asks for help from whichever control of the window has the focus.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Window context makes F1 work whichever child control has the focus.
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        EditorHelp::show(m_ctx.settings, m_ctx.folder, m_ctx.help, winId(), EditorHelp::MainWindow);
    });

    // The strip reports the clicked label's index, 0 to 4, which openMenu maps to a menu or What's
    // This mode.
    connect(pinMenuBar, &MenuBarStrip::labelClicked, this, &frmTrackcard::openMenu);
    connect(picScalPre, &CardPreview::rightPressed, this,
            [this](const QPoint &pos) { mnuSettings->popup(pos); });

    // The focus rule: while the edit panel is open, the focus that leaves it for one of
    // these controls, or that one of them loses, goes back to its text box. Moving within
    // the panel is left alone: its buttons take the focus on a press and keep it until the
    // release clicks them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A hidden window reacts to no focus change.
        if (!isVisible())
            return;
        if (editPanelOpen()) {
            // The window's controls outside the panel; focus that leaves them or comes to them
            // while the panel is open is sent back to txtEditItem.
            const QWidget *guarded[] = {WLColor,       WLcmdbackColor, WLChkBI5,      Text1,
                                        List2,         List1,          WLText1,       WLcmdAdd,
                                        WLcmdPrint[0], WLcmdPrint[1],  WLcmdPrint[2], WLcmdPrint[3],
                                        WLcmdPrint[4], cmdCDContent,   HScroll1,      VScroll2,
                                        picTilePics};
            auto isGuarded = [&](const QWidget *w) {
                return std::find(std::begin(guarded), std::end(guarded), w) != std::end(guarded);
            };
            auto inPanel = [this](const QWidget *w) { return w && picEditItem->isAncestorOf(w); };
            // Another window (a menu, a dialog) taking the focus is left alone.
            if (now && now->window() == this && !inPanel(now) &&
                (inPanel(old) || isGuarded(old) || isGuarded(now)))
                QTimer::singleShot(0, txtEditItem, [this] { txtEditItem->setFocus(); });
        } else if (old && old == VScroll1) {
            QTimer::singleShot(0, WLText1, [this] { WLText1->setFocus(); });
        }
    });
}

void frmTrackcard::fillFontList()
{
    // Scalable families only, each once, sorted ignoring letter case.
    QStringList families;
    // Families that are not smoothly scalable or that are private to the system are skipped;
    // FontList::entries turns the rest into the list's entries.
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        families << family;
    }
    List2->addItems(FontList::entries(families));
}

// Returns false when the start rules refuse; the window then hides and closes itself 100 ms later,
// with m_started still false, so closeEvent skips the close check and the sound.
bool frmTrackcard::startUp(bool anotherInstanceRunning)
{
    if (!passStartupRules(m_ctx.folder, anotherInstanceRunning, m_ctx.prompter)) {
        hide();
        QTimer::singleShot(100, this, &QWidget::close);
        return false;
    }
    m_started = true;
    mnuSounds->setChecked(m_ctx.sounds.soundsOn());
    // Runs after m_started is set and before the document is filled.
    doAll_subfilesexit(m_ctx.folder);
    m_popupHelpFile = EditorHelp::popupFile(m_ctx.settings, m_ctx.folder);

    BusyPointer busy;
    // While the loading flag is set, the font list and the search box change the document without
    // marking it changed; applyTheme clears the flag again.
    m_document.setLoading(true);
    fillFontList();
    applyTheme(); // clears the loading flag
    showDocument();
    redrawPreview();
    return true;
}

// --- document and controls -----------------------------------------------------------

void frmTrackcard::showDocument()
{
    if (m_showingDocument)
        return;
    m_showingDocument = true;
    const TableListDocument &doc = m_document.fields();

    lblDumDum[3]->setText(doc.fontName);
    mnuBold->setChecked(doc.bold);
    mnuItalic->setChecked(doc.italic);
    mnuUnderline->setChecked(doc.underline);
    // A size outside the document's limits leaves the menu and the label as they are, as does a
    // document that cleared the size while no size is checked.
    if (doc.fontSize >= TableListDocument::MinFontSize &&
        doc.fontSize <= TableListDocument::MaxFontSize &&
        !(m_sizeCleared && checkedFontSize() == 0)) {
        for (int size = 5; size <= 24; ++size)
            mnuSize[size]->setChecked(size == doc.fontSize);
        lblDumDum[4]->setText(QString::number(doc.fontSize));
    }
    setButtonColor(WLColor, doc.fontColor);
    setButtonColor(WLcmdbackColor, doc.backgroundColor);
    // setValue emits valueChanged, but with m_showingDocument set the handler only updates the
    // value label.
    HScroll1->setValue(doc.leftOffset);
    lblDumDum[7]->setText(QString::number(doc.leftOffset));
    VScroll2->setValue(doc.verticalSpacing);
    lblDumDum[8]->setText(QString::number(doc.verticalSpacing));
    mnuShowSplit->setChecked(doc.showSplitLine);
    applySampleFont();

    // The list box is rebuilt only when the items differ, because this runs after every field
    // change. Its signals are blocked and painting is off while all items go in at once.
    if (m_list.items() != doc.items) {
        // All items in one step, the list box redrawn once.
        m_changingList = true;
        m_list.setItems(doc.items);
        List1->setUpdatesEnabled(false);
        const QSignalBlocker blocker(List1);
        List1->clear();
        List1->addItems(doc.items);
        List1->setUpdatesEnabled(true);
        m_changingList = false;
    }
    m_showingDocument = false;
}

// Builds the sample's font from the document's face, size, bold, italic and underline, and sets
// the text colour from the font colour number.
void frmTrackcard::applySampleFont()
{
    const TableListDocument &doc = m_document.fields();
    QFont f(doc.fontName);
    f.setPointSizeF(doc.fontSize);
    f.setBold(doc.bold);
    f.setItalic(doc.italic);
    f.setUnderline(doc.underline);
    lblDumDum[0]->setFont(f);
    QPalette pal = lblDumDum[0]->palette();
    pal.setColor(QPalette::WindowText, colorFromNumber(doc.fontColor));
    lblDumDum[0]->setPalette(pal);
}

// Copies m_list's items into the document. With mark the copy goes through edit, otherwise through
// replace, which leaves the change mark alone. The flag keeps showDocument from rebuilding List1,
// which already shows these items.
void frmTrackcard::syncItemsToDocument(bool mark)
{
    const QStringList &items = m_list.items();
    m_showingDocument = true;
    if (mark) {
        m_document.edit([&](TableListDocument &d) { d.items = items; });
    } else {
        TableListDocument d = m_document.fields();
        d.items = items;
        m_document.replace(d);
    }
    m_showingDocument = false;
}

void frmTrackcard::editFields(const std::function<void(TableListDocument &)> &change)
{
    // The controls already show the change: the document must not echo it back.
    m_showingDocument = true;
    m_document.edit(change);
    m_showingDocument = false;
}

// While a document loads, nothing counts as a change.
void frmTrackcard::markChanged()
{
    if (!m_document.isLoading())
        m_document.setPRJ_CHANGE(true);
}

// Returns the first checked size, or 0 when none is checked, as after a document whose size was
// cleared.
int frmTrackcard::checkedFontSize() const
{
    for (int size = 5; size <= 24; ++size)
        if (mnuSize[size]->isChecked())
            return size;
    return 0;
}

void frmTrackcard::redrawPreview()
{
    // Counts the redraws and has the renderer draw the preview; WLcmdPrint_Click calls the same
    // function with 1 and a printer to print.
    ++m_previewRedraws;
    m_card->jWalKList(0);
}

void frmTrackcard::setTilePicture(const QImage &tile)
{
    // The tile box shows the new picture right away.
    m_tiles.setPicture(tile);
    refreshTileBox();
}

void frmTrackcard::cmdRefresh_Click()
{
    // The list says whether a refresh needs a redraw; otherwise nothing is drawn.
    if (m_list.refreshRedraws())
        redrawPreview();
}

// --- appearance controls -------------------------------------------------------------

void frmTrackcard::Text1_Change()
{
    // Ignored while loading and for an empty box. Otherwise it selects the first font whose name
    // starts with the text in any letter case, so "ari" selects the first family beginning "Ari",
    // and the selection runs List2_Click.
    if (m_document.isLoading() || Text1->text().isEmpty())
        return;
    const QString typed = Text1->text();
    for (int i = 0; i < List2->count(); ++i) {
        if (List2->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            List2->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            List2->scrollToItem(List2->item(i));
            return;
        }
    }
}

void frmTrackcard::List2_Click()
{
    // Takes the selected face into the document together with the checked size and the font
    // button's colour.
    if (m_showingDocument || List2->count() == 0 || !List2->currentItem())
        return;
    const QString face = List2->currentItem()->text();
    lblDumDum[3]->setText(face);
    const int size = checkedFontSize();
    TableListDocument d = m_document.fields();
    d.fontName = face;
    // With no size checked the size becomes 25, one above the menu's largest entry of 24.
    d.fontSize = size == 0 ? 25 : size;
    d.fontColor = WLColor->property("colorNumber").toInt();
    m_showingDocument = true;
    // During loading or while a theme is applied, the change is stored without marking the
    // document changed; otherwise it goes through edit.
    if (m_document.isLoading() || m_theme->applying())
        m_document.replace(d);
    else
        m_document.edit([&](TableListDocument &doc) { doc = d; });
    m_showingDocument = false;
    applySampleFont();
    redrawPreview();
}

// Checks only the chosen size, ends the cleared-size state so showDocument checks sizes again, and
// stores the size. The focus returns to the edit box if the panel is open, because a menu took it.
void frmTrackcard::chooseFontSize(int size)
{
    for (int s = 5; s <= 24; ++s)
        mnuSize[s]->setChecked(s == size);
    m_sizeCleared = false;
    lblDumDum[4]->setText(QString::number(size));
    editFields([size](TableListDocument &d) { d.fontSize = size; });
    applySampleFont();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    redrawPreview();
    if (editPanelOpen())
        txtEditItem->setFocus();
}

// Bold, italic or underline follows the check state of the given menu entry; any entry other than
// Bold or Italic is taken as Underline.
void frmTrackcard::toggleAttribute(QAction *entry)
{
    const bool on = entry->isChecked();
    editFields([&](TableListDocument &d) {
        if (entry == mnuBold)
            d.bold = on;
        else if (entry == mnuItalic)
            d.italic = on;
        else
            d.underline = on;
    });
    applySampleFont();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    redrawPreview();
    if (editPanelOpen())
        txtEditItem->setFocus();
}

void frmTrackcard::WLColor_Click()
{
    // The dialog starts at the document's colour; an empty result, as on cancel, changes nothing.
    const auto chosen =
        m_ctx.dialogs.chooseColor(m_document.fields().fontColor, CommonDialogs::ColorFlags);
    if (!chosen)
        return;
    setButtonColor(WLColor, *chosen);
    editFields([&](TableListDocument &d) { d.fontColor = *chosen; });
    applySampleFont();
    redrawPreview();
}

void frmTrackcard::WLcmdbackColor_Click()
{
    const auto chosen =
        m_ctx.dialogs.chooseColor(m_document.fields().backgroundColor, CommonDialogs::ColorFlags);
    if (!chosen)
        return;
    setButtonColor(WLcmdbackColor, *chosen);
    editFields([&](TableListDocument &d) { d.backgroundColor = *chosen; });
    redrawPreview();
}

// Index 4 enters What's This mode; 0 to 3 pop up the matching menu below its label at MenuY; any
// other index is ignored.
void frmTrackcard::openMenu(int labelIndex)
{
    const int xs[] = {247, 301, 374, 432};
    QMenu *menus[] = {mnuEffects, mnuFontAttrib, mnuOptions, mnuSettings};
    if (labelIndex == 4) {
        QWhatsThis::enterWhatsThisMode();
        return;
    }
    if (labelIndex < 0 || labelIndex > 3)
        return;
    if (labelIndex == 0) { // " Effects ": Image1 receives the tile first
        // Before the Effects menu opens, the current tile is copied into its before-effects place
        // and the tile box is refreshed.
        m_tiles.copyToBeforeEffects();
        refreshTileBox();
    }
    menus[labelIndex]->popup(mapToGlobal(QPoint(xs[labelIndex], MenuY)));
}

// --- item list -----------------------------------------------------------------------

void frmTrackcard::List1_Click()
{
    // Ignores row changes that the window makes itself. For a user's click, m_list returns the
    // item when it is to be shown, and both boxes get it.
    if (m_showingDocument || m_changingList)
        return;
    if (const auto item = m_list.click(List1->currentRow())) {
        // The boxes show the lines of the item one below the other.
        WLText1->setPlainText(*item);
        txtEditItem->setPlainText(*item);
    }
    updateCommandsEnabled();
}

// Remove, Edit Item and Edit follow the count, the current row and whether anything is selected,
// as ItemListRules decides.
void frmTrackcard::updateCommandsEnabled()
{
    const bool enabled = ItemListRules::commandsEnabled(List1->count(), List1->currentRow(),
                                                        !List1->selectedItems().isEmpty());
    mnuRemove->setEnabled(enabled);
    mnuEditItem->setEnabled(enabled);
    WLcmdPrint[4]->setEnabled(enabled);
}

// One flag per row, so 4 rows with rows 1 and 3 selected give {false, true, false, true}.
std::vector<bool> frmTrackcard::selectedRows() const
{
    std::vector<bool> selected(std::size_t(List1->count()));
    for (int i = 0; i < List1->count(); ++i)
        selected[std::size_t(i)] = List1->item(i)->isSelected();
    return selected;
}

// Besides enabling the commands, may change the Remove caption to "Remove(*)" when several rows
// are selected; showHelpLine reads that caption to choose its texts.
void frmTrackcard::updateFileMenuState()
{
    const FileMenuState s = FileMenuState::of(List1->count(), List1->currentRow(), selectedRows());
    mnuRemove->setEnabled(s.enabled);
    mnuEditItem->setEnabled(s.enabled);
    WLcmdPrint[4]->setEnabled(s.enabled);
    if (s.updateCaption) {
        const QString caption = s.several ? QStringLiteral("Remove(*)") : QStringLiteral("Remove");
        mnuRemove->setText(caption);
        cmdEditItem[3]->setText(caption);
    }
}

// No menu opens for an empty list or when no row is current.
void frmTrackcard::openFileMenu(const QPoint &globalPos)
{
    if (List1->count() == 0 || List1->currentRow() < 0)
        return;
    setPanelButtonsTabStops(true);
    updateFileMenuState();
    mnuFile->popup(globalPos);
}

void frmTrackcard::setPanelButtonsTabStops(bool on)
{
    for (QPushButton *b : cmdEditItem)
        b->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

bool frmTrackcard::editPanelOpen() const
{
    return m_editPanelOpen;
}

// The flag is set before the focus moves, so the focus rule already sees the panel as open. m_list
// remembers the row being edited and may give its text for the edit box.
void frmTrackcard::openEditPanel()
{
    m_editPanelOpen = true;
    picEditItem->show();
    picEditItem->raise();
    picEditItem->update();
    if (const auto item = m_list.openEdit(List1->currentRow()))
        txtEditItem->setPlainText(*item);
    txtEditItem->setFocus();
}

// Also turns the panel buttons back to click focus and clears the help line.
void frmTrackcard::closeEditPanel()
{
    m_editPanelOpen = false;
    picEditItem->hide();
    setPanelButtonsTabStops(false);
    lblWhat->clear();
}

void frmTrackcard::mnuEditItem_Click()
{
    openEditPanel();
}

void frmTrackcard::cmdEditItem_Click(int index)
{
    switch (index) {
    case 0: // Update
        // An update that m_list accepts rewrites just that row from m_list's stored text, marks
        // the document changed and redraws; the panel closes either way.
        if (m_list.update(txtEditItem->toPlainText())) {
            List1->item(m_list.editIndex())->setText(m_list.items().at(m_list.editIndex()));
            syncItemsToDocument(true);
            redrawPreview();
        }
        closeEditPanel();
        break;
    case 1: // Cancel
        closeEditPanel();
        break;
    case 2: // Clear
        // Empties the edit box only; the panel stays open and the item is unchanged.
        txtEditItem->clear();
        break;
    case 3: // Remove
        // Removes every selected row, not just the one being edited, then closes the panel.
        removeSelectedItems();
        closeEditPanel();
        break;
    default:
        break;
    }
}

void frmTrackcard::showHelpLine(int button)
{
    // Takes the caption that updateFileMenuState set as the sign of a single or several selected
    // items.
    const bool single = cmdEditItem[3]->text() == QLatin1String("Remove");
    const char *texts[] = {single ? kHelpUpdate : kHelpUpdateSeveral, kHelpCancel, kHelpClear,
                           single ? kHelpRemove : kHelpRemoveSeveral};
    lblWhat->setText(QString::fromLatin1(texts[button]));
}

void frmTrackcard::WLcmdAdd_Click()
{
    // Ignored while the tile grid is open. m_list may change the text it stores, and the entry box
    // shows the stored form.
    if (m_tileGridOpen)
        return;
    const QString item = m_list.add(WLText1->toPlainText());
    WLText1->setPlainText(item);
    List1->addItem(item);
    showScrollRange();
    syncItemsToDocument(true);
    redrawPreview();
    markChanged();
}

void frmTrackcard::addTracksFromFiles()
{
    // Does nothing while the tile grid is open, without a file chooser, or while the CD button is
    // disabled.
    if (m_tileGridOpen || !m_chooseTrackFiles || !cmdCDContent->isEnabled())
        return;
    const QStringList sources = m_chooseTrackFiles(*this);
    if (sources.isEmpty())
        return;
    TrackSources::Collected tracks;
    {
        // The busy pointer lasts only for collecting and adding, so it is gone before the message
        // box opens.
        BusyPointer busy;
        tracks = TrackSources::collect(sources, cdItemLayout(m_ctx.settings));
        if (!tracks.items.isEmpty()) {
            // One go: the document shares the list, so item by item would copy it each time.
            m_list.appendAll(tracks.items);
            List1->addItems(tracks.items);
            showScrollRange();
            syncItemsToDocument(true);
            m_document.setPRJ_CHANGE(true);
            cmdRefresh_Click();
        }
    }
    const QString message = tracks.message();
    // The message appears only when there is one: with an information icon when there were no
    // problems, with an exclamation icon when there were.
    if (!message.isEmpty())
        m_ctx.prompter.ask(
            {message, QStringLiteral("Add tracks from files"), Prompter::Buttons::Ok,
             tracks.problems.isEmpty() ? Prompter::Icon::Information : Prompter::Icon::Exclamation,
             0, false});
}

bool frmTrackcard::openDocumentFile(const QString &path)
{
    return m_commands->openFile(path);
}

// Adds one item and marks the document changed without redrawing the preview.
void frmTrackcard::appendItem(const QString &item)
{
    m_list.append(item);
    List1->addItem(item);
    showScrollRange();
    syncItemsToDocument(true);
    m_document.setPRJ_CHANGE(true);
}

void frmTrackcard::removeSelectedItems()
{
    // m_list decides which rows go and lists them in removed; List1 loses the same rows while
    // m_changingList keeps List1_Click quiet.
    const ItemListRules::Removal removal = m_list.removeSelected(selectedRows());
    if (!removal.listWasEmpty) {
        m_changingList = true;
        for (const int row : removal.removed)
            delete List1->takeItem(row);
        m_changingList = false;
        showScrollRange();
        syncItemsToDocument(false);
        redrawPreview();
    }
    // Runs even for an empty list, so the menu state and captions are brought up to date either
    // way.
    markChanged();
    updateFileMenuState();
}

void frmTrackcard::cmdUp_Click()
{
    moveCurrentItem(-1);
}

void frmTrackcard::cmdDown_Click()
{
    moveCurrentItem(+1);
}

void frmTrackcard::moveCurrentItem(int step)
{
    const int current = List1->currentRow();
    // m_list returns the new row, or nothing when the item cannot move that way, in which case
    // nothing changes.
    const auto target = m_list.move(current, step);
    if (!target)
        return;
    m_changingList = true;
    QListWidgetItem *item = List1->takeItem(current);
    List1->insertItem(*target, item);
    // Select adds the moved row to the selection without clearing other selected rows.
    List1->setCurrentRow(*target, QItemSelectionModel::Select);
    m_changingList = false;
    // Selecting the moved item is no click: the entry box keeps what the user typed and
    // the edit panel its remembered index.
    updateCommandsEnabled();
    syncItemsToDocument(false);
    m_document.setPRJ_CHANGE(true); // the preview keeps the old order until a redraw
}

void frmTrackcard::showScrollRange()
{
    // The extent is set only when it differs, since each setting lays the list out again.
    if (List1->horizontalExtent() != m_list.scrollRange())
        List1->setHorizontalExtent(m_list.scrollRange());
}

// --- buttons, keys, window -----------------------------------------------------------

QPrinter &frmTrackcard::printer()
{
    // Created on first print and kept, so settings from the printer dialog hold for later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void frmTrackcard::WLcmdPrint_Click(int index)
{
    // Ignored while the tile grid is open. The busy pointer covers Open, Save-As and New, and Edit
    // opens the panel with tab stops on its buttons.
    if (m_tileGridOpen)
        return;
    if (index == 0) {
        // The printer set-up dialog comes first, without the busy pointer.
        m_card->jWalKList(1, &printer());
        return;
    }
    BusyPointer busy;
    switch (index) {
    case 1:
        m_commands->OpenDocument();
        break;
    case 2:
        m_commands->SaveDocument(m_document.DocumentPath());
        break;
    case 3:
        m_commands->NewDocument();
        break;
    case 4: // Edit
        updateFileMenuState();
        setPanelButtonsTabStops(true);
        openEditPanel();
        break;
    default:
        break;
    }
}

bool frmTrackcard::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release that ends inside the button counts; it is consumed and
    // addTracksFromFiles runs after the event is done.
    if (watched == cmdCDContent && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton &&
        cmdCDContent->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        QTimer::singleShot(0, this, &frmTrackcard::addTracksFromFiles);
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != cmdEditItem[i])
            continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            showHelpLine(i);
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)
            lblWhat->clear();
        else if (i == 3 && event->type() == QEvent::FocusOut && editPanelOpen() &&
                 static_cast<QFocusEvent *>(event)->reason() == Qt::BacktabFocusReason)
            // The focus that leaves "Remove" for another panel button by the keyboard goes
            // back to the edit box (a mouse press on a button keeps it for the click).
            QTimer::singleShot(0, txtEditItem, [this] { txtEditItem->setFocus(); });
        // Panel button events always go on to the button, so the filter never blocks a click.
        return false;
    }
    // Pointer moves over the panel outside its buttons clear the help line.
    if ((watched == lblWhat || watched == picEditItem || watched == txtEditItem->viewport()) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        lblWhat->clear();
    return QWidget::eventFilter(watched, event);
}

void frmTrackcard::mouseMoveEvent(QMouseEvent *event)
{
    // The pointer over the window itself removes the highlight frame from the menu strip.
    pinMenuBar->hideFrame();
    QWidget::mouseMoveEvent(event);
}

void frmTrackcard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing after a successful start plays the start sound, and only after the
    // first paint.
    if (m_firstShow && m_started) {
        m_firstShow = false;
        // Played once the window is on screen: the sound output can take long to open.
        m_soundAfterFirstPaint = true;
    }
}

void frmTrackcard::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_soundAfterFirstPaint) {
        m_soundAfterFirstPaint = false;
        // The zero timer lets the first paint reach the screen before the sound starts.
        QTimer::singleShot(0, this, [this] {
            m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\resup.wav"), false);
        });
    }
}

void frmTrackcard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Window state sounds play only after a successful start.
    if (!m_started)
        return;
    PlayWindowStateSound(*this, *event, m_ctx.sounds);
}

void frmTrackcard::closeEvent(QCloseEvent *event)
{
    // closeCheck may refuse, for example to keep unsaved changes, and the close is then ignored; a
    // window that never started closes without the check.
    if (m_started && !m_commands->closeCheck(event->spontaneous())) {
        event->ignore();
        return;
    }
    if (m_started)
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
    // Empties the lists, the preview, the tile grid and the tile box before the window reports
    // that it is closed.
    List1->clear();
    m_list.setItems({});
    List2->clear();
    picScalPre->clear();
    tileGrid->releasePicture();
    picTDBlit->clear();
    event->accept();
    Q_EMIT closed();
}
