// Bringover: the suite's project importer.
// TODO(lead): the importer core's batches in place of UnwiredCommands.

#include "DesktopHelpViewer.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "SuiteSettings.h"
#include "frmBringover.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = words.join(QLatin1Char(' '));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bringover"));
    const SingleInstance instance(QStringLiteral("Bringover"));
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
        return settings.GetSuiteSetting(QStringLiteral("CColors"), QStringLiteral("dfHlpF"),
                                        folder.entry(QStringLiteral("TLHelp.chm")));
    });
    Bringover::UnwiredCommands commands;
    frmBringover window(
        {folder, settings, prompter, dialogs, sounds, help, helpFile, commands, {}});
    prompter.setParent(&window);
    dialogs.setParent(&window);
    QObject::connect(&window, &frmBringover::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.startUp(false);
    window.show();
    QCoreApplication::processEvents();
    window.runCommandLine(commandLine);
    app.exec();
    return 0;
}
