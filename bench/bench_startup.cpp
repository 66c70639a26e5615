// Times the editor's start to its first painted window against a minimal Qt window
// program: each is started as a process and timed until it reports its first paint.
//
//   QT_QPA_PLATFORM=offscreen bench_startup [repetitions]     (default 15)
//   xvfb-run -a bench_startup [repetitions]                    (a real X server)
//
// Prints the median and the fastest start of each in milliseconds, and their ratio.
// Each run gets an empty settings folder of its own. The editor starts in an installation
// folder made here: the main program's file and the sound cues of this program's folder
// (ASounds), so that its start-up rules pass and its first sound is played as in use.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double startOnce(const QString &program, const QStringList &arguments)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // Qt wants its runtime folder to exist and be private.
    const QString run = home.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    QFile::setPermissions(run,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(20000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool painted = p.readLine().startsWith("painted");
    p.waitForFinished(5000);
    if (!painted) {
        std::fprintf(stderr, "%s did not report a painted window\n", qPrintable(program));
        std::exit(1);
    }
    return ms;
}

struct Figures
{
    double median, fastest;
};

Figures measure(const QString &program, const QStringList &arguments, int repetitions)
{
    startOnce(program, arguments); // warm the file cache
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(startOnce(program, arguments));
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// An installation folder for the editor: "Trayline.exe" and a copy of the sound cues.
bool makeInstallFolder(const QString &path)
{
    QFile mainProgram(path + QStringLiteral("/Trayline.exe"));
    if (!mainProgram.open(QIODevice::WriteOnly))
        return false;
    const QDir sounds(QCoreApplication::applicationDirPath() + QStringLiteral("/ASounds"));
    QDir().mkpath(path + QStringLiteral("/ASounds"));
    for (const QString &name : sounds.entryList(QDir::Files))
        QFile::copy(sounds.filePath(name), path + QStringLiteral("/ASounds/") + name);
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir install;
    if (!install.isValid() || !makeInstallFolder(install.path())) {
        std::fprintf(stderr, "cannot make an installation folder\n");
        return 1;
    }
    const Figures editor = measure(QStringLiteral(EDITOR_START), {install.path()}, repetitions);
    const Figures minimal = measure(QStringLiteral(MINIMAL_WINDOW), {}, repetitions);
    std::printf("%-28s %10s %10s\n", "start to first paint", "median ms", "fastest ms");
    std::printf("%-28s %10.1f %10.1f\n", "editor (frmTrackcard)", editor.median, editor.fastest);
    std::printf("%-28s %10.1f %10.1f\n", "minimal Qt window", minimal.median, minimal.fastest);
    std::printf("%-28s %10.2f\n", "ratio (median)", editor.median / minimal.median);
    return 0;
}
