// The integrity check ("Bringover /pt") over N case projects of CaseProjects (three 16 KB
// pictures each), as a process on a fresh temporary installation folder, against one cp
// of the same files.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_integrity [projects [repetitions]]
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
// Replaces any existing file; if the open fails nothing is written and nothing is reported.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// An installation folder with n converted projects in CaseProjects.
void fill(const QString &root, int n)
{
    // mkpath also creates root and each missing parent.
    for (const char *d : {"/Import", "/CaseProjects", "/Templates", "/config/Trayline", "/run"})
        QDir().mkpath(root + d);
    // This folder becomes XDG_RUNTIME_DIR in runMs; Qt expects it owned by the user with mode
    // 0700.
    QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The config folder becomes XDG_CONFIG_HOME, so the child reads this file.
    put(root + "/config/Trayline/Trayline.ini", "[CColors]\nIPTevtsnds=False\n");
    const QByteArray picture(16384, 'p');
    // encodeName turns root into its local 8-bit file-name form, so each project names its
    // pictures by absolute paths inside this folder, e.g. <root>/CaseProjects/p3t.tlp.
    const QByteArray folder = QFile::encodeName(root) + "/CaseProjects/";
    for (int i = 0; i < n; ++i) {
        const QByteArray base = "p" + QByteArray::number(i);
        // CRLF line ends; project 3's file is p3.CDL, naming p3t, p3b and p3e.
        put(root + "/CaseProjects/" + base + ".CDL",
            "[CDL_FILE]\r\ncrums1=Title\r\ncrums18=" + folder + base + "t.tlp\r\ncrums19=" +
                folder + base + "b.tlp\r\ncrums20=" + folder + base + "e.tlp\r\n");
        // Four files per project: CaseProjects starts with 4n, the number checked after the run.
        for (const char *s : {"t", "b", "e"})
            put(root + "/CaseProjects/" + base + s + ".tlp", picture);
    }
}

// Wall time only, from before the process starts until it has finished; -1 means no time limit.
double runMs(const QString &program, const QStringList &args, const QString &root)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    // A platform given by the caller is kept.
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Upper median: of 4 sorted values, the one at index 2; reps ≥ 1 keeps the vector non-empty.
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi returns 0 for a non-number, which the max turns into 1 project.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int reps = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    std::vector<double> check, copy;
    for (int r = 0; r < reps; ++r) {
        // A new folder each repetition, deleted when the iteration ends.
        QTemporaryDir a;
        fill(a.path(), n);
        QFile::copy(QStringLiteral(BRINGOVER_PATH), a.path() + "/Bringover");
        QFile::setPermissions(a.path() + "/Bringover",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The 700 ms close after the run is part of the program, not of the work.
        check.push_back(runMs(a.path() + "/Bringover", {"/pt"}, a.path()) - 700.0);
        // Only a warning on stderr; the timing is kept either way.
        if (QDir(a.path() + "/CaseProjects").entryList(QDir::Files).size() != 4 * n)
            std::fprintf(stderr, "the check did not bring every project back\n");
        QTemporaryDir b;
        fill(b.path(), n);
        // "--" ends cp's options, so no name is taken as an option.
        QStringList args{"--"};
        // Names are relative to b, the working directory runMs gives cp.
        for (const QString &f : QDir(b.path() + "/CaseProjects").entryList(QDir::Files))
            args << "CaseProjects/" + f;
        // The copy goes the other way from the bench above: CaseProjects into the existing Import
        // folder.
        args << "Import/";
        copy.push_back(runMs("cp", args, b.path()));
    }
    std::printf("projects %d, repetitions %d\n", n, reps);
    std::printf("Bringover /pt (without the 700 ms close): median %.1f ms\n", median(check));
    std::printf("cp of the same files:                      median %.1f ms\n", median(copy));
    // Above 1 means the check took longer than cp.
    std::printf("ratio: %.2f\n", median(check) / median(copy));
    return 0;
}
