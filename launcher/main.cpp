// Relayer: the suite's update launcher.
//
//   Relayer /uud   puts the downloaded updater UpdtTemp/TLupdt.exe in service
//   Relayer /N     deletes the file registered under key N of section "Relayer"
//
// The command is the program's arguments joined by blanks, without its first character
// (the switch character). It acts only when started from the folder registered as
// "dfPath" in section "CColors", shows its window for a few seconds and ends by itself.

#include "Relayer.h"
#include "frmRelayer.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = words.join(QLatin1Char(' '));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Relayer"));
    SuiteSettings settings = SuiteSettings::userStore();
    Relayer relayer(InstallFolder::ofRunningProgram(), settings, commandLine,
                    [] { QCoreApplication::processEvents(); });
    frmRelayer window(relayer, QPixmap(QStringLiteral(":/relayer/RelayerBack.png")),
                      QPixmap(QStringLiteral(":/relayer/RelayerUpdate.png")));
    QObject::connect(&window, &frmRelayer::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.Form_Load();
    return app.exec();
}
