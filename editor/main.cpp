// Trkcrd ("Cardwright"): the card editor of the suite.
//
//   Trkcrd                               the editor window
//   Trkcrd --export INPUT.crdx OUTPUT    reads INPUT and writes OUTPUT; no window:
//                                        OUTPUT.pdf the printed page, OUTPUT.png the
//                                        preview, any other name the document again
//   Trkcrd --tracks SOURCE... OUTPUT     a new document of the tracks of playlists, cue
//                                        sheets, audio files and folders; no window
//   Trkcrd FILE.crdx                     the editor window with FILE open

#include "BusyPointer.h"
#include "CdioDriveLayer.h"
#include "DesktopHelpViewer.h"
#include "ExportCommand.h"
#include "InstallFolder.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "SuiteSettings.h"
#include "TrackFilesDialog.h"
#include "frmCDdrives.h"
#include "frmTrackcard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {
// The commands for scripts: --export and --tracks.
int commandMain(int argc, char **argv, const char *command)
{
    // Scripts run the export without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QString::fromLatin1(command));
    if (std::strcmp(command, "--tracks") == 0) {
        if (at < 0 || at + 2 >= args.size()) {
            err << "usage: Trkcrd --tracks SOURCE... OUTPUT.crdx|OUTPUT.pdf|OUTPUT.png" << Qt::endl;
            return 64;
        }
        return runTracks(args.mid(at + 1, args.size() - at - 2), args.last(), err,
                         SuiteSettings::userStore(), InstallFolder::ofRunningProgram());
    }
    if (at < 0 || at + 2 >= args.size()) {
        err << "usage: Trkcrd --export INPUT.crdx OUTPUT.crdx|OUTPUT.pdf|OUTPUT.png" << Qt::endl;
        return 64;
    }
    return runExport(args.at(at + 1), args.at(at + 2), err, SuiteSettings::userStore(),
                     InstallFolder::ofRunningProgram());
}
} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--export") == 0 || std::strcmp(argv[i], "--tracks") == 0)
            return commandMain(argc, argv, argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trkcrd"));

    const SingleInstance instance(QStringLiteral("Trkcrd"));
    SuiteSettings settings = SuiteSettings::userStore();
    const InstallFolder folder = InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtCommonDialogs dialogs;
    QtSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("ISLevtsnds"), folder, player);
    DesktopHelpViewer help(prompter);

    frmTrackcard window({folder, settings, prompter, dialogs, sounds, help});
    prompter.setParent(&window);
    dialogs.setParent(&window);
    CdioDriveLayer cdDrives(CdioDriveLayer::extraDrivesFromEnvironment());
    window.setCdDialog([&](frmTrackcard &owner) {
        frmCDdrives dialog({folder, settings, cdDrives, help,
                            [&owner](const QString &item) { owner.appendItem(item); },
                            [&owner] { owner.cmdRefresh_Click(); }, QString()},
                           &owner);
        const NormalPointer normal;
        dialog.exec();
    });
    window.setTrackFilesDialog([](QWidget &owner) {
        const NormalPointer normal;
        return chooseTrackFiles(owner);
    });
    // Trkcrd FILE: the first argument that is no option names a document to open.
    QString startFile;
    for (const QString &a : app.arguments().mid(1)) {
        if (!a.startsWith(QLatin1Char('-'))) {
            startFile = a;
            break;
        }
    }
    // The window may close before it was ever shown (start-up rules not passed).
    QObject::connect(&window, &frmTrackcard::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (window.startUp(instance.anotherRunning())) {
        window.show();
        if (!startFile.isEmpty())
            window.openDocumentFile(startFile);
    }
    return app.exec();
}
