#pragma once

#include <QDialog>

class GrabframeCore;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Set capture saving names": the three saving names, modal over the main window. OK
// (the default button, Return) checks them and writes them; the close command (and
// Escape) discards the edits. Either plays the closing sound.
class frmSavingNames : public QDialog
{
    Q_OBJECT
public:
    explicit frmSavingNames(GrabframeCore &core, QWidget *parent = nullptr);

    // Keeps the dialog above all other windows while true.
    bool OnTop() const { return m_onTop; }
    void setOnTop(bool bSetting);

    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtdfnMs[3] = {};
    QLabel *lblnMS[4] = {};
    QPushButton *cmdOK = nullptr;

public Q_SLOTS:
    void cmdOK_Click();
    void reject() override; // the close command and Escape
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(bool fromOK);

    GrabframeCore &m_core;
    bool m_onTop = false;
    bool m_finished = false;
};
