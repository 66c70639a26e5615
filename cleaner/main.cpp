// Oldsweep: the suite's prior-install cleaner. Runs once in the installation folder of
// the main designer and closes by itself.
//
//   Oldsweep        the run with its window, pauses and messages
//   Oldsweep ARGS   any argument, even an empty one: the silent run (no pauses, messages
//                   or error log)
//
// Without any display (neither DISPLAY nor WAYLAND_DISPLAY) it runs on Qt's offscreen
// platform, silently, so that a setup script can run it. Exit status: 0 after a run
// (also when a second instance ends at once), 2 when the folder holds no Trayline.exe.

#include "FileRegistry.h"
#include "Oldsweep.h"
#include "QtPrompter.h"
#include "SingleInstance.h"
#include "frmPriorTLI.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString commandLine = Oldsweep::commandLineOf(arguments); // not empty when argc > 1

    // No display: nobody could see a message or answer it, so the run is the silent one.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (commandLine.isEmpty())
            commandLine = QStringLiteral("/s");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oldsweep"));
    const SingleInstance instance(QStringLiteral("Oldsweep"));
    if (instance.anotherRunning())
        return 0;

    FileRegistry registry = FileRegistry::userHive();
    QtPrompter prompter;
    frmPriorTLI *window = nullptr;
    Oldsweep run({InstallFolder::ofRunningProgram(), registry, prompter, commandLine,
                  [] { return QDateTime::currentDateTime(); },
                  [&window](int ms) {
                      if (window)
                          window->pause(ms);
                  }});
    frmPriorTLI form(run);
    window = &form;
    run.setView(&form);
    prompter.setParent(&form);
    return form.Form_Load();
}
