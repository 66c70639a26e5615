// Bringover: the suite's project importer.
//
//   Bringover        the window, for the user
//   Bringover /p     converts every case project of Import (with a save dialog unless
//                    "Auto Convert & Save" is checked); /pa without any dialog
//   Bringover /t     the same for template projects; /ta without any dialog
//   Bringover /pt    checks both project folders (also /pta)
//
// A switched run closes the window by itself 700 ms after it ends. A second instance
// ends at once, silently. Every end exits with status 0.

#include "BringoverCore.h"
#include "DesktopHelpViewer.h"
#include "IntegrityChecker.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "ZipExtractor.h"
#include "ZippedProjects.h"
#include "frmBringover.h"
#include "frmIntegopt.h"
#include "frmLeftOvers.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = words.join(QLatin1Char(' '));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bringover"));
    SingleInstance instance(QStringLiteral("Bringover"));
    if (instance.anotherRunning())
        return 0;

    SuiteSettings settings = SuiteSettings::userStore();
    const InstallFolder folder = InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtCommonDialogs dialogs;
    QtSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("IPTevtsnds"), folder, player);
    DesktopHelpViewer help(prompter);
    Bringover::ImporterHelp helpFile([&settings, &folder] {
        return settings.GetSuiteSetting(SuiteSettings::CommonSection, QStringLiteral("dfHlpF"),
                                        folder.entry(QStringLiteral("TLHelp.chm")));
    });
    const Drives::LinuxDriveList drives;
    Bringover::LeftOversWindow leftOvers({help, helpFile, drives});
    BringoverCore core({folder, settings, prompter, dialogs, sounds,
                        [] { return QDateTime::currentDateTime(); },
                        [] { QCoreApplication::processEvents(); }, &leftOvers});
    ZipExtractor extractor;
    ZippedProjects zipped(extractor);
    core.setZippedSeam(&zipped);
    IntegrityChecker integrity(&help);
    frmBringover *owner = nullptr;
    frmBringover window(core, {help, helpFile, integrity, [&] {
                                   frmIntegopt options(settings, helpFile, help, sounds, owner);
                                   options.exec();
                               }});
    owner = &window;
    leftOvers.setOwner(&window);
    prompter.setParent(&window);
    dialogs.setParent(&window);
    window.Form_Load(commandLine);
    app.exec();
    return 0;
}
