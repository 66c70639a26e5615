// UnInstaller ("FH-UnInstaller"): the suite's uninstall front end. Takes no arguments.
// Finds the setup log in its own folder, asks, removes the files later updates added and
// starts the setup's uninstaller St6unst.exe on the log (see WindowsFolder.h for where
// that program is looked for). Shows no window besides its message boxes.

#include "QtPrompter.h"
#include "UnInstaller.h"
#include "WindowsFolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("UnInstaller"));

    const InstallFolder folder = InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtProcessLauncher launcher;
    UnInstaller uninstaller({folder, windowsFolder(folder), prompter, launcher});
    uninstaller.Form_Load();
    return 0;
}
