// Trkcrd ("Cardwright"): the card editor of the suite.
//
//   Trkcrd                               the editor window
//   Trkcrd --export INPUT.crdx OUTPUT    reads INPUT and writes OUTPUT; no window:
//                                        OUTPUT.pdf the printed page, OUTPUT.png the
//                                        preview, any other name the document again

#include "BusyPointer.h"
#include "DesktopHelpViewer.h"
#include "ExportCommand.h"
#include "InstallFolder.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "SuiteSettings.h"
#include "CdioDriveLayer.h"
#include "frmCDdrives.h"
#include "frmTrackcard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {
int exportMain(int argc, char **argv)
{
    // Scripts run the export without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--export"));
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
        if (std::strcmp(argv[i], "--export") == 0)
            return exportMain(argc, argv);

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
    // The window may close before it was ever shown (start-up rules not passed).
    QObject::connect(&window, &frmTrackcard::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (window.startUp(instance.anotherRunning()))
        window.show();
    return app.exec();
}
