/*
 * Builds a modal dialog holding one line edit per capture kind (Bottom, Top, End), each filled
 * from the core's stored saving name, plus a wrapped note label. OK checks the three texts with
 * SavingNames::ValidateSavingNames: on failure it shows an exclamation message and leaves the
 * dialog open; on success finish(true) hands the texts to the core to store. Reject and a close
 * from the window system go through finish(false), which stores nothing. finish does its work
 * once, guarded by m_finished, and plays the closing sound each time it does. done() drops the
 * stays-on-top flag once the dialog is hidden.
 */
#include "frmSavingNames.h"

#include "GrabframeCore.h"
#include "SavingNames.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSavingNames::frmSavingNames(GrabframeCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("frmSavingNames"));
    setWindowTitle(GrabframeStrings::text(107));
    setAccessibleName(GrabframeStrings::text(107));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 262);

    Frame1 = new QGroupBox(GrabframeStrings::text(108), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 6, 284, 210);
    // This order pairs edit i with label text 109 + i, and it is the order the three texts are
    // later validated and stored in.
    const CaptureKind kinds[3] = {CaptureKind::Bottom, CaptureKind::Top, CaptureKind::End};
    for (int i = 0; i < 3; ++i) {
        lblnMS[i] = new QLabel(GrabframeStrings::text(109 + i), Frame1);
        lblnMS[i]->setObjectName(QStringLiteral("lblnMS%1").arg(i));
        lblnMS[i]->setGeometry(10, 22 + i * 44, 264, 16);
        txtdfnMs[i] = new QLineEdit(m_core.savingName(kinds[i]), Frame1);
        txtdfnMs[i]->setObjectName(QStringLiteral("txtdfnMs%1").arg(i));
        txtdfnMs[i]->setAccessibleName(GrabframeStrings::text(109 + i));
        // Typing stops at SavingNames::MaxLength characters, so OK never sees a longer name.
        txtdfnMs[i]->setMaxLength(SavingNames::MaxLength);
        txtdfnMs[i]->setGeometry(10, 39 + i * 44, 264, 22);
        lblnMS[i]->setBuddy(txtdfnMs[i]);
    }
    lblnMS[3] = new QLabel(GrabframeStrings::text(112), Frame1);
    lblnMS[3]->setObjectName(QStringLiteral("lblnMS3"));
    lblnMS[3]->setWordWrap(true);
    lblnMS[3]->setGeometry(10, 154, 264, 50);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    cmdOK->setGeometry(212, 226, 80, 28);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSavingNames::cmdOK_Click);

    setTabOrder(txtdfnMs[0], txtdfnMs[1]);
    setTabOrder(txtdfnMs[1], txtdfnMs[2]);
    setTabOrder(txtdfnMs[2], cmdOK);
    txtdfnMs[0]->setFocus();
    // Called while the dialog is still hidden, so only the flag changes and the dialog does not
    // show yet.
    setOnTop(true);
}

void frmSavingNames::setOnTop(bool bSetting)
{
    m_onTop = bSetting;
    // Read before the flags change, because setWindowFlag hides a visible window.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, bSetting);
    if (visible)
        show(); // changing the flags hides a window; it keeps its place and size
}

void frmSavingNames::cmdOK_Click()
{
    const QStringList names{txtdfnMs[0]->text(), txtdfnMs[1]->text(), txtdfnMs[2]->text()};
    if (!SavingNames::ValidateSavingNames(names)) {
        Prompter::Message m;
        m.text = QStringLiteral("Invalid Characters in name, and can not be blank.");
        m.title = QStringLiteral("Invalid Characters");
        m.icon = Prompter::Icon::Exclamation;
        m.buttons = Prompter::Buttons::Ok;
        m_core.env().prompter.ask(m);
        return;
    }
    finish(true);
    accept();
}

void frmSavingNames::reject()
{
    finish(false);
    QDialog::reject();
}

void frmSavingNames::done(int r)
{
    QDialog::done(r);
    // Hidden now: the flag goes without the dialog showing again.
    setOnTop(false);
}

void frmSavingNames::closeEvent(QCloseEvent *event)
{
    // Only a close from the window system discards the edits here; OK and Escape have already run
    // finish, and the m_finished guard keeps a later close from running it again.
    if (event->spontaneous())
        finish(false);
    QDialog::closeEvent(event);
}

void frmSavingNames::finish(bool fromOK)
{
    // OK followed by accept, or a reject after an OK, reach this twice; the guard keeps the names
    // from being stored twice and the sound from playing twice.
    if (m_finished)
        return;
    m_finished = true;
    if (fromOK)
        m_core.saveSavingNames({txtdfnMs[0]->text(), txtdfnMs[1]->text(), txtdfnMs[2]->text()});
    m_core.env().sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
}
