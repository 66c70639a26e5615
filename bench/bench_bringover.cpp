// Converting 1,000 case projects with "Bringover /pa" against copying the same 4,000
// files with cp, each as a process on a fresh temporary installation folder.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_bringover [projects [repetitions]]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Writes bytes to path, replacing any file already there; if the file cannot be opened nothing is
// written and nothing is reported, so a missing file only shows in the count check in main.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// An installation folder with n projects of three 16 KB pictures in Import.
void fill(const QString &root, int n)
{
    // mkpath also creates root and any other missing parents.
    QDir().mkpath(root + "/Import");
    QDir().mkpath(root + "/config/Trayline");
    QDir().mkpath(root + "/run");
    // The run folder becomes XDG_RUNTIME_DIR in runMs, and Qt expects a runtime directory owned by
    // the user with mode 0700.
    QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The config folder becomes XDG_CONFIG_HOME in runMs, so this is the settings file the child
    // program reads.
    put(root + "/config/Trayline/Trayline.ini", "[CColors]\nIPTevtsnds=False\n");
    // A single 16,384-byte buffer is reused for every picture.
    const QByteArray picture(16384, 'p');
    for (int i = 0; i < n; ++i) {
        // Base names run p0, p1, …; project 7 gives p7.CDL beside p7t.tlp, p7b.tlp and p7e.tlp.
        const QByteArray base = "p" + QByteArray::number(i);
        // The project file uses CRLF line ends and names its three pictures by Windows-style paths
        // whose file names match the .tlp files written next to it.
        put(root + "/Import/" + base + ".CDL", "[CDL_FILE]\r\ncrums1=Title\r\ncrums18=C:\\x\\" +
                                                   base + "t.tlp\r\ncrums19=C:\\x\\" + base +
                                                   "b.tlp\r\ncrums20=C:\\x\\" + base + "e.tlp\r\n");
        // Each project makes four files, one .CDL and three .tlp, so Import holds 4n files, the
        // number main checks for afterwards.
        for (const char *s : {"t", "b", "e"})
            put(root + "/Import/" + base + s + ".tlp", picture);
    }
}

// Sums user and system time of the children waited for so far, in ms; e.g. user 1 s 250,000 µs and
// system 0 s 500,000 µs give (1 + 0) × 1000 + (250,000 + 500,000) / 1000 = 1750 ms.
double childCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1000.0 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1000.0;
}

// Wall time of one run; cpu receives the processor time (user + system) it used.
double runMs(const QString &program, const QStringList &args, const QString &root, double &cpu)
{
    // Read before the start, so the difference taken after the wait holds only this child's time.
    const double cpuBefore = childCpuMs();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both folders point into the temporary installation, so the child reads the settings written
    // by fill and writes nothing into the user's own folders.
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    // A platform set by the caller is kept; only a missing one becomes offscreen.
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root);
    QElapsedTimer t;
    t.start();
    // The timer starts before the process does, so wall time includes creating the process.
    p.start(program, args);
    // -1 waits with no time limit; the CPU reading comes after the child has been reaped.
    p.waitForFinished(-1);
    const double wall = double(t.nsecsElapsed()) / 1e6;
    cpu = childCpuMs() - cpuBefore;
    return wall;
}

// Takes a copy, sorts it and returns the upper median: of 4 values the one at index 2. The vector
// must not be empty, which reps ≥ 1 ensures.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so a bad argument becomes 1 project.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int reps = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    std::vector<double> importer, copy, importerCpu, copyCpu;
    double cpu = 0;
    for (int r = 0; r < reps; ++r) {
        // Each repetition gets a new folder, removed when the iteration ends.
        QTemporaryDir a;
        fill(a.path(), n);
        QFile::copy(QStringLiteral(BRINGOVER_PATH), a.path() + "/Bringover");
        QFile::setPermissions(a.path() + "/Bringover",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The 700 ms close after the run is part of the program, not of the work.
        importer.push_back(runMs(a.path() + "/Bringover", {"/pa"}, a.path(), cpu) - 700.0);
        importerCpu.push_back(cpu);
        // Only a warning on stderr: the timing of that run is still kept.
        if (QDir(a.path() + "/CaseProjects").entryList(QDir::Files).size() != 4 * n)
            std::fprintf(stderr, "Bringover did not convert every project\n");
        QTemporaryDir b;
        fill(b.path(), n);
        // cp with several sources needs the target folder to exist.
        QDir().mkpath(b.path() + "/CaseProjects");
        // "--" ends cp's options, so no file name is read as an option.
        QStringList args{"--"};
        // Relative names work because runMs sets the working directory to b.
        for (const QString &f : QDir(b.path() + "/Import").entryList(QDir::Files))
            args << "Import/" + f;
        args << "CaseProjects/";
        copy.push_back(runMs("cp", args, b.path(), cpu));
        copyCpu.push_back(cpu);
    }
    std::printf("projects %d, repetitions %d\n", n, reps);
    std::printf("Bringover /pa (without the 700 ms close): median %.1f ms\n", median(importer));
    std::printf("cp of the same files:                      median %.1f ms\n", median(copy));
    // A ratio above 1 means Bringover took longer than cp.
    std::printf("ratio: %.2f\n", median(importer) / median(copy));
    std::printf("processor time (user + system): Bringover %.1f ms, cp %.1f ms, ratio %.2f\n",
                median(importerCpu), median(copyCpu), median(importerCpu) / median(copyCpu));
    return 0;
}
