#pragma once

#include "DocumentCommands.h"
#include "EditorDocument.h"
#include "SuiteSettings.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class HelpViewer;

// What the editor window works with; main() wires the real things, tests the fakes.
struct TrackcardContext
{
    InstallFolder folder;
    SuiteSettings &settings;
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds;
    HelpViewer &help;
};

// The editor's main window ("Cardwright").
class frmTrackcard : public QWidget
{
    Q_OBJECT
public:
    explicit frmTrackcard(TrackcardContext context, QWidget *parent = nullptr);
    ~frmTrackcard() override;

    // Runs the start-up rules; false when the window must close again (main program
    // missing, or another instance running), which it then does by itself.
    bool startUp(bool anotherInstanceRunning);

    EditorDocument &document() { return m_document; }
    DocumentCommands &commands() { return *m_commands; }

    bool PRJ_CHANGE() const { return m_document.PRJ_CHANGE(); }
    void setPRJ_CHANGE(bool changed) { m_document.setPRJ_CHANGE(changed); }

    // The pop-up help file of the controls: the editor's help file & "::/CWpops.txt".
    QString popupHelpFile() const { return m_popupHelpFile; }

    // The card is 6875 x 13800 twips; the window 9105 x 5715 twips at 15 twips per pixel.
    static constexpr int WidthTwips = 9105, HeightTwips = 5715, TwipsPerPixel = 15;

    // Controls by their given names, for the window's own handlers and for tests.
    QListWidget *List1 = nullptr;
    QLabel *picScalPre = nullptr;
    QPushButton *WLcmdPrint[5] = {};

Q_SIGNALS:
    // The window has closed (after the close check and the closing sound).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void showDocument();
    void WLcmdPrint_Click(int index);

    TrackcardContext m_ctx;
    EditorDocument m_document;
    DocumentCommands *m_commands = nullptr;
    QString m_popupHelpFile;
    bool m_started = false;
};
