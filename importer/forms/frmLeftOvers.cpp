/*
 * A modal dialog that lists the left-over project pictures in the import folder, previews the
 * selected one, and passes restore, save, delete and drive search to LeftOversCore. Form_Load
 * checks the configured action: it either leaves the window to be shown, or restores or deletes
 * all the pictures and closes the window unseen. The drive search runs inside a click handler and
 * keeps the window responsive through processEvents callbacks. If the window is closed during a
 * search, done() stops the search and the window closes once SearchDrives unwinds. Key presses
 * from every child except the drives menu go through handleKey, so Escape and F1 behave the same
 * everywhere.
 */
#include "frmLeftOvers.h"

#include "BusyPointer.h"
#include "CHelp.h"
#include "ImporterStrings.h"
#include "WindowStateSounds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Where the preview may grow to.
const QRect PreviewArea(176, 40, 323, 152);

// Sets the object and accessible names and returns the widget, so creating and naming fit in one
// expression.
template <typename W> W *named(W *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// The small picture that opens the drives menu: a drive with a magnifier.
QPixmap drivesPicture()
{
    // Draws on a transparent 32 x 32 pixmap, so only the drive, its green light and the magnifier
    // show.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(0xc0, 0xc0, 0xc0));
    g.drawRect(2, 12, 24, 10);
    g.setBrush(QColor(0x00, 0xa0, 0x00));
    g.drawRect(20, 16, 3, 2);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    g.drawEllipse(14, 3, 10, 10);
    g.drawLine(22, 12, 29, 19);
    return p;
}

} // namespace

namespace Bringover {

void ActionButton::mousePressEvent(QMouseEvent *event)
{
    // A non-left press is accepted and never reaches QPushButton, so it neither clicks nor shows
    // the button as pressed. The signal is emitted only while the button is enabled.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        if (isEnabled())
            Q_EMIT otherButtonPressed();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ReleaseLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Accepts every release and reports which button it was. The receiver decides what to do with
    // it.
    Q_EMIT released(event->button());
}

void LeftOversWindow::showLeftOvers(BringoverCore &core)
{
    // The window lives on the stack, and its destructor runs Form_Unload. It is only shown when
    // Form_Load has not already dealt with the pictures.
    frmLeftOvers window(core, m_ctx, m_owner);
    if (window.Form_Load())
        window.exec();
}

} // namespace Bringover

frmLeftOvers::frmLeftOvers(BringoverCore &core, Bringover::LeftOversContext context, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_core(core), m_ctx(context),
      m_rules(core.env(), context.drives, [] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("frmLeftOvers"));
    setModal(true);
    setFixedSize(WidthTwips / TwipsPerPixel, HeightTwips / TwipsPerPixel);
    setProperty("tag", QStringLiteral("1035"));
    buildControls();
}

frmLeftOvers::~frmLeftOvers()
{
    // Form_Unload checks m_loaded and m_unloaded, so this does nothing if the window never loaded
    // or done() already unloaded it.
    Form_Unload();
}

void frmLeftOvers::buildControls()
{
    lblDum = named(new QLabel(this), "lblDum", QString());
    lblDum->setText(
        QStringLiteral("The following project file(s) were left over after the integrity "
                       "check. Would you like to do any thing with these files?"));
    lblDum->setAccessibleName(lblDum->text());
    lblDum->setWordWrap(true);
    lblDum->setGeometry(8, 4, 491, 32);

    File1 = named(new Bringover::FileListBox(this), "File1", QStringLiteral("Left-over pictures"));
    File1->setGeometry(8, 40, 160, 152);
    // Selecting a file previews it.
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmLeftOvers::File1_Click);

    picLO = named(new QLabel(this), "picLO", QStringLiteral("Preview"));
    picLO->setGeometry(PreviewArea);
    picLO->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picLO->setAutoFillBackground(true);
    // The preview area gets a white background, so a picture smaller than the area shows on white.
    QPalette white = picLO->palette();
    white.setColor(QPalette::Window, Qt::white);
    picLO->setPalette(white);

    static const char *const captions[5] = {"Search system for project match",
                                            "Restore file to original folder",
                                            "Save to pictures folder", "Delete file", "Cancel"};
    // The index order matches cmdWTD_Click: 0 search, 1 restore, 2 save, 3 delete, 4 cancel.
    // Cancel sits at y 288, below the bottom of the search panel at 282.
    static const QRect places[5] = {{8, 200, 242, 25},
                                    {257, 200, 242, 25},
                                    {8, 230, 242, 25},
                                    {257, 230, 242, 25},
                                    {257, 288, 242, 25}};
    for (int i = 0; i < 5; ++i) {
        const QString caption = QLatin1String(captions[i]);
        cmdWTD[i] = named(new Bringover::ActionButton(caption, this),
                          QStringLiteral("cmdWTD_%1").arg(i).toLatin1().constData(), caption);
        cmdWTD[i]->setGeometry(places[i]);
        // Keeps a focused action button from becoming the default button that Enter presses.
        cmdWTD[i]->setAutoDefault(false);
        connect(cmdWTD[i], &QPushButton::clicked, this, [this, i] { cmdWTD_Click(i); });
    }
    cmdWTD[1]->setToolTip(QStringLiteral("To restore all dorphin files right click."));
    // Any mouse button other than the left one on Restore restores every file, not just the right
    // button the tooltip names.
    connect(cmdWTD[1], &Bringover::ActionButton::otherButtonPressed, this,
            &frmLeftOvers::restoreAll);

    Image3 = named(new Bringover::ReleaseLabel(this), "Image3", QStringLiteral("Drives"));
    Image3->setPixmap(drivesPicture());
    Image3->setGeometry(8, 284, 32, 32);
    Image3->setCursor(Qt::PointingHandCursor);

    mnuDrives = new QMenu(QStringLiteral("Drives"), this);
    mnuDrives->setObjectName(QStringLiteral("mnuDrives"));
    mnuDriveSkip[0] = mnuDrives->addAction(QStringLiteral("Skip drives of this type on - Search"));
    // A disabled item that serves only as the menu's heading.
    mnuDriveSkip[0]->setEnabled(false);
    mnuDrives->addSeparator();
    static const char *const kinds[5] = {"REMOVABLE DRIVES", "FIXED DRIVES", "REMOTE DRIVES",
                                         "CDROM DRIVES", "RAMDISK DRIVES"};
    for (int i = 0; i < 5; ++i) {
        // The index matches the array from readDriveSkips and the one SearchDrives builds.
        mnuDriveSkips[i] = mnuDrives->addAction(QLatin1String(kinds[i]));
        mnuDriveSkips[i]->setObjectName(QStringLiteral("mnuDriveSkips_%1").arg(i));
        mnuDriveSkips[i]->setCheckable(true);
    }
    connect(Image3, &Bringover::ReleaseLabel::released, this, [this](Qt::MouseButton button) {
        // A left release on the picture does nothing.
        if (button != Qt::RightButton)
            return;
        // The menu's right edge at (500, 100) of the window.
        const QSize size = mnuDrives->sizeHint();
        // Puts the menu's left edge at 500 minus its width. For example, a menu 180 px wide starts
        // at x 320.
        mnuDrives->popup(mapToGlobal(QPoint(500 - size.width(), 100)));
    });

    // The search panel over the upper part of the window; the Cancel button stays in sight.
    picSPM = named(new QFrame(this), "picSPM", QStringLiteral("Search"));
    // Covers the file list, the preview and the top four buttons.
    picSPM->setGeometry(2, 2, 503, 280);
    picSPM->setFrameShape(QFrame::Panel);
    picSPM->setFrameShadow(QFrame::Raised);
    picSPM->setAutoFillBackground(true);
    picSPMStatus = named(new QLabel(picSPM), "picSPMStatus", QStringLiteral("Folder"));
    picSPMStatus->setGeometry(2, 2, 498, 18);
    picSPMStatus->setTextFormat(Qt::PlainText);
    picSPMWait = named(new QLabel(picSPM), "picSPMWait", QString());
    picSPMWait->setGeometry(315, 25, 180, 36);
    picSPMWait->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Animation1 = named(new QLabel(picSPM), "Animation1", QStringLiteral("Searching"));
    Animation1->setGeometry(10, 22, 272, 60);
    Animation1->hide();
    txtRCM = named(new QPlainTextEdit(picSPM), "txtRCM", QStringLiteral("Results"));
    txtRCM->setGeometry(4, 86, 495, 190);
    txtRCM->setReadOnly(true);
    txtRCM->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRCM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRCM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Stays hidden until a search shows it.
    picSPM->hide();

    // Never shown; it only holds the project names the search found.
    List1 = named(new QListWidget(this), "List1", QStringLiteral("Projects found"));
    List1->hide();

    // The window sees key presses before its controls (the drives menu keeps its own keys).
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(w))
            w->installEventFilter(this);
}

bool frmLeftOvers::Form_Load()
{
    // Stays hidden while it loads, so a window that acts and closes at once never appears.
    hide();
    ImporterStrings::LoadResCaptions(this);
    setWindowTitle(windowTitle() + QStringLiteral("       ") +
                   ImporterStrings::text(128).value_or(QString()));
    const std::array<bool, 5> skips = m_rules.readDriveSkips();
    for (int i = 0; i < 5; ++i)
        mnuDriveSkips[i]->setChecked(skips[size_t(i)]);
    const IntegrityOptions::LeftOverAction action = m_rules.action();
    m_ctx.helpFile.HelpSetHelp(1);
    // Set before the list is filled, so every later close runs Form_Unload and resets the help
    // topic.
    m_loaded = true;
    File1->setPath(m_rules.importFolder());
    File1->setPattern(LeftOversCore::Pattern);
    File1->Refresh();
    // With no pictures in the folder, only Cancel stays enabled.
    setActionsEnabled(File1->count() > 0);
    if (action == IntegrityOptions::ShowLeftOvers)
        return true;
    if (action == IntegrityOptions::RestoreLeftOvers)
        m_rules.RestoreLeftOvers();
    else
        m_rules.DeleteAllLeftOvers();
    // No search is running and the panel is hidden, so Cancel reaches done(Rejected). That unloads
    // the window, marks it closed and makes showLeftOvers skip exec.
    Cancel();
    return false;
}

void frmLeftOvers::setActionsEnabled(bool on)
{
    // Index 4, Cancel, is never disabled.
    for (int i = 0; i < 4; ++i)
        cmdWTD[i]->setEnabled(on);
}

bool frmLeftOvers::panelShown() const
{
    // Uses isHidden rather than isVisible, so the panel counts as shown even while the dialog
    // itself is hidden.
    return !picSPM->isHidden();
}

QString frmLeftOvers::selectedName() const
{
    const QListWidgetItem *item = File1->currentItem();
    // The current item may not be selected. After a Refresh, nothing is selected, so the action
    // buttons beep until the user picks a file again.
    return item && item->isSelected() ? item->text() : QString();
}

void frmLeftOvers::clearPreview()
{
    picLO->clear();
    // Puts back the full size, because File1_Click shrinks the label to the picture.
    picLO->setGeometry(PreviewArea);
}

void frmLeftOvers::RefreshLeftOvers()
{
    File1->Refresh();
    // Only ever disables; buttons disabled after a failed preview stay that way here.
    if (File1->count() == 0)
        setActionsEnabled(false);
}

void frmLeftOvers::File1_Click()
{
    const QString name = selectedName();
    // With no selection, the previous preview stays as it is.
    if (name.isEmpty())
        return;
    QImage picture;
    const SuiteErrors::Error error =
        m_rules.loadPicture(m_rules.importFolder() + QLatin1Char('/') + name, picture);
    if (error.isError()) {
        // Restore and save are blocked for a picture that will not load, while delete and search
        // stay available.
        cmdWTD[1]->setEnabled(false);
        cmdWTD[2]->setEnabled(false);
        clearPreview();
        Prompter::Message m;
        m.text = LeftOversCore::previewFailureText(error);
        m.title = QStringLiteral("Bringover");
        m.buttons = Prompter::Buttons::Ok;
        m.icon = Prompter::Icon::Exclamation;
        m_core.env().prompter.ask(m);
        return;
    }
    // The preview takes the picture's size, within its place on the window.
    picLO->setPixmap(QPixmap::fromImage(picture));
    // The label is the picture's size clipped to the area, with no scaling. For example, a 400 x
    // 100 picture gives a 323 x 100 label showing its top-left part.
    picLO->resize(std::min(picture.width(), PreviewArea.width()),
                  std::min(picture.height(), PreviewArea.height()));
}

void frmLeftOvers::cmdWTD_Click(int index)
{
    const QString name = selectedName();
    switch (index) {
    case 0:
        // Results left from an earlier search only show the panel again. SearchDrives would return
        // at once anyway, so a window searches at most once.
        if (!m_rules.results().isEmpty())
            picSPM->show();
        else
            SearchDrives();
        break;
    case 1:
        if (name.isEmpty()) {
            QApplication::beep();
            break;
        }
        m_rules.restoreOne(name);
        RefreshLeftOvers();
        clearPreview();
        break;
    case 2:
        if (name.isEmpty()) {
            QApplication::beep();
            break;
        }
        // The preview stays as it is; the refreshed list has nothing selected, so the
        // picture still shown cannot be acted on.
        m_rules.SaveToPictures(name);
        RefreshLeftOvers();
        break;
    case 3:
        if (name.isEmpty()) {
            QApplication::beep();
            break;
        }
        m_rules.deleteFile(name);
        RefreshLeftOvers();
        break;
    case 4:
        Cancel();
        break;
    default:
        break;
    }
}

void frmLeftOvers::restoreAll()
{
    {
        // The busy pointer lasts through the restore, the refresh and the clearing of the preview.
        BusyPointer busy;
        m_rules.restoreAll();
        RefreshLeftOvers();
        clearPreview();
    }
}

void frmLeftOvers::Cancel()
{
    // Each call does one thing, in this order: stop a search, then hide the panel, then close.
    // With the panel open, it takes two presses to close the window.
    if (m_rules.searching())
        m_rules.stopSearch();
    else if (panelShown())
        picSPM->hide();
    else
        done(QDialog::Rejected);
}

void frmLeftOvers::SearchDrives()
{
    // A second click while a search is running stops that search.
    if (!m_rules.results().isEmpty())
        return;
    if (m_rules.searching()) {
        m_rules.stopSearch();
        return;
    }
    picSPM->show();
    picSPM->raise();
    txtRCM->clear();
    setActionsEnabled(false);
    File1->setEnabled(false);
    picSPMWait->setText(QStringLiteral("Please Wait...\nPress Esc to Quit"));
    picSPMWait->show();
    m_movie = std::make_unique<QMovie>(QStringLiteral(":/leftovers/filefind.gif"));
    if (m_movie->isValid()) {
        Animation1->setMovie(m_movie.get());
        Animation1->show();
        m_movie->start(); // the clip loops by itself
    }
    // Lets the panel and animation paint before the blocking walk. A close in that time runs
    // done() while no search is running, so the window really closes.
    QCoreApplication::processEvents();
    if (m_closed)
        return; // closed before the search began
    std::array<bool, 5> skip{};
    for (int i = 0; i < 5; ++i)
        skip[size_t(i)] = mnuDriveSkips[i]->isChecked();
    {
        BusyPointer busy;
        List1->clear();
        // The callbacks show each folder as the walk reaches it and pump events. That is what lets
        // Escape, Cancel or a close call stopSearch while the walk is under way.
        m_rules.SearchDrives(skip,
                             {[this](const QString &folder) { picSPMStatus->setText(folder); },
                              [] { QCoreApplication::processEvents(); }});
    }
    List1->addItems(m_rules.foundProjects());
    txtRCM->setPlainText(m_rules.results());
    // Checked because Form_Unload releases the movie.
    if (m_movie)
        m_movie->stop();
    Animation1->hide();
    setActionsEnabled(true);
    picSPMWait->clear();
    picSPMStatus->clear();
    File1->setEnabled(true);
    // done() set this during the search; the window only closes now that the walk has unwound.
    if (m_closeAfterSearch) {
        m_closeAfterSearch = false;
        done(QDialog::Rejected);
    }
}

void frmLeftOvers::done(int result)
{
    // Closing from inside the walk would tear down what it uses. So done() only records the
    // request here, and SearchDrives finishes the close.
    if (m_rules.searching()) {
        // The walk unwinds first; the window closes right after it.
        m_rules.stopSearch();
        m_closeAfterSearch = true;
        return;
    }
    Form_Unload();
    m_closed = true;
    QDialog::done(result);
}

void frmLeftOvers::Form_Unload()
{
    // Runs at most once, and only after Form_Load got far enough to change the help topic.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    m_ctx.helpFile.HelpSetHelp(0);
    m_rules.stopSearch();
    if (m_movie) {
        m_movie->stop();
        // Detaches the movie from the label before releasing it, so the label keeps no pointer to
        // a deleted movie.
        Animation1->setMovie(nullptr);
        m_movie.reset();
    }
    clearPreview();
}

bool frmLeftOvers::handleKey(QKeyEvent *event)
{
    // Escape is always consumed, so it never reaches QDialog's reject and cannot close the window.
    if (event->key() == Qt::Key_Escape) {
        // Esc stops a running search, and otherwise does nothing.
        if (m_rules.searching())
            m_rules.stopSearch();
        return true;
    }
    if (event->key() == Qt::Key_F1) {
        const QString file = m_ctx.helpFile.f1File();
        if (!file.isEmpty())
            CHelp(m_ctx.help).ShowHTMLHlp(winId(), file, QString(), 0, 0);
        return true;
    }
    return false;
}

void frmLeftOvers::keyPressEvent(QKeyEvent *event)
{
    // Handles keys that reach the dialog itself; keys pressed in child widgets arrive through
    // eventFilter.
    if (handleKey(event))
        return;
    QDialog::keyPressEvent(event);
}

bool frmLeftOvers::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses in any filtered child go through handleKey first; anything it does not take goes
    // on to the normal handling.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmLeftOvers::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Only a visible window plays a sound, so the hidden loading stays silent.
    if (!isVisible())
        return;
    PlayWindowStateSound(*this, *event, m_core.env().sounds);
}
