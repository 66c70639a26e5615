/*
 * A modal dialog that loads the integrity options from the settings into three exclusive radio
 * buttons and three check boxes, and writes whatever the controls show back to the settings once,
 * when it closes. While it is open, F1 points at help topic 2; closing sets it back to 0. Each
 * check box caption is a separate word-wrapped label, and the dialog's event filter turns a left
 * click on that label into a toggle of its box. The second box, and its caption, can only be
 * changed while the first box is checked.
 */
#include "frmIntegopt.h"

#include "CHelp.h"
#include "EventSounds.h"
#include "ImporterStrings.h"
#include "WindowStateSounds.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

namespace {
// Sets the object and accessible names and hands the same pointer back, so a widget can be
// created, named and stored in one expression.
template <typename W> W *named(W *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}
} // namespace

QString frmIntegopt::caption()
{
    // Joins strings 1029 and 128 with three spaces; a string that is not found adds empty text.
    return ImporterStrings::text(1029).value_or(QString()) + QStringLiteral("   ") +
           ImporterStrings::text(128).value_or(QString());
}

frmIntegopt::frmIntegopt(SuiteSettings &settings, Bringover::ImporterHelp &helpFile,
                         HelpViewer &help, EventSounds &sounds, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_settings(settings), m_helpFile(helpFile), m_help(help), m_sounds(sounds)
{
    setObjectName(QStringLiteral("frmIntegopt"));
    setFixedSize(WidthPx, HeightPx);
    setModal(true);
    // done() sets this back to 0.
    m_helpFile.HelpSetHelp(2); // F1: the integrity options
    setWindowTitle(caption());
    setAccessibleName(caption());

    Image1 = named(new QLabel(this), "Image1", QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    // The array index becomes the button id, and values() turns the checked index straight into a
    // LeftOverAction. So this order must match that enum.
    static const char *const options[3] = {"Restore dorphin files", "Delete dorphin files",
                                           "Show dorphin file dialog"};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optETO[i] =
            named(new QRadioButton(QLatin1String(options[i]), this),
                  qPrintable(QStringLiteral("optETO(%1)").arg(i)), QLatin1String(options[i]));
        optETO[i]->setGeometry(52, 8 + i * 22, WidthPx - 60, 20);
        group->addButton(optETO[i], i);
    }
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(8, 78, WidthPx - 16, 2);

    static const char *const boxes[3] = {
        "Run Integrity check after a restore from backup. Will only run if the Caseprojects or "
        "Templates folder is checked.",
        "Ask me first if I want to run the integrity check when restoring from a backup "
        "operation.",
        "Delete left over project files from import folder after import program is run from "
        "automatic shelled operations such as (internet updates and from importing from CD "
        "projects)"};
    // Each caption label sits 2 px below the top of its box and ends before the next box starts.
    // For example, label 0 covers 90 to 144 and box 1 starts at 148.
    static const int tops[3] = {88, 148, 202};
    static const int heights[3] = {54, 48, 72};
    for (int i = 0; i < 3; ++i) {
        const QString text = QLatin1String(boxes[i]);
        chkRST[i] =
            named(new QCheckBox(this), qPrintable(QStringLiteral("chkRST(%1)").arg(i)), text);
        chkRST[i]->setGeometry(8, tops[i], 20, 20);
        chkRST[i]->setToolTip(text);
        chkRSTText[i] = new QLabel(text, this);
        chkRSTText[i]->setWordWrap(true);
        chkRSTText[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        chkRSTText[i]->setGeometry(30, tops[i] + 2, WidthPx - 38, heights[i]);
        // Lets eventFilter see clicks on the caption, so the caption works like part of the box.
        chkRSTText[i]->installEventFilter(this);
        // Every box reruns the enabling rule, although the rule only looks at box 0.
        connect(chkRST[i], &QCheckBox::toggled, this, [this] { chkRST_Click(); });
    }

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK", QStringLiteral("OK"));
    cmdOK->setGeometry(WidthPx - 88, HeightPx - 36, 80, 28);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    const IntegrityOptions::Values v = IntegrityOptions::load(m_settings);
    // Uses the loaded dorp as an index, so it relies on load giving 0, 1 or 2.
    optETO[v.dorp]->setChecked(true);
    chkRST[0]->setChecked(v.dorpro);
    chkRST[1]->setChecked(v.dorprA);
    chkRST[2]->setChecked(v.shllprA);
    // Needed because setChecked emits toggled only when the state changes. If box 0 loads
    // unchecked, no signal fires and box 1 would stay enabled.
    chkRST_Click();
}

IntegrityOptions::Values frmIntegopt::values() const
{
    // If no radio button is checked, dorp keeps its default from Values. The button group allows
    // at most one to be checked.
    IntegrityOptions::Values v;
    for (int i = 0; i < 3; ++i)
        if (optETO[i]->isChecked())
            v.dorp = IntegrityOptions::LeftOverAction(i);
    v.dorpro = chkRST[0]->isChecked();
    v.dorprA = chkRST[1]->isChecked();
    v.shllprA = chkRST[2]->isChecked();
    return v;
}

void frmIntegopt::chkRST_Click()
{
    // Disabling box 1 keeps its checked state, and values() still reports that state.
    chkRST[1]->setEnabled(chkRST[0]->isChecked());
    chkRSTText[1]->setEnabled(chkRST[0]->isChecked());
}

bool frmIntegopt::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a check box's caption toggles it, as on the box itself.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click on a disabled box's caption is not handled here and goes on to the normal
        // handling.
        for (int i = 0; i < 3; ++i)
            if (watched == chkRSTText[i] && chkRST[i]->isEnabled()) {
                chkRST[i]->toggle();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void frmIntegopt::done(int result)
{
    // QDialog sends OK, Escape and the close box through done(). The flag makes the settings save
    // only once, whichever way the dialog closes, even if done() runs again.
    if (!m_saved) {
        m_saved = true;
        IntegrityOptions::save(m_settings, values());
        m_helpFile.HelpSetHelp(0); // F1: the import topic again
    }
    QDialog::done(result);
}

void frmIntegopt::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        const QString file = m_helpFile.f1File();
        // If no help file is set, F1 does nothing, but the key is still consumed.
        if (!file.isEmpty())
            CHelp(m_help).ShowHTMLHlp(winId(), file, QString(), 0, 0);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void frmIntegopt::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Sounds play only while the dialog is visible, so state changes made before it is shown stay
    // silent.
    if (!isVisible())
        return;
    PlayWindowStateSound(*this, *event, m_sounds);
}
