#pragma once

#include "BringoverRules.h"
#include "IntegrityOptions.h"
#include "Twips.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class EventSounds;
class HelpViewer;

// "Integrity check options": what happens with pictures left over after a check (dorp)
// and three check boxes (dorpro, dorprA, shllprA). Reads the settings when it opens and
// writes them whenever it closes (OK, Escape or its close box). Minimising, restoring and
// maximising it sound as in the main window.
class frmIntegopt : public QDialog
{
    Q_OBJECT
public:
    // 4905 x 4785 twips.
    static constexpr int WidthPx = Twips::px(4905), HeightPx = Twips::px(4785);

    frmIntegopt(SuiteSettings &settings, Bringover::ImporterHelp &helpFile, HelpViewer &help,
                EventSounds &sounds, QWidget *owner = nullptr);

    static QString caption();
    // What the controls show now.
    IntegrityOptions::Values values() const;

    QRadioButton *optETO[3] = {};
    QCheckBox *chkRST[3] = {};
    QLabel *chkRSTText[3] = {}; // the check boxes' captions, word-wrapped; a click toggles
    QPushButton *cmdOK = nullptr;
    QLabel *Image1 = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chkRST_Click();

    SuiteSettings &m_settings;
    Bringover::ImporterHelp &m_helpFile;
    HelpViewer &m_help;
    EventSounds &m_sounds;
    bool m_saved = false;
};
