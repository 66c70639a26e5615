/*
 * Builds the CD drive dialog by hand at fixed pixel places. It sets up a hosted status label,
 * loads the wait and layout choices from the suite settings, then scans the drives. scanDrives
 * fills the drive list, status text and icon from CdTrackReader. cmdOC_Click opens a door, or
 * closes it and polls until the drive is ready. cmdOK_Click saves the chosen path, checks the
 * drive and reads its tracks into the main window's list through the context callbacks. done saves
 * both choices on every close.
 */
#include "frmCDdrives.h"

#include "BusyPointer.h"
#include "EditorHelp.h"
#include "HostedPoundLabel.h"
#include "Kestrel.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {
// Every setting this dialog reads or writes lives in the common section of the suite settings.
const QString &kSection = SuiteSettings::CommonSection;

// The rounded panel behind the layout options.
class RoundedPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Base), 1));
        p.setBrush(palette().color(QPalette::Active, QPalette::Highlight));
        // The outline is inset by half a pixel so the antialiased one-pixel pen lands on whole
        // pixels inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};
} // namespace

// Draws a 32-pixel transparent pixmap: a shaded disc, grey when there is no drive, plus a mark
// chosen by the icon value. Any value other than the three named cases gets the red cross.
QPixmap cdStatusIcon(int icon)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool noDrive = icon == CdTrackReader::NoDrive;
    // The disc with its hole.
    QRadialGradient g(QPointF(12, 12), 20);
    g.setColorAt(0, noDrive ? QColor(0xC8C8C8) : QColor(0xF4F8FC));
    g.setColorAt(1, noDrive ? QColor(0x8C8C8C) : QColor(0x9FB4CF));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x4A5566), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 26, 26));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(11, 11, 6, 6));
    // The mark: a note for tracks found, an exclamation for a drive without tracks, a
    // cross for no tracks, a bar across for no drive.
    QColor mark;
    QPainterPath path;
    switch (icon) {
    case CdTrackReader::TracksFound:
        mark = QColor(0x2E8B3A);
        path.addEllipse(QRectF(18, 24, 6, 5));
        path.addRect(QRectF(22.5, 14, 1.8, 12));
        path.addRect(QRectF(22.5, 14, 6, 2));
        break;
    case CdTrackReader::DriveWithoutTracks:
        mark = QColor(0xD08A00);
        path.addRect(QRectF(23, 15, 3, 9));
        path.addEllipse(QRectF(23, 26, 3, 3));
        break;
    case CdTrackReader::NoDrive:
        mark = QColor(0x5A5A5A);
        path.addRect(QRectF(3, 14.5, 26, 3));
        break;
    default:
        mark = QColor(0xC0282D);
        path.moveTo(19, 17);
        path.lineTo(29, 27);
        path.moveTo(29, 17);
        path.lineTo(19, 27);
        // The cross is stroked with round caps rather than filled, so it is drawn here and returns
        // before the shared fill below.
        p.setPen(QPen(mark, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        return pm;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawPath(path);
    return pm;
}

// Setting CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual
// window buttons.
frmCDdrives::frmCDdrives(Context context, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("frmCDdrives"));
    setWindowTitle(
        QStringLiteral("Note that CD auto insert notifications must be off to detect tracks."));
    // The fixed size comes from the header's twip constants, converted to pixels.
    setFixedSize(Twips::px(WidthTwips), Twips::px(HeightTwips));
    setModal(true);

    cmbCDdrives = new QComboBox(this);
    cmbCDdrives->setObjectName(QStringLiteral("cmbCDdrives"));
    QFont big = font();
    big.setPointSizeF(12);
    big.setBold(true);
    cmbCDdrives->setFont(big);
    cmbCDdrives->setGeometry(8, 30, 230, 28);

    const char *symbols[] = {"\u23CF", "\u21BB"};
    const char *tips[] = {"open CD drive", "close CD drive/refresh drive(s)"};
    // Button 0 opens the door and button 1 closes it and refreshes, matching the index cmdOC_Click
    // receives from each lambda.
    for (int i = 0; i < 2; ++i) {
        cmdOC[i] = new QPushButton(QString::fromUtf8(symbols[i]), this);
        cmdOC[i]->setObjectName(QStringLiteral("cmdOC%1").arg(i));
        cmdOC[i]->setToolTip(QString::fromLatin1(tips[i]));
        QFont f = cmdOC[i]->font();
        f.setPointSizeF(15.75);
        cmdOC[i]->setFont(f);
        cmdOC[i]->setGeometry(244 + i * 34, 28, 32, 32);
        connect(cmdOC[i], &QPushButton::clicked, this, [this, i] { cmdOC_Click(i); });
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(312, 28, 32, 32);
    Image1->setToolTip(QStringLiteral("Change Drive Wait Time"));
    // Image1 has no click signal of its own. The filter pops up the wait menu when the mouse is
    // released over it.
    Image1->installEventFilter(this);

    lblDum = new QLabel(this);
    lblDum->setObjectName(QStringLiteral("lblDum"));
    lblDum->setGeometry(8, 8, 334, 18);

    // A library path given in the context wins. An empty one falls back to libKestrel.so in the
    // installation folder.
    m_label = std::make_unique<HostedPoundLabel>(
        m_ctx.kestrelLibrary.isEmpty() ? m_ctx.folder.entry(QStringLiteral("libKestrel.so"))
                                       : m_ctx.kestrelLibrary,
        this, QStringLiteral("Pndlbl3DX1"));
    m_label->widget()->setGeometry(8, 66, Twips::px(4305), Twips::px(840));
    // The status line's design values.
    Kestrel::PropertyStore &design = m_label->designValues();
    QFont status = font();
    status.setPointSizeF(8.25);
    status.setBold(true);
    design.set(QStringLiteral("FontShadow"), status);
    design.set(QStringLiteral("FontFront"), status);
    design.set(QStringLiteral("ForeColor"), uint(0x80000012));       // button text
    design.set(QStringLiteral("ForeColorShadow"), uint(0x80000014)); // 3D highlight
    design.set(QStringLiteral("ForeColorPound"), uint(128));
    design.set(QStringLiteral("ForeColorPoundShadow"), uint(255));
    design.set(QStringLiteral("DeLay1"), 200);
    design.set(QStringLiteral("DeLay2"), 200);
    design.set(QStringLiteral("Caption"), QString());
    // The values reach the control only here, after all are set. Without a hosted control this
    // does nothing, and the fallback label keeps its own look.
    m_label->applyDesignValues();

    auto *shape1 = new RoundedPanel(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(8, 128, 240, 60);
    // Both radio buttons share the panel as parent, so they act as one exclusive group. Their text
    // uses the highlighted-text colour so it reads on the highlight fill.
    for (int i = 0; i < 2; ++i) {
        WLOForType[i] = new QRadioButton(shape1);
        WLOForType[i]->setObjectName(QStringLiteral("WLOForType%1").arg(i));
        WLOForType[i]->setGeometry(6 + i * 116, 4, 112, 52);
        QPalette pal = WLOForType[i]->palette();
        pal.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        WLOForType[i]->setPalette(pal);
    }
    // cmdOK[1] is OK and cmdOK[0] is Cancel; cmdOK_Click depends on that index.
    cmdOK[1] = new QPushButton(QStringLiteral("OK"), this);
    cmdOK[0] = new QPushButton(QStringLiteral("Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        // OK sits above at y 130 and Cancel below at y 162.
        cmdOK[i]->setGeometry(258, i == 1 ? 130 : 162, 84, 26);
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    cmdOK[1]->setDefault(true);
    // HStrack stays hidden and disabled. Only cmdOK_Click touches it, setting its maximum to the
    // number of items read, at least 1.
    HStrack = new QScrollBar(Qt::Horizontal, this);
    HStrack->setObjectName(QStringLiteral("HStrack"));
    HStrack->setEnabled(false);
    HStrack->hide();
    HStrack->setMinimum(1);

    mnuWaitMenu = new QMenu(this);
    // The seven wait entries act as one exclusive choice: triggering one checks it and unchecks
    // the other six. checkedWait returns the checked index, or -1 when none is checked.
    for (int i = 0; i < 7; ++i) {
        mnuWait[i] = mnuWaitMenu->addAction(CdTrackReader::waitEntries().at(i));
        mnuWait[i]->setCheckable(true);
        connect(mnuWait[i], &QAction::triggered, this, [this, i] {
            for (int k = 0; k < 7; ++k)
                mnuWait[k]->setChecked(k == i);
        });
    }

    // Loading.
    lblDum->setText(QStringLiteral("Please select the path to the CD drive."));
    WLOForType[0]->setText(QStringLiteral("Title:\nTrack:    Length:"));
    WLOForType[1]->setText(QStringLiteral("Title:\nTrack:\nLength:"));
    // The stored wait index defaults to 2. A stored value outside 0 to 6 leaves no entry checked,
    // and done then saves nothing for it.
    const qint64 wait = m_ctx.settings.readNumber(kSection, QStringLiteral("ISLCDWAIT"), 2);
    for (int i = 0; i < 7; ++i)
        mnuWait[i]->setChecked(i == wait);
    // A missing or unparsable ISLCDMAT, or 0, selects the first layout; any other whole number
    // selects the second.
    const auto layout = parseWholeNumber(
        m_ctx.settings.GetSuiteSetting(kSection, QStringLiteral("ISLCDMAT"), QStringLiteral("0")));
    WLOForType[layout && *layout != 0 ? 1 : 0]->setChecked(true);
    scanDrives();
}

frmCDdrives::~frmCDdrives() = default;

int frmCDdrives::checkedWait() const
{
    for (int i = 0; i < 7; ++i)
        if (mnuWait[i]->isChecked())
            return i;
    return -1;
}

void frmCDdrives::setStatus(const QString &text)
{
    m_label->set(QStringLiteral("Caption"), text);
}

void frmCDdrives::setIcon(int icon)
{
    m_icon = icon;
    Image1->setPixmap(cdStatusIcon(icon));
}

// Drive buttons are enabled only when at least one drive was listed. With no drive the list is
// disabled and lblDum shows kNoDrives instead of the selection prompt.
void frmCDdrives::scanDrives()
{
    const CdTrackReader::ScanResult r = CdTrackReader::scanDrives(m_ctx.drives);
    cmbCDdrives->clear();
    cmbCDdrives->addItems(r.drives);
    cmbCDdrives->setEnabled(true);
    for (QPushButton *b : cmdOC)
        b->setEnabled(!r.drives.isEmpty());
    // The control's "Postion" property is set to 0 on a scan; door actions and errors set it to 1.
    m_label->set(QStringLiteral("Postion"), 0);
    setStatus(r.status);
    setIcon(r.icon);
    if (r.noDrive) {
        cmbCDdrives->setEnabled(false);
        lblDum->setText(CdTrackReader::kNoDrives);
    } else {
        cmbCDdrives->setCurrentIndex(r.selected);
    }
}

// Opening returns right after the request. Closing shows a busy pointer, waits with a poll limit
// taken from the checked wait entry, and then rescans, which rebuilds the drive list.
void frmCDdrives::cmdOC_Click(int index)
{
    const QString root = cmbCDdrives->currentText();
    m_label->set(QStringLiteral("Postion"), 1);
    if (index == 0) {
        setStatus(QStringLiteral("Drive changing - ............"));
        m_ctx.drives.openDoor(root);
        return;
    }
    BusyPointer busy;
    setStatus(QStringLiteral("Drive change - Please Wait....."));
    m_ctx.drives.closeDoor(root);
    // Progress text from the wait goes to the status label. Between polls only non-input events
    // are processed, so the dialog repaints without taking clicks during the wait.
    CdTrackReader::waitForDrive(
        m_ctx.drives, root, CdTrackReader::pollLimit(checkedWait()),
        [this](const QString &text) { setStatus(text); },
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    scanDrives();
}

// Shows the error's icon and status, switches the pound effect on and beeps. The dialog is left
// open.
void frmCDdrives::showError(const CdTrackReader::OkError &error)
{
    setIcon(error.icon);
    setStatus(error.status);
    m_label->set(QStringLiteral("Postion"), 1);
    m_label->set(QStringLiteral("PndOn"), int(Kestrel::T_switch::SwitchOn));
    QApplication::beep();
}

// Cancel stores an empty ISLCDPATH before rejecting. OK stores the chosen drive before checking
// it, so the path is kept even when reading fails.
void frmCDdrives::cmdOK_Click(int index)
{
    if (index == 0) { // Cancel
        m_ctx.settings.SaveSuiteSetting(kSection, QStringLiteral("ISLCDPATH"), QString());
        reject();
        return;
    }
    {
        // The busy pointer lives only inside this block, so it is gone before accept closes the
        // dialog.
        BusyPointer busy;
        const QString root = cmbCDdrives->currentText();
        m_ctx.settings.SaveSuiteSetting(kSection, QStringLiteral("ISLCDPATH"), root);
        // With no drive in the list the text is empty: nothing is checked or read, and the dialog
        // is simply accepted.
        if (!root.isEmpty()) {
            if (const auto error = CdTrackReader::checkDrive(m_ctx.drives, root)) {
                showError(*error);
                return; // the dialog stays open
            }
            // The tracks are read before the dialog hides: when none can be read it stays
            // open with the error.
            if (!m_cda)
                m_cda.emplace(m_ctx.drives.files());
            // The layout passed is 0 for the first radio button and 1 for the second, the same
            // mapping done saves as ISLCDMAT.
            const CdTrackReader::TrackRead read = CdTrackReader::readTracks(
                *m_cda, root, WLOForType[0]->isChecked() ? 0 : 1, m_ctx.drives.discTitles(root));
            if (read.error) {
                showError(*read.error);
                return;
            }
            HStrack->setMaximum(std::max(int(read.items.size()), 1));
            // The dialog hides and pending non-input events are handled before any item is added,
            // so the main window can redraw without the dialog over it.
            hide();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            for (const QString &item : read.items)
                m_ctx.addItem(item);
            // The preview is redrawn once, after every item has been added.
            m_ctx.refresh();
        }
    }
    accept();
}

// Every close passes through here, whether by OK, Cancel or otherwise, so the layout and wait
// choices are saved even on rejection.
void frmCDdrives::done(int result)
{
    m_ctx.settings.SaveSuiteSetting(kSection, QStringLiteral("ISLCDMAT"),
                                    WLOForType[0]->isChecked() ? QStringLiteral("0")
                                                               : QStringLiteral("1"));
    if (checkedWait() >= 0)
        m_ctx.settings.saveNumber(kSection, QStringLiteral("ISLCDWAIT"), checkedWait());
    QDialog::done(result);
}

bool frmCDdrives::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        mnuWaitMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Returning true keeps the release from reaching the label.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCDdrives::keyReleaseEvent(QKeyEvent *event)
{
    // F1 opens the CD drive help page; other keys go on to QDialog.
    if (event->key() == Qt::Key_F1) {
        EditorHelp::show(m_ctx.settings, m_ctx.folder, m_ctx.help, winId(), EditorHelp::CdDrives);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
