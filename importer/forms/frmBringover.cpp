/*
 * Implements the importer's main window as the Qt front end of BringoverCore. It builds the
 * controls and menus, passes the user's actions to the core with a snapshot of the Import folder
 * list, and implements the BringoverView callbacks the core uses to show kinds, report lines,
 * progress and status texts. FileListBox lists one folder's files and asks for the pop-up menu on
 * a right click or the menu keys. ProgressBox draws a bar whose fill inverts the text under it,
 * and iconPicture draws the ten program icons. The window is busy while a core batch or an
 * integrity check runs: a close during a batch is deferred until the batch ends, and a close
 * during a check is refused.
 */
#include "frmBringover.h"

#include "CHelp.h"
#include "ImportFiles.h"
#include "ImporterStrings.h"
#include "SetTaskbarIcon.h"
#include "WindowStateSounds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
// Converts twips to pixels by integer division, so any remainder is dropped; with 15 twips per
// pixel, px(4425) is 295 and px(2010) is 134.
constexpr int px(int twips)
{
    return twips / frmBringover::TwipsPerPixel;
}

struct BusyPointer
{
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
};

// Sets the object name and the accessible name, then returns the same pointer, so a control can be
// created and named in one expression.
template <typename W> W *named(W *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// Where Label4 sits in Frame1 (twips from the frame's top) for the kinds.
constexpr int kLabel4TopCases = 1725, kLabel4TopZipped = 2010;
} // namespace

namespace Bringover {

// --- FileListBox -------------------------------------------------------------------

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent)
{
    // No context menu event reaches the list or its parent, so menuRequested is the list's only
    // way to open a menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Sorting stays off so the items keep the order in which Refresh adds them.
    setSortingEnabled(false);
}

// Rebuilds the list from scratch, so any selection is lost on each refresh.
void FileListBox::Refresh()
{
    clear();
    // The stored pattern goes through ImporterKinds::splitPatterns before the folder is listed.
    addItems(ImportFiles::regularFilesIn(m_folder, ImporterKinds::splitPatterns(m_pattern)));
}

QStringList FileListBox::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            names << item(i)->text();
    return names;
}

// The loop stops once a third selected item is found, so the result is 0, 1, 2 or 3, and 3 means
// more than two; for example, five selected items give 3.
int FileListBox::selectedCount() const
{
    int n = 0;
    for (int i = 0; i < count() && n <= 2; ++i) // counting stops above 2
        if (item(i)->isSelected())
            ++n;
    return n;
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    // The press is not passed to QListWidget, so a right click never changes the selection or the
    // current item.
    if (event->button() == Qt::RightButton) {
        // A right click keeps the selection; it only takes the focus.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu is asked for on release, at the cursor's global position, with fromKeyboard false.
    if (event->button() == Qt::RightButton) {
        event->accept();
        Q_EMIT menuRequested(event->globalPosition().toPoint(), false);
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 counts only with Shift alone, because the modifiers are compared for equality.
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        event->accept();
        // The menu is placed at the bottom-right of the current item's rectangle.
        QRect r = currentItem() ? visualItemRect(currentItem()) : QRect();
        // With no current item, or one scrolled out of view, a one-pixel strip along the
        // viewport's top is used, so the menu opens at the list's top-right corner.
        if (!r.isValid() || !viewport()->rect().intersects(r))
            r = QRect(viewport()->rect().topLeft(), QSize(viewport()->width(), 1));
        Q_EMIT menuRequested(viewport()->mapToGlobal(QPoint(r.right(), r.bottom())), true);
        return;
    }
    QListWidget::keyPressEvent(event);
}

// --- ProgressBox -------------------------------------------------------------------

void ProgressBox::ShowPercentProgress(int value)
{
    // The scale grows to the value so the percentage never passes 100; with scale 200, a value of
    // 250 sets the scale to 250 and shows 100.00%.
    if (value > m_scale)
        m_scale = value;
    m_value = value;
    m_percent = true;
    // Uses two decimals; 37 of 200 gives "18.50%".
    m_text = QString::number(100.0 * value / m_scale, 'f', 2) + QLatin1Char('%');
    // repaint paints at once, while showFraction and clear use update, which waits for the event
    // loop.
    repaint();
}

void ProgressBox::showText(const QString &text)
{
    m_percent = false;
    m_value = 0;
    m_text = text;
    repaint();
}

void ProgressBox::showFraction(qint64 done, qint64 total)
{
    constexpr int scale = 1000;
    m_scale = scale;
    // Scales done to 0..1000 and clamps it; 3 of 8 gives 375, and a total of zero or less gives an
    // empty bar.
    m_value = total > 0 ? int(std::clamp<qint64>(done * scale / total, 0, scale)) : 0;
    m_percent = true;
    m_text.clear();
    update();
}

void ProgressBox::clear()
{
    m_percent = false;
    m_value = 0;
    m_text.clear();
    update();
}

void ProgressBox::paintEvent(QPaintEvent *)
{
    // Paints into an off-screen RGB image first, so the XOR step works on a known white and black
    // raster before the result is copied to the widget.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, m_text);
    if (m_percent && m_value > 0) {
        // The filled part inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Computed in 64-bit to avoid overflow; a width of 342 at 500 of 1000 fills 171 pixels.
        const int w = static_cast<int>(static_cast<qint64>(width()) * m_value / m_scale);
        p.fillRect(QRect(0, 0, w, height()), Qt::white);
    }
    // The image painter ends before the image is drawn onto the widget.
    p.end();
    QPainter(this).drawImage(0, 0, image);
}

// --- IconLabel ---------------------------------------------------------------------

void IconLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Emits before the base handling so the receiver gets the button, the modifiers and the global
    // position of every release.
    Q_EMIT released(event->button(), event->modifiers(), event->globalPosition().toPoint());
    QLabel::mouseReleaseEvent(event);
}

// --- icons -------------------------------------------------------------------------

QImage iconPicture(int resourceId)
{
    // Ids outside 101..110 fall back to 101, so n is always 1..10 and indexes colors within
    // bounds.
    if (resourceId < 101 || resourceId > 110)
        resourceId = 101;
    const int n = resourceId - 100;
    static const QRgb colors[] = {0x1f5fbf, 0xc0392b, 0x27ae60, 0x8e44ad, 0xd68910,
                                  0x17a589, 0x34495e, 0xe84393, 0x7f8c8d, 0x2e86c1};
    const QColor color = QColor::fromRgb(colors[n - 1]);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A jewel case in the icon's colour, a disc in it, and n notches on its spine.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 4, 4);
    p.setPen(QPen(Qt::white, 1));
    // Draws n white notches 2.6 pixels apart; icon 110 gets ten notches, from y 3.5 to 26.9.
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(2.5, 3.5 + i * 2.6), QPointF(6.5, 3.5 + i * 2.6));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(232, 232, 232));
    // A light disc of radius 11, a hub in a lighter shade of the icon colour, and a white centre
    // hole.
    p.drawEllipse(QPointF(19, 16), 11, 11);
    p.setBrush(color.lighter(130));
    p.drawEllipse(QPointF(19, 16), 4.5, 4.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(19, 16), 1.5, 1.5);
    return image;
}

QIcon programIcon(int resourceId)
{
    return QIcon(QPixmap::fromImage(iconPicture(resourceId)));
}

} // namespace Bringover

using namespace Bringover;

// --- the window --------------------------------------------------------------------

frmBringover::frmBringover(BringoverCore &core, WindowContext context, QWidget *parent)
    : QWidget(parent), m_core(core), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmBringover"));
    setWindowTitle(ImporterKinds::mainCaption());
    setAccessibleName(ImporterKinds::mainCaption());
    // A fixed size, derived from the twips constants of the header.
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    buildControls();
    buildMenus();
    // A single-shot 700 ms timer that closes the window; runCommandLine starts it after a shelled
    // run.
    tmrUnLo = new QTimer(this);
    tmrUnLo->setObjectName(QStringLiteral("tmrUnLo"));
    tmrUnLo->setSingleShot(true);
    tmrUnLo->setInterval(700);
    connect(tmrUnLo, &QTimer::timeout, this, [this] {
        tmrUnLo->stop();
        close();
    });
    // Centres the window on the primary screen's available area; without a screen it stays where
    // it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Registers this window as the core's view so the core's callbacks reach it; the destructor
    // unregisters it so the core no longer calls the destroyed window.
    m_core.setView(this);
}

frmBringover::~frmBringover()
{
    m_core.setView(nullptr);
}

void frmBringover::buildControls()
{
    Frame1 = named(new QFrame(this), "Frame1", QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    // Frame1 is 198 pixels high; its width later changes between the wide layout and the named
    // layout.
    Frame1->setGeometry(4, 4, px(kFrameWideTwips), 198);

    Image1 = named(new IconLabel(Frame1), "Image1", QStringLiteral("Program icon"));
    Image1->setGeometry(8, 10, 32, 32);

    Label2 = named(new QLabel(Frame1), "Label2", QString());
    Label2->setWordWrap(true);
    QFont small = Label2->font();
    small.setPointSizeF(8); // the long help texts fit the narrow panel too
    Label2->setFont(small);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(48, 8, px(4425), 104);

    Label4 = named(new QLabel(QStringLiteral("Press F1 for more help."), Frame1), "Label4",
                   QStringLiteral("Press F1 for more help."));
    // Starts at the case-kind position; kindChosen moves it between the two tops.
    Label4->setGeometry(48, px(kLabel4TopCases), px(4425), 16);

    // picProg and ZProgBar share one place and start hidden; showZipProgress moves ZProgBar above
    // picProg when both are needed.
    picProg = named(new ProgressBox(Frame1), "picProg", QStringLiteral("Progress"));
    picProg->setGeometry(5, 148, px(5130), 18);
    picProg->hide();
    ZProgBar = named(new ProgressBox(Frame1), "ZProgBar", QStringLiteral("Zip progress"));
    ZProgBar->setGeometry(5, 148, px(5130), 18);
    ZProgBar->hide();

    auto *convert = new QPushButton(QStringLiteral("Convert"), Frame1);
    cmdConvertSingleAll[0] = named(convert, "cmdConvertSingleAll0", QStringLiteral("Convert"));
    QFont bold = convert->font();
    bold.setBold(true);
    convert->setFont(bold);
    convert->setGeometry(px(2340), 170, 90, 24);

    // The destination list (behind Frame1 unless named projects are shown).
    Label3 = named(new QLabel(QStringLiteral("Caseprojects folder"), this), "Label3",
                   QStringLiteral("Caseprojects folder"));
    Label3->setGeometry(206, 4, 148, 16);
    File2 = named(new FileListBox(this), "File2", QStringLiteral("Caseprojects folder"));
    File2->setGeometry(206, 20, 148, 182);
    // Display only: nothing can be selected, and a click also clears any selection (see the
    // itemClicked connection).
    File2->setSelectionMode(QAbstractItemView::NoSelection);
    // Frame1 covers the destination list unless named projects are shown.
    Frame1->setAutoFillBackground(true);
    // With its background filled and raised above File2, Frame1 hides the destination list
    // wherever the two overlap, so narrowing the frame reveals it.
    Frame1->raise();

    Label1 = named(new QLabel(QStringLiteral("Import folder"), this), "Label1",
                   QStringLiteral("Import folder"));
    Label1->setGeometry(362, 4, 143, 16);
    File1 = named(new FileListBox(this), "File1", QStringLiteral("Right click for menu"));
    File1->setToolTip(QStringLiteral("Right click for menu"));
    // Shift and Ctrl clicks select ranges and single items for the convert, rename and delete
    // actions.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setGeometry(362, 20, 143, 182);

    File3 = named(new FileListBox(this), "File3", QStringLiteral("Extracted files"));
    // Kept off-screen and hidden: File3 holds the path and pattern of files extracted from
    // archives and is never shown.
    File3->setGeometry(-2000, -2000, 100, 100);
    File3->hide();

    List1 = named(new QListWidget(this), "List1", QStringLiteral("List report"));
    List1->setGeometry(4, 206, px(WidthTwips) - 8, px(HeightTwips) - 210);
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setUniformItemSizes(true); // a long report must not slow every added line

    // The values of the project being handled (off-screen, read-only).
    for (int i = 0; i < 29; ++i) {
        txt[i] = new QLineEdit(this);
        txt[i]->setObjectName(QStringLiteral("txt%1").arg(i));
        txt[i]->setReadOnly(true);
        txt[i]->setGeometry(-3000, -3000, 10, 10);
        txt[i]->hide();
    }

    connect(convert, &QPushButton::clicked, this, &frmBringover::ConvertSelected);
    connect(File1, &FileListBox::menuRequested, this,
            [this](const QPoint &pos, bool fromKeyboard) { openFileMenu(pos, fromKeyboard); });
    connect(File2, &QListWidget::itemClicked, File2, [this] { File2->clearSelection(); });
    connect(Image1, &IconLabel::released, this, &frmBringover::Image1_Released);
}

void frmBringover::buildMenus()
{
    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuConvert = mnuFile->addAction(QStringLiteral("Convert"));
    mnuConvert->setObjectName(QStringLiteral("mnuConvert"));
    mnuFile->setDefaultAction(mnuConvert);
    mnuRename = mnuFile->addAction(QStringLiteral("Rename"));
    mnuRename->setObjectName(QStringLiteral("mnuRename"));
    mnuShowNamedP = mnuFile->addAction(QStringLiteral("Show named projects"));
    mnuShowNamedP->setObjectName(QStringLiteral("mnuShowNamedP"));

    // index is the slot in mnuCasOrTmp, and separators take slots too, so the indices 0 to 17
    // follow the menu's order.
    struct Entry
    {
        int index;
        const char *caption; // nullptr: separator
        bool checkable;
    };
    const Entry entries[] = {{0, nullptr, false},
                             {1, "Case Projects", true},
                             {2, "Template Projects", true},
                             {3, "Zipped Projects", true},
                             {4, nullptr, false},
                             {5, "Auto Convert && Save", true},
                             {6, nullptr, false},
                             {7, "Save list report", false},
                             {8, "Clear list report", false},
                             {9, nullptr, false},
                             {10, "Delete zipped on convert", true},
                             {11, nullptr, false},
                             {12, "Delete project", false},
                             {13, nullptr, false},
                             {14, "Run Integrity Checker", false},
                             {15, "___Set Integrity Options", false},
                             {16, nullptr, false},
                             {17, "sounds on/off", true}};
    for (const Entry &e : entries) {
        QAction *a = e.caption ? mnuFile->addAction(QString::fromLatin1(e.caption))
                               : mnuFile->addSeparator();
        a->setObjectName(QStringLiteral("mnuCasOrTmp%1").arg(e.index));
        a->setCheckable(e.checkable);
        mnuCasOrTmp[e.index] = a;
        // Only entries with a caption are connected; each lambda passes its own index to
        // mnuCasOrTmp_Click.
        if (e.caption)
            connect(a, &QAction::triggered, this, [this, i = e.index] { mnuCasOrTmp_Click(i); });
    }
    // Initial marks: Case Projects checked, Delete project disabled until updateFileMenu enables
    // it, sounds on. startUp then sets entries 5, 10 and 17 from the core.
    mnuCasOrTmp[1]->setChecked(true);
    mnuCasOrTmp[12]->setEnabled(false);
    mnuCasOrTmp[17]->setChecked(true);
    connect(mnuConvert, &QAction::triggered, this, &frmBringover::ConvertSelected);
    connect(mnuRename, &QAction::triggered, this, &frmBringover::RenameSelected);
    connect(mnuShowNamedP, &QAction::triggered, this, &frmBringover::mnuShowNamedP_Click);

    mnuFC = new QMenu(QStringLiteral("FC"), this);
    mnuFC->setObjectName(QStringLiteral("mnuFC"));
    // mnuCI uses indices 1 to 10, matching icons 101 to 110; slot 0 stays empty.
    for (int n = 1; n <= 10; ++n) {
        mnuCI[n] = mnuFC->addAction(programIcon(100 + n), QString::number(n));
        mnuCI[n]->setObjectName(QStringLiteral("mnuCI%1").arg(n));
        connect(mnuCI[n], &QAction::triggered, this, [this, n] { mnuCI_Click(n); });
    }
}

bool frmBringover::namedProjectsShown() const
{
    // The named layout is on when Frame1 is narrower than 4000 twips.
    return frameWidthTwips() < 4000;
}

bool frmBringover::startUp(bool anotherInstanceRunning)
{
    // Returns before anything is loaded, so the core is never started for a second instance.
    if (anotherInstanceRunning)
        return false;
    // Captions are loaded before the core's Form_Load, which then sets the check marks, the
    // folders and kind 0.
    ImporterStrings::LoadResCaptions(this);
    // The check marks, the folders and kind 0.
    m_core.Form_Load();
    mnuCasOrTmp[5]->setChecked(m_core.autoIPChecked);
    mnuCasOrTmp[10]->setChecked(m_core.autoIPDZChecked);
    mnuCasOrTmp[17]->setChecked(m_core.soundsOn());
    showIcon(m_core.iconChoice());
    setLabel2(m_core.KindText(136));
    m_ctx.helpFile.HelpSetHelp(0);
    // Set last, so changeEvent sounds and the core's Form_Unload in closeEvent happen only after a
    // full start-up.
    m_started = true;
    return true;
}

void frmBringover::Form_Load(const QString &commandLine)
{
    if (!startUp(false))
        return;
    show();
    // Lets the shown window paint before a shelled run, which may take long, begins.
    QCoreApplication::processEvents();
    runCommandLine(commandLine);
}

void frmBringover::runCommandLine(const QString &commandLine)
{
    ShelledRun shelled(m_core, m_ctx.integrity);
    // During an integrity check switch, m_checking stays true, so a close request is refused until
    // the run returns.
    m_checking = parseSwitch(commandLine) == BringoverSwitch::IntegrityCheck;
    const bool ran = shelled.run(commandLine);
    m_checking = false;
    // File3 points at the import folder after any run.
    File3->setPath(m_core.importFolder());
    if (ran)
        tmrUnLo->start();
    // Handles a close requested while the run was busy.
    closeIfAsked();
}

void frmBringover::showIcon(int n)
{
    // The icon number is kept for iconChoice, and the same icon serves the label, the window and
    // the taskbar.
    m_icon = n;
    const QIcon icon = programIcon(100 + n);
    Image1->setPixmap(icon.pixmap(32, 32));
    setWindowIcon(icon);
    SetTaskbarIcon(this);
}

void frmBringover::setLabel2(const QString &text)
{
    Label2->setText(text);
    Label2->setAccessibleName(text);
}

void frmBringover::kindApplied(const ImporterKinds::KindRow &row)
{
    setWindowTitle(ImporterKinds::windowCaption(row));
    File1->setPath(m_core.importFolder());
    File1->setPattern(row.importPattern);
    // For zipped projects File3 gets the extracted files' pattern and File2 is left as it was;
    // other kinds update File2 only when they name a destination folder.
    if (row.k == ImporterKinds::ZippedProjects) {
        File3->setPath(m_core.importFolder());
        File3->setPattern(row.extractedPattern);
        File3->Refresh();
    } else if (!row.destFolder.isEmpty()) {
        File2->setPath(m_core.env().folder.entry(row.destFolder));
        File2->setPattern(row.destPattern);
        File2->Refresh();
    }
    // File1 is refreshed last, after its path and pattern are both set.
    File1->Refresh();
}

void frmBringover::kindChosen(int kind)
{
    // Kinds 0 to 2 map to entries 1 to 3; kind 2, for example, checks entry 3 only.
    for (int i = 1; i <= 3; ++i)
        mnuCasOrTmp[i]->setChecked(i == kind + 1);
    // The zipped kind first leaves the named layout, because toggling from the named layout
    // restores the wide frame, then disables the toggle and returns early, so
    // refreshLabel2AfterMenu is not reached.
    if (kind == ImporterKinds::ZippedProjects) {
        if (namedProjectsShown())
            mnuShowNamedP_Click();
        mnuShowNamedP->setEnabled(false);
        setLabel2(m_core.KindText(536));
        Label4->move(Label4->x(), px(kLabel4TopZipped));
        return;
    }
    mnuShowNamedP->setEnabled(true);
    const QString heading = kind == ImporterKinds::CaseProjects
                                ? QStringLiteral("Caseprojects folder")
                                : QStringLiteral("Templates folder");
    Label3->setText(heading);
    Label3->setAccessibleName(heading);
    File2->setAccessibleName(heading);
    Label4->move(Label4->x(), px(kLabel4TopCases));
    // As after any menu choice: the help text of the kind (the integrity check and the
    // shelled runs choose their kinds this way too).
    refreshLabel2AfterMenu();
}

void frmBringover::refreshLists()
{
    File1->Refresh();
    File2->Refresh();
}

// A snapshot of every entry's text plus the indices of the selected ones, so the core does not
// read the widget while it works.
ListSelection frmBringover::selection() const
{
    ListSelection s;
    s.folder = File1->path();
    for (int i = 0; i < File1->count(); ++i) {
        s.entries << File1->item(i)->text();
        if (File1->item(i)->isSelected())
            s.selected << i;
    }
    return s;
}

void frmBringover::updateFileMenu()
{
    const FileMenuState s =
        fileMenuState(File1->count(), File1->selectedCount(), mnuCasOrTmp[3]->isChecked(),
                      File1->pattern(), List1->count());
    mnuConvert->setEnabled(s.convert);
    mnuRename->setEnabled(s.rename);
    mnuCasOrTmp[12]->setEnabled(s.deleteProject);
    mnuCasOrTmp[7]->setEnabled(s.saveReport);
    mnuCasOrTmp[8]->setEnabled(s.clearReport);
}

void frmBringover::openFileMenu(const QPoint &globalPos, bool fromKeyboard)
{
    // No menu while busy or while a batch or check keeps File1 disabled.
    if (busy() || !File1->isEnabled())
        return;
    updateFileMenu();
    // The menu's right edge at the point.
    m_lastMenuPos = QPoint(globalPos.x() - mnuFile->sizeHint().width(), globalPos.y());
    mnuFile->popup(m_lastMenuPos);
    // From the keyboard the default entry is highlighted, so Enter takes it.
    if (fromKeyboard && mnuConvert->isEnabled())
        mnuFile->setActiveAction(mnuConvert);
}

void frmBringover::Image1_Released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                   const QPoint &globalPos)
{
    // A left release shows the About box; only Shift with a right release opens the icon menu.
    if (button == Qt::LeftButton)
        showAbout();
    else if (button == Qt::RightButton && (modifiers & Qt::ShiftModifier))
        mnuFC->popup(globalPos);
}

void frmBringover::showAbout()
{
    m_core.env().prompter.tell(QStringLiteral("Trayline Project Importer\nVersion %1")
                                   .arg(QStringLiteral(BRINGOVER_VERSION)),
                               QStringLiteral("Bringover"), Prompter::Icon::Information);
}

void frmBringover::mnuCI_Click(int n)
{
    // The choice is saved in the core before it is shown.
    m_core.saveIconChoice(n);
    showIcon(n);
}

void frmBringover::applyNamedLayout(const NamedLayout &l)
{
    // Only widths and one x position change; heights and the other coordinates stay as they are.
    Frame1->resize(px(l.frameWidth), Frame1->height());
    picProg->resize(px(l.progWidth), picProg->height());
    ZProgBar->resize(px(l.progWidth), ZProgBar->height());
    Label2->resize(px(l.label2Width), Label2->height());
    Label4->resize(px(l.label2Width), Label4->height());
    cmdConvertSingleAll[0]->move(px(l.convertLeft), cmdConvertSingleAll[0]->y());
    mnuShowNamedP->setText(l.menuCaption);
    setLabel2(m_core.KindText(l.label2Id));
}

void frmBringover::mnuShowNamedP_Click()
{
    // When namedToggle gives no layout, nothing changes.
    if (const std::optional<NamedLayout> l = namedToggle(frameWidthTwips()))
        applyNamedLayout(*l);
}

void frmBringover::refreshLabel2AfterMenu()
{
    // An id of 0 leaves Label2's current text in place.
    if (const int id = label2IdAfterMenu(m_core.ProjectKind, frameWidthTwips()); id != 0)
        setLabel2(m_core.KindText(id));
}

void frmBringover::mnuCasOrTmp_Click(int index)
{
    switch (index) {
    case 1:
    case 2:
    case 3:
        // While busy, the kind is not changed; kindChosen resets the marks that the click has
        // already toggled.
        if (!busy())
            m_core.chooseKind(index - 1);
        else
            kindChosen(m_core.ProjectKind); // the check marks stay as they were
        break;
    case 5:
        m_core.autoIPChecked = mnuCasOrTmp[5]->isChecked();
        // Auto save follows the auto-convert check mark.
        m_core.AutoSave = m_core.autoIPChecked;
        break;
    case 7:
        m_core.SaveListReport();
        break;
    case 8:
        m_core.ClearListReport();
        break;
    case 10:
        m_core.autoIPDZChecked = mnuCasOrTmp[10]->isChecked();
        break;
    case 12:
        DeleteSelected();
        break;
    case 14:
        if (!busy()) {
            // m_checking brackets the check so any close during it is refused; a close deferred
            // earlier is handled afterwards.
            m_checking = true;
            m_ctx.integrity.RunIntegrityCheck(m_core, false);
            m_checking = false;
            closeIfAsked();
        }
        break;
    case 15:
        if (m_ctx.showIntegrityOptions)
            m_ctx.showIntegrityOptions();
        break;
    case 17:
        m_core.setSoundsOn(mnuCasOrTmp[17]->isChecked());
        break;
    default:
        break;
    }
    // Runs after every entry, the kind entries included.
    refreshLabel2AfterMenu();
}

void frmBringover::ConvertSelected()
{
    // Ignored while busy; the core receives a fresh selection snapshot.
    if (busy())
        return;
    m_core.ConvertSelected(selection());
}

void frmBringover::RenameSelected()
{
    if (busy())
        return;
    m_core.RenameSelected(selection());
}

void frmBringover::DeleteSelected()
{
    if (busy())
        return;
    m_core.DeleteSelected(selection());
}

void frmBringover::closeIfAsked()
{
    // Clears the flag before queuing the close; the zero-delay timer lets the current call return
    // first, so closeEvent then finds the window idle.
    if (m_closeAfterBatch && !busy()) {
        m_closeAfterBatch = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// --- what the core shows -----------------------------------------------------------

void frmBringover::reportChanged()
{
    // The values of the project just handled (off-screen text boxes).
    for (int i = 0; i < 29; ++i)
        txt[i]->setText(m_core.projectSettings[static_cast<size_t>(i)]);
    // Lines are only ever added or all cleared: add what the list lacks.
    const QStringList &lines = m_core.listReport();
    // Updates are off while lines are added, so the list is not repainted for each line.
    List1->setUpdatesEnabled(false);
    // More rows than report lines means the report was cleared: with 10 rows, 12 lines add the
    // last 2, and 3 lines clear the list and add all 3.
    if (List1->count() > lines.size())
        List1->clear();
    List1->addItems(lines.mid(List1->count()));
    List1->scrollToBottom();
    List1->setUpdatesEnabled(true);
}

void frmBringover::batchStarted()
{
    cmdConvertSingleAll[0]->setEnabled(false);
    File1->setEnabled(false);
    setBusy(true);
    // The bar's scale comes from the core before it is shown.
    picProg->setScaleWidth(m_core.progressScale());
    picProg->show();
}

void frmBringover::batchEnded()
{
    // Lists are reloaded because a batch may add, rename or delete files.
    refreshLists();
    // The integrity check keeps them disabled between its batches.
    cmdConvertSingleAll[0]->setEnabled(m_checkDepth == 0);
    File1->setEnabled(m_checkDepth == 0);
    picProg->hide();
    setBusy(false);
    closeIfAsked();
}

void frmBringover::showPercentProgress(int value, int scaleWidth, const QString &)
{
    picProg->show();
    picProg->setScaleWidth(scaleWidth);
    picProg->ShowPercentProgress(value);
}

void frmBringover::clearProgress()
{
    picProg->clear();
}

void frmBringover::setBusy(bool on)
{
    // m_pointerSet keeps at most one override cursor pushed, so repeated calls neither stack nor
    // over-restore.
    if (on && !m_pointerSet) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_pointerSet = true;
    } else if (!on && m_pointerSet) {
        QGuiApplication::restoreOverrideCursor();
        m_pointerSet = false;
    }
}

void frmBringover::setStatusTexts(const QString &label4, const QString &label2)
{
    picProg->show();
    // Both labels turn bold; integrityCheckRunning saves and restores their fonts around a check.
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label4->setFont(bold);
    Label4->setText(label4);
    Label4->setAccessibleName(label4);
    setLabel2(label2);
}

void frmBringover::setConvertButtonVisible(bool visible)
{
    cmdConvertSingleAll[0]->setVisible(visible);
}

void frmBringover::showProgressText(const QString &text)
{
    // Empty text just clears the bar.
    picProg->clear();
    if (!text.isEmpty()) {
        picProg->show();
        picProg->showText(text);
    }
}

void frmBringover::showZipProgress(bool shown)
{
    ZProgBar->clear();
    if (shown) {
        // Just above picProg, which shows the archive's name meanwhile.
        ZProgBar->move(picProg->x(), picProg->y() - ZProgBar->height() - 2);
        ZProgBar->show();
    } else {
        ZProgBar->hide();
    }
}

void frmBringover::zipProgress(qint64 done, qint64 total)
{
    ZProgBar->showFraction(done, total);
}

void frmBringover::integrityCheckRunning(bool running)
{
    if (running) {
        // Calls nest: only the first start saves the texts and fonts and disables the controls.
        if (m_checkDepth++ > 0)
            return;
        m_checking = true;
        m_savedLabel2 = Label2->text();
        m_savedLabel4 = Label4->text();
        m_savedLabel2Font = Label2->font();
        m_savedLabel4Font = Label4->font();
        cmdConvertSingleAll[0]->setEnabled(false);
        File1->setEnabled(false);
        return;
    }
    // A stop with no open start is ignored; only the last stop restores the labels and re-enables
    // the controls.
    if (m_checkDepth == 0 || --m_checkDepth > 0)
        return;
    m_checking = false;
    setLabel2(m_savedLabel2);
    Label2->setFont(m_savedLabel2Font);
    Label4->setText(m_savedLabel4);
    Label4->setFont(m_savedLabel4Font);
    Label4->setAccessibleName(m_savedLabel4);
    cmdConvertSingleAll[0]->setEnabled(true);
    File1->setEnabled(true);
}

// --- keys, sounds, close -----------------------------------------------------------

void frmBringover::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        const QString file = m_ctx.helpFile.f1File();
        // With no help file, F1 does nothing; F1 is never passed on.
        if (!file.isEmpty())
            CHelp(m_ctx.help).ShowHTMLHlp(winId(), file, QString(), 0, 0);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmBringover::changeEvent(QEvent *event)
{
    // The base handling runs first; window state sounds play only after start-up.
    QWidget::changeEvent(event);
    if (!m_started)
        return;
    PlayWindowStateSound(*this, *event, m_core.env().sounds);
}

void frmBringover::closeEvent(QCloseEvent *event)
{
    if (m_checking) {
        // The integrity check cannot be interrupted: the close is refused, not kept for
        // later.
        event->ignore();
        return;
    }
    if (busy()) {
        // The batch ends first; the window closes right after it.
        m_closeAfterBatch = true;
        event->ignore();
        return;
    }
    // m_started makes the core's Form_Unload run at most once, even if close is asked again.
    if (m_started) {
        m_started = false;
        m_core.Form_Unload(); // the check marks saved, the closing sound to its end
    }
    Image1->clear();
    // Accepted only when no check or batch runs; closed is emitted after the core has unloaded.
    event->accept();
    Q_EMIT closed();
}
