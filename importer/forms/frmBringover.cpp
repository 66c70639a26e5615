#include "frmBringover.h"

#include "CHelp.h"
#include "CommonDialogs.h"
#include "Cp1252.h"
#include "EventSounds.h"
#include "FileLayer.h"
#include "Prompter.h"
#include "SetTaskbarIcon.h"
#include "SuiteSettings.h"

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
constexpr int px(int twips)
{
    return twips / frmBringover::TwipsPerPixel;
}

const QString kSection = QStringLiteral("CColors");

struct BusyPointer
{
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
};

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
    setContextMenuPolicy(Qt::PreventContextMenu);
    setSortingEnabled(false);
}

void FileListBox::Refresh()
{
    clear();
    addItems(listFiles(m_folder, m_pattern));
}

QStringList FileListBox::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            names << item(i)->text();
    return names;
}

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
    if (event->button() == Qt::RightButton) {
        event->accept();
        Q_EMIT menuRequested(event->globalPosition().toPoint(), false);
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        event->accept();
        QRect r = currentItem() ? visualItemRect(currentItem()) : QRect();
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
    if (value > m_scale)
        m_scale = value;
    m_value = value;
    m_percent = true;
    m_text = QString::number(100.0 * value / m_scale, 'f', 2) + QLatin1Char('%');
    repaint();
}

void ProgressBox::showText(const QString &text)
{
    m_percent = false;
    m_value = 0;
    m_text = text;
    repaint();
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
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, m_text);
    if (m_percent && m_value > 0) {
        // The filled part inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const int w = static_cast<int>(static_cast<qint64>(width()) * m_value / m_scale);
        p.fillRect(QRect(0, 0, w, height()), Qt::white);
    }
    p.end();
    QPainter(this).drawImage(0, 0, image);
}

// --- IconLabel ---------------------------------------------------------------------

void IconLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT released(event->button(), event->modifiers(), event->globalPosition().toPoint());
    QLabel::mouseReleaseEvent(event);
}

// --- icons -------------------------------------------------------------------------

QImage iconPicture(int resourceId)
{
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
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(2.5, 3.5 + i * 2.6), QPointF(6.5, 3.5 + i * 2.6));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(232, 232, 232));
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

frmBringover::frmBringover(WindowContext context, QWidget *parent)
    : QWidget(parent), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmBringover"));
    setWindowTitle(QLatin1String(kMainCaption));
    setAccessibleName(QLatin1String(kMainCaption));
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    buildControls();
    buildMenus();
    tmrUnLo = new QTimer(this);
    tmrUnLo->setObjectName(QStringLiteral("tmrUnLo"));
    tmrUnLo->setSingleShot(true);
    tmrUnLo->setInterval(700);
    connect(tmrUnLo, &QTimer::timeout, this, [this] {
        tmrUnLo->stop();
        close();
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmBringover::~frmBringover() = default;

void frmBringover::buildControls()
{
    Frame1 = named(new QFrame(this), "Frame1", QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(4, 4, px(kFrameWideTwips), 198);

    Image1 = named(new IconLabel(Frame1), "Image1", QStringLiteral("Program icon"));
    Image1->setGeometry(8, 10, 32, 32);

    Label2 = named(new QLabel(Frame1), "Label2", QString());
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(48, 8, px(4425), 104);

    Label4 = named(new QLabel(QStringLiteral("Press F1 for more help."), Frame1), "Label4",
                   QStringLiteral("Press F1 for more help."));
    Label4->setGeometry(48, px(kLabel4TopCases), px(4425), 16);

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
    File2->setSelectionMode(QAbstractItemView::NoSelection);
    File2->lower();

    Label1 = named(new QLabel(QStringLiteral("Import folder"), this), "Label1",
                   QStringLiteral("Import folder"));
    Label1->setGeometry(362, 4, 143, 16);
    File1 = named(new FileListBox(this), "File1", QStringLiteral("Right click for menu"));
    File1->setToolTip(QStringLiteral("Right click for menu"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setGeometry(362, 20, 143, 182);

    File3 = named(new FileListBox(this), "File3", QStringLiteral("Extracted files"));
    File3->setGeometry(-2000, -2000, 100, 100);
    File3->hide();

    List1 = named(new QListWidget(this), "List1", QStringLiteral("List report"));
    List1->setGeometry(4, 206, px(WidthTwips) - 8, px(HeightTwips) - 210);
    List1->setSelectionMode(QAbstractItemView::NoSelection);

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
        if (e.caption)
            connect(a, &QAction::triggered, this, [this, i = e.index] { mnuCasOrTmp_Click(i); });
    }
    mnuCasOrTmp[1]->setChecked(true);
    mnuCasOrTmp[12]->setEnabled(false);
    mnuCasOrTmp[17]->setChecked(true);
    connect(mnuConvert, &QAction::triggered, this, &frmBringover::ConvertSelected);
    connect(mnuRename, &QAction::triggered, this, &frmBringover::RenameSelected);
    connect(mnuShowNamedP, &QAction::triggered, this, &frmBringover::mnuShowNamedP_Click);

    mnuFC = new QMenu(QStringLiteral("FC"), this);
    mnuFC->setObjectName(QStringLiteral("mnuFC"));
    for (int n = 1; n <= 10; ++n) {
        mnuCI[n] = mnuFC->addAction(programIcon(100 + n), QString::number(n));
        mnuCI[n]->setObjectName(QStringLiteral("mnuCI%1").arg(n));
        connect(mnuCI[n], &QAction::triggered, this, [this, n] { mnuCI_Click(n); });
    }
}

QString frmBringover::KindText(int id) const
{
    return Bringover::KindText(id, m_projectKind, m_ctx.resText);
}

bool frmBringover::namedProjectsShown() const
{
    return frameWidthTwips() < 4000;
}

void frmBringover::createSubfolders()
{
    for (const char *name : {"Export", "Import", "CaseProjects", "Templates"}) {
        const QString path = m_ctx.folder.entry(QLatin1String(name));
        if (!FileOrFolderExists(path))
            QDir().mkdir(path);
    }
}

bool frmBringover::startUp(bool anotherInstanceRunning)
{
    if (anotherInstanceRunning)
        return false;
    // TODO(lead): LoadResCaptions(frmBringover) once the core's caption loader lands; the
    // window's captions are its texts already.
    mnuCasOrTmp[5]->setChecked(m_ctx.settings.readTruth(kSection, QStringLiteral("autoIP"), false));
    mnuCasOrTmp[10]->setChecked(
        m_ctx.settings.readTruth(kSection, QStringLiteral("autoIPDZ"), false));
    mnuCasOrTmp[17]->setChecked(
        m_ctx.settings.readTruth(kSection, QStringLiteral("IPTevtsnds"), true));
    m_autoSave = mnuCasOrTmp[5]->isChecked();

    showIcon(Bringover::iconChoice(
        m_ctx.settings.GetSuiteSetting(kSection, QStringLiteral("zII"), QStringLiteral("1"))));

    Label2->setText(KindText(136));
    Label2->setAccessibleName(Label2->text());
    m_ctx.helpFile.HelpSetHelp(0);
    createSubfolders();
    SetKind(m_projectKind);
    m_started = true;
    return true;
}

void frmBringover::showIcon(int n)
{
    m_icon = n;
    const QIcon icon = programIcon(100 + n);
    Image1->setPixmap(icon.pixmap(32, 32));
    setWindowIcon(icon);
    SetTaskbarIcon(this);
}

void frmBringover::SetKind(int k)
{
    const std::optional<KindRow> row = kindRow(k);
    if (!row)
        return;
    setWindowTitle(kindCaption(*row));
    m_destSubfolder = row->destSubfolder;
    m_pictureExt = row->pictureExt;
    File1->setPath(m_ctx.folder.entry(QStringLiteral("Import")));
    File1->setPattern(row->importPattern);
    if (k == ZippedProjects) {
        File3->setPath(m_ctx.folder.entry(QStringLiteral("Import")));
        File3->setPattern(row->extractedPattern);
        File3->Refresh();
    } else {
        File2->setPath(m_ctx.folder.entry(row->destFolder));
        File2->setPattern(row->destPattern);
        File2->Refresh();
    }
    File1->Refresh();
}

void frmBringover::refreshLists()
{
    File1->Refresh();
    File2->Refresh();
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
    if (m_batchRunning || !File1->isEnabled())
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
    if (button == Qt::LeftButton)
        showAbout();
    else if (button == Qt::RightButton && (modifiers & Qt::ShiftModifier))
        mnuFC->popup(globalPos);
}

void frmBringover::showAbout()
{
    m_ctx.prompter.tell(QStringLiteral("Trayline Project Importer\nVersion %1")
                            .arg(QStringLiteral(BRINGOVER_VERSION)),
                        QStringLiteral("Bringover"), Prompter::Icon::Information);
}

void frmBringover::mnuCI_Click(int n)
{
    m_ctx.settings.saveNumber(kSection, QStringLiteral("zII"), n);
    showIcon(n);
}

void frmBringover::chooseKind(int kind)
{
    if (kind == ZippedProjects) {
        if (namedProjectsShown())
            mnuShowNamedP_Click();
        mnuShowNamedP->setEnabled(false);
        m_projectKind = ZippedProjects;
        for (int i = 1; i <= 3; ++i)
            mnuCasOrTmp[i]->setChecked(i == 3);
        Label2->setText(KindText(536));
        SetKind(ZippedProjects);
        Label4->move(Label4->x(), px(kLabel4TopZipped));
        return;
    }
    mnuShowNamedP->setEnabled(true);
    m_projectKind = kind;
    for (int i = 1; i <= 3; ++i)
        mnuCasOrTmp[i]->setChecked(i == kind + 1);
    const QString heading = kind == CaseProjects ? QStringLiteral("Caseprojects folder")
                                                 : QStringLiteral("Templates folder");
    Label3->setText(heading);
    Label3->setAccessibleName(heading);
    File2->setAccessibleName(heading);
    SetKind(m_projectKind);
    Label4->move(Label4->x(), px(kLabel4TopCases));
}

void frmBringover::applyNamedLayout(const NamedLayout &l)
{
    Frame1->resize(px(l.frameWidth), Frame1->height());
    picProg->resize(px(l.progWidth), picProg->height());
    ZProgBar->resize(px(l.progWidth), ZProgBar->height());
    Label2->resize(px(l.label2Width), Label2->height());
    Label4->resize(px(l.label2Width), Label4->height());
    cmdConvertSingleAll[0]->move(px(l.convertLeft), cmdConvertSingleAll[0]->y());
    mnuShowNamedP->setText(l.menuCaption);
    Label2->setText(KindText(l.label2Id));
    Label2->setAccessibleName(Label2->text());
}

void frmBringover::mnuShowNamedP_Click()
{
    if (const std::optional<NamedLayout> l = namedToggle(frameWidthTwips()))
        applyNamedLayout(*l);
}

void frmBringover::refreshLabel2AfterMenu()
{
    if (const int id = label2IdAfterMenu(m_projectKind, frameWidthTwips()); id != 0) {
        Label2->setText(KindText(id));
        Label2->setAccessibleName(Label2->text());
    }
}

void frmBringover::mnuCasOrTmp_Click(int index)
{
    switch (index) {
    case 1:
        chooseKind(CaseProjects);
        break;
    case 2:
        chooseKind(TemplateProjects);
        break;
    case 3:
        chooseKind(ZippedProjects);
        break;
    case 5:
        m_autoSave = mnuCasOrTmp[5]->isChecked();
        break;
    case 7:
        saveListReport();
        break;
    case 8:
        List1->clear();
        break;
    case 10:
        break; // the check mark toggles itself
    case 12:
        DeleteSelected();
        break;
    case 14:
        runBatch([this] { m_ctx.commands.RunIntegrityCheck(m_shelled, *this); });
        break;
    case 15:
        m_ctx.commands.ShowIntegrityOptions();
        break;
    case 17:
        m_ctx.settings.saveTruth(kSection, QStringLiteral("IPTevtsnds"),
                                 mnuCasOrTmp[17]->isChecked());
        break;
    default:
        break;
    }
    refreshLabel2AfterMenu();
}

BatchInput frmBringover::batchInput(bool shelled) const
{
    BatchInput in;
    in.kind = m_projectKind;
    in.autoSave = m_autoSave;
    in.deleteZipped = mnuCasOrTmp[10]->isChecked();
    in.shelled = shelled;
    in.importFolder = File1->path();
    in.selected = File1->selectedNames();
    return in;
}

bool frmBringover::runBatch(const std::function<void()> &work)
{
    if (m_batchRunning)
        return false;
    m_batchRunning = true;
    cmdConvertSingleAll[0]->setEnabled(false);
    File1->setEnabled(false);
    work();
    m_batchRunning = false;
    cmdConvertSingleAll[0]->setEnabled(true);
    File1->setEnabled(true);
    if (m_closeAfterBatch) {
        m_closeAfterBatch = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    return true;
}

void frmBringover::ConvertSelected()
{
    const BatchInput in = batchInput(m_shelled);
    runBatch([this, &in] {
        BusyPointer busy;
        picProg->setScaleWidth(std::max<qsizetype>(1, in.selected.size()));
        picProg->show();
        if (m_ctx.commands.ConvertSelected(in, *this))
            m_problemsSeen = true;
        picProg->clear();
        letEventsRun();
        SetKind(m_projectKind);
        refreshLists();
        picProg->hide();
    });
}

void frmBringover::RenameSelected()
{
    if (m_batchRunning)
        return;
    Prompter::Input box;
    box.title = QStringLiteral("Rename project");
    box.prompt =
        QStringLiteral("Type the name that you would like to\r\nrename the project.\r\n\r\n"
                       "To ensure the rename, Please use the alphabet only\r\nA-Z");
    const std::optional<QString> answer = m_ctx.prompter.input(box);
    if (!answer || answer->isEmpty())
        return;
    // A name that would leave the destination folder ends the command as an empty one.
    const QString name = *answer;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(u'\0')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    const BatchInput in = batchInput(false);
    runBatch([this, &in, &name] {
        if (m_ctx.commands.RenameSelected(in, name, *this))
            m_problemsSeen = true;
        letEventsRun();
        SetKind(m_projectKind);
        refreshLists();
    });
}

void frmBringover::DeleteSelected()
{
    if (m_batchRunning)
        return;
    const Prompter::Answer a =
        m_ctx.prompter.ask({QStringLiteral("Delete the file(s) from your Import folder?"),
                            QStringLiteral("Please confirm deletion of file(s)"),
                            Prompter::Buttons::YesNo, Prompter::Icon::Exclamation, 1, false});
    if (a != Prompter::Answer::Yes)
        return;
    const BatchInput in = batchInput(false);
    runBatch([this, &in] {
        BusyPointer busy;
        m_ctx.commands.DeleteSelected(in, *this);
        letEventsRun();
        SetKind(m_projectKind);
        refreshLists();
    });
}

void frmBringover::saveListReport()
{
    CommonDialogs::FileRequest r;
    r.flags = CommonDialogs::SaveFlags;
    r.initDir = m_ctx.folder.path();
    r.fileName = QStringLiteral("IPDetails");
    r.filter = QStringLiteral("ImportListDetails (*.txt)|*.txt|");
    const std::optional<QString> file = m_ctx.dialogs.saveFile(r);
    if (!file)
        return;
    QString text;
    for (int i = 0; i < List1->count(); ++i)
        text += List1->item(i)->text() + QStringLiteral("\r\n");
    // A failed write leaves the file as it was, without a message.
    FileLayer::writeWholeFile(*file, Cp1252::encode(text));
}

void frmBringover::runCommandLine(const QString &commandLine)
{
    if (commandLine.isEmpty()) {
        File3->setPath(m_ctx.folder.entry(QStringLiteral("Import")));
        return;
    }
    m_shelled = true;
    const Switch sw = parseSwitch(commandLine);
    const bool conversion = sw == Switch::Cases || sw == Switch::CasesAuto ||
                            sw == Switch::Templates || sw == Switch::TemplatesAuto;
    const bool check = sw == Switch::Check || sw == Switch::CheckAuto;
    if (conversion || check) {
        m_problemsSeen = false;
        picProg->show();
        QFont bold = Label2->font();
        bold.setBold(true);
        Label2->setFont(bold);
        Label4->setFont(bold);
        Label4->setText(QStringLiteral("Installing Internet active template updates."));
        Label2->setText(QStringLiteral("Please Standby Preparing to Convert Project types."));
        cmdConvertSingleAll[0]->hide();
    }
    if (conversion) {
        if (sw == Switch::CasesAuto || sw == Switch::TemplatesAuto)
            m_autoSave = true;
        chooseKind(sw == Switch::Cases || sw == Switch::CasesAuto ? CaseProjects
                                                                  : TemplateProjects);
        if (File1->count() > 0) {
            picProg->setScaleWidth(File1->count());
            File1->selectAll();
        }
        ConvertSelected();
        if (m_problemsSeen)
            m_ctx.commands.ShowTemplateProblems();
        if (parseWholeNumber(m_ctx.settings.GetSuiteSetting(kSection, QStringLiteral("shllprA"),
                                                            QStringLiteral("0"))) == 1)
            m_ctx.commands.CleanImportFolder(m_ctx.folder.entry(QStringLiteral("Import")));
    } else if (check) {
        Label4->setText(QStringLiteral("Running Project/Template integrity checker."));
        Label2->setText(QStringLiteral("Please Standby Preparing to Convert Project types."));
        runBatch([this] { m_ctx.commands.RunIntegrityCheck(true, *this); });
    }
    cmdConvertSingleAll[0]->show();
    m_problemsSeen = false;
    m_autoSave = false;
    tmrUnLo->start();
    File3->setPath(m_ctx.folder.entry(QStringLiteral("Import")));
}

// --- BatchView ---------------------------------------------------------------------

void frmBringover::clearReport()
{
    List1->clear();
}

void frmBringover::addReportLines(const QStringList &lines)
{
    List1->setUpdatesEnabled(false);
    List1->addItems(lines);
    List1->scrollToBottom();
    List1->setUpdatesEnabled(true);
}

void frmBringover::showProgress(int value, int scale, bool zipBar)
{
    ProgressBox *box = zipBar ? ZProgBar : picProg;
    box->show();
    if (scale > 0)
        box->setScaleWidth(scale);
    box->ShowPercentProgress(value);
}

void frmBringover::showProgressText(const QString &text)
{
    picProg->show();
    picProg->showText(text);
}

void frmBringover::letEventsRun()
{
    QCoreApplication::processEvents();
}

// --- keys, sounds, close -----------------------------------------------------------

void frmBringover::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        const QString file = m_ctx.helpFile.f1File();
        if (!file.isEmpty())
            CHelp(m_ctx.help).ShowHTMLHlp(winId(), file, QString(), 0, 0);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmBringover::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_started)
        return;
    if (windowState() & Qt::WindowMinimized) {
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\minwin.wav"), false);
    } else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\resup.wav"), false);
        QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowNoState); });
    } else {
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\resup.wav"), false);
    }
}

void frmBringover::closeEvent(QCloseEvent *event)
{
    if (m_batchRunning) {
        // The batch ends first; the window closes right after it.
        m_closeAfterBatch = true;
        event->ignore();
        return;
    }
    if (m_started) {
        m_ctx.settings.saveTruth(kSection, QStringLiteral("autoIPDZ"),
                                 mnuCasOrTmp[10]->isChecked());
        m_ctx.settings.saveTruth(kSection, QStringLiteral("autoIP"), mnuCasOrTmp[5]->isChecked());
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
    }
    Image1->clear();
    event->accept();
    Q_EMIT closed();
}
