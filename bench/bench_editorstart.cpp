// The editor's start to its first painted window, as Trkcrd's main() starts it: the single
// instance lock, the editor's wiring, the start-up rules (fonts, theme, first sound) and the
// window shown. The installation folder is the first argument (bench_startup makes one with
// the main program and the sound cues); without it, the folder of this program.
// Started by bench_startup.
#include "DesktopHelpViewer.h"
#include "InstallFolder.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "StartupProbe.h"
#include "SuiteSettings.h"
#include "frmTrackcard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trkcrd"));
    const SingleInstance instance(QStringLiteral("Trkcrd"));
    SuiteSettings settings = SuiteSettings::userStore();
    const InstallFolder folder = argc > 1 ? InstallFolder(QString::fromLocal8Bit(argv[1]))
                                          : InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtCommonDialogs dialogs;
    QtSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("ISLevtsnds"), folder, player);
    DesktopHelpViewer help(prompter);
    frmTrackcard window({folder, settings, prompter, dialogs, sounds, help});
    prompter.setParent(&window);
    dialogs.setParent(&window);
    FirstPaintProbe probe(&window);
    if (!window.startUp(instance.anotherRunning()))
        return 1; // not an installation folder: nothing to time
    window.show();
    return app.exec();
}
