// St6unst.exe: the suite's own stand-in for the setup toolkit's uninstaller.
//
//   St6unst.exe -n LOG
//
// Removes what the setup log LOG lists (see SetupLog.h): the files, the log itself and
// the folders that are empty afterwards. Prints one line per entry it removed or kept.
// Exit status: 0 everything removed, 1 something was kept, 2 LOG cannot be read,
// 64 wrong command line.

#include "SetupLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>

int main(int argc, char **argv)
{
    // Started detached, this program may outlive whoever reads its output; output that
    // nobody reads must not stop an uninstall halfway.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args.at(0).compare(QLatin1String("-n"), Qt::CaseInsensitive) != 0) {
        err << "usage: St6unst.exe -n LOG" << Qt::endl;
        return 64;
    }
    const QString logPath = args.at(1);
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        err << logPath << ": " << file.errorString() << Qt::endl;
        return 2;
    }
    const SetupLog log = SetupLog::parse(file.readAll());
    file.close();

    out << "Uninstalling " << (log.title.isEmpty() ? QStringLiteral("(no title)") : log.title)
        << Qt::endl;
    const RemovalReport report = removeInstallation(log, logPath);
    for (const QString &path : report.removed)
        out << "Removed: " << path << Qt::endl;
    for (const QString &kept : report.kept)
        out << "Kept: " << kept << Qt::endl;
    return report.kept.isEmpty() ? 0 : 1;
}
