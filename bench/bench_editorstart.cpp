// The editor's start to its first painted window: the editor's wiring from main(), its
// window shown (the start-up rules left out, they would close the window outside an
// installation folder). Started by bench_startup.
#include "DesktopHelpViewer.h"
#include "InstallFolder.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "StartupProbe.h"
#include "SuiteSettings.h"
#include "frmTrackcard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trkcrd"));
    SuiteSettings settings = SuiteSettings::userStore();
    const InstallFolder folder = InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtCommonDialogs dialogs;
    QtSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("ISLevtsnds"), folder, player);
    DesktopHelpViewer help(prompter);
    frmTrackcard window({folder, settings, prompter, dialogs, sounds, help});
    FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
