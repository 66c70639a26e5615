#pragma once

#include "BringoverCore.h"
#include "ShelledRun.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QProgressBar;

// The importer's main window "Import Trayline Projects". This is the window's frame:
// the status labels, the list report, the progress bar, the Convert button and the
// unload timer of shelled runs. It forwards everything to BringoverCore.
class frmBringover : public QWidget, public BringoverView
{
    Q_OBJECT
public:
    explicit frmBringover(BringoverCore &core, QWidget *parent = nullptr);
    ~frmBringover() override;

    // Start-up: the core's load, the window shown, then the shelled run of the
    // command line (if any) and the close 700 ms after it.
    void Form_Load(const QString &commandLine, IntegrityCheckSeam &integrity);

    // BringoverView
    void kindApplied(const ImporterKinds::KindRow &row) override;
    void reportChanged() override;
    void batchStarted() override;
    void batchEnded() override;
    void showPercentProgress(int value, int scaleWidth, const QString &text) override;
    void clearProgress() override;
    void setBusy(bool on) override;
    void setStatusTexts(const QString &label4, const QString &label2) override;
    void setConvertButtonVisible(bool visible) override;

    QTimer tmrUnLo; // closes the window after a shelled run

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    BringoverCore &m_core;
    QLabel *Label2;
    QLabel *Label4;
    QListWidget *List1;
    QProgressBar *picProg;
    QPushButton *cmdConvertSingleAll;
    bool m_unloaded = false;
};
