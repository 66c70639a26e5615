#pragma once

#include "Oldsweep.h"

#include <QImage>
#include <QWidget>

class QEventLoop;
class QFrame;
class QLabel;

// The cleaner's window (520 x 149 pixels): the introduction, the text of the current step,
// the setup log being read, the progress box and a small picture that moves with the
// progress. The user cannot close it while the run works, except by answering Yes to the
// close question.
class frmPriorTLI : public QWidget, public Oldsweep::View
{
    Q_OBJECT
public:
    explicit frmPriorTLI(Oldsweep &run, QWidget *parent = nullptr);
    ~frmPriorTLI() override;

    // Loads the window: locks its close command, runs the cleaner, unlocks and closes.
    // The program's exit status: 0 after a run, 2 when the run was refused.
    int Form_Load();

    // A pause that lets window events run; a Yes to the close question ends it early.
    void pause(int ms);

    // Oldsweep::View
    void showWindow(const QString &caption, const QString &intro) override;
    void showStep(const QString &text) override;
    void drawProgress(qint32 value) override;
    void showLogSearch(const QString &text) override;
    void showLogLine(const QString &line) override;
    void clearLogSearch() override;

    // The progress box as last drawn.
    QImage progressImage() const { return m_box; }
    bool closeLocked() const { return m_closeLocked; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lockClose(bool locked);

    Oldsweep &m_run;
    QLabel *lblMC;
    QLabel *lblShow;
    QLabel *lblVerifylog;
    QLabel *lblVerify;
    QLabel *picPrgress;
    QLabel *Image1;
    QLabel *Image2;
    QFrame *Line1;
    QImage m_box;
    QEventLoop *m_pause = nullptr;
    bool m_closeLocked = false;
};
