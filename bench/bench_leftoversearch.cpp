// The left-over pictures window's search of a drive against `find -xdev -name '*.CDL'` on
// the same tree: a temporary tree of N files (default 100,000) in folders of 100, one file
// in 50 a project file (case and template projects), walked repeatedly; medians.
//
//   bench_leftoversearch [files [repetitions]]
//   bench_leftoversearch --machine <picture name>
//                        searches every drive of this machine once for the project files
//                        that name the picture, and prints the results text

#include "FakeDriveList.h"
#include "LeftOversCore.h"
#include "ProjectWalker.h"
#include "SuiteFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Sorts a copy and returns the upper median; an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Replaces any file there; a failed open writes nothing and reports nothing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Only exactly two arguments select this mode; "--machine" alone falls through to the tree
    // bench, where atoi gives 0 and files becomes 100.
    if (argc == 3 && QByteArray(argv[1]) == "--machine") {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Import")));
        // The one-byte picture goes into the temporary installation's Import folder under the name
        // the user gave.
        writeFile(dir.filePath(QStringLiteral("Import/")) + QString::fromLocal8Bit(argv[2]), "P");
        SuiteSettings settings(dir.filePath(QStringLiteral("Trayline.ini")));
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        RecordingSoundPlayer player;
        EventSounds sounds(settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()),
                           player);
        // The installation is the temporary folder; the clock lambda returns the current time, and
        // the last member is left empty.
        const BringoverEnv env{InstallFolder(dir.path()),
                               settings,
                               prompter,
                               dialogs,
                               sounds,
                               [] { return QDateTime::currentDateTime(); },
                               {}};
        // The drives of this machine, each printed with its root, file system type and kind as a
        // number.
        const Drives::LinuxDriveList drives;
        for (const Drives::Drive &d : drives.drives())
            std::printf("drive %s (%s) kind %d\n", qPrintable(d.root), qPrintable(d.fsType),
                        int(d.kind));
        LeftOversCore core(env, drives);
        QElapsedTimer t;
        t.start();
        // The callbacks given here ignore the string and pump the event loop; time is counted from
        // the call until it returns.
        core.SearchDrives({}, {[](const QString &) {}, [] { QCoreApplication::processEvents(); }});
        std::printf("%.1f ms, %lld project files\n%s\n", t.nsecsElapsed() / 1e6,
                    static_cast<long long>(core.foundProjects().size()),
                    qPrintable(core.results()));
        return 0;
    }
    // At least 100 files, so at least one full folder.
    const int files = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("drive"));
    int cases = 0;
    // Project files are numbered by i, so the picture names they hold stay unique across the tree.
    for (int i = 0; i < files; ++i) {
        // Folders of 100 files, ten to a parent: a tree three levels deep.
        const int folder = i / 100;
        // File 1234 is in folder 12, i.e. drive/f1/g2; 100,000 files give 1,000 folders under 100
        // parents.
        const QString sub = root + QStringLiteral("/f%1/g%2").arg(folder / 10).arg(folder % 10);
        // The folder is created once, at the first of its 100 files.
        if (i % 100 == 0)
            QDir().mkpath(sub);
        // Files i and i+50 of each folder are case projects, so 100,000 files give 2,000 of them.
        if (i % 50 == 0) {
            ++cases;
            // Case project i names t<i>, b<i> and e<i>; project 4000 names b4000.tlp, the picture
            // placed in Import below, and is the only one to name it. With 4,000 files or fewer
            // there is no project 4000, and the missing match is reported on stderr.
            writeFile(sub + QStringLiteral("/p%1.CDL").arg(i),
                      QByteArrayLiteral("[CDL_FILE]\r\ncrums1=Title\r\ncrums18=C:\\x\\t") +
                          QByteArray::number(i) + ".tlp\r\ncrums19=C:\\x\\b" +
                          QByteArray::number(i) + ".tlp\r\ncrums20=C:\\x\\e" +
                          QByteArray::number(i) + ".tlp\r\n");
        } else if (i % 50 == 25) {
            // Offset 25 in each half-hundred gives a template project: 2,000 in 100,000 files.
            writeFile(sub + QStringLiteral("/p%1.QMX").arg(i), "[TRAYLINE_TEMPLATE_FILE]\r\n");
        } else {
            // Every other file is an empty .dat; 96,000 of them in 100,000 files.
            writeFile(sub + QStringLiteral("/x%1.dat").arg(i), QByteArray());
        }
    }
    const QString inst = dir.filePath(QStringLiteral("inst"));
    QDir().mkpath(inst + QStringLiteral("/Import"));
    writeFile(inst + QStringLiteral("/Import/b4000.tlp"), "B");

    SuiteSettings settings(dir.filePath(QStringLiteral("Trayline.ini")));
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("IPTevtsnds"), InstallFolder(inst), player);
    const BringoverEnv env{InstallFolder(inst),
                           settings,
                           prompter,
                           dialogs,
                           sounds,
                           [] { return QDateTime::currentDateTime(); },
                           {}};
    FakeDriveList drives;
    // The search sees a single ext4 mount at the tree's root, so it walks only the bench tree.
    drives.mounts << Drives::MountEntry{QStringLiteral("/dev/bench"), root, QStringLiteral("ext4")};

    QList<double> search, walk, find;
    qsizetype found = 0, foundByFind = 0;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer t;
        t.start();
        // Building the core falls inside the timed span, and each repetition starts with a fresh
        // one.
        LeftOversCore core(env, drives);
        core.SearchDrives({}, {[](const QString &) {}, [] { QCoreApplication::processEvents(); }});
        search << t.nsecsElapsed() / 1e6;
        found = core.foundProjects().size();
        // Only a warning; the time is still kept.
        if (!core.results().contains(QLatin1String("for the file:  b4000.tlp")))
            std::fprintf(stderr, "the match was not found\n");

        t.restart();
        qsizetype walked = 0;
        // Times the walk with no reading or matching; the callback only counts.
        ProjectWalker walker({{}, {}, [&](const QString &) { ++walked; }});
        walker.walk(root);
        walk << t.nsecsElapsed() / 1e6;

        t.restart();
        QProcess p;
        p.start(QStringLiteral("find"),
                {root, QStringLiteral("-xdev"), QStringLiteral("-name"), QStringLiteral("*.CDL")});
        p.waitForFinished(-1);
        // find prints one path per line, so counting newlines counts the matches.
        foundByFind = p.readAllStandardOutput().count('\n');
        find << t.nsecsElapsed() / 1e6;
    }
    std::printf("tree: %d files, %d case projects, %lld project files found by the search, "
                "%lld by find\n",
                files, cases, static_cast<long long>(found), static_cast<long long>(foundByFind));
    std::printf("search (walk, read every project, match), median ms: %.1f\n", median(search));
    std::printf("walk alone (both kinds listed), median ms:           %.1f\n", median(walk));
    std::printf("find -xdev -name '*.CDL', median ms:                 %.1f\n", median(find));
    // E.g. search 300 ms and find 100 ms print 3.00.
    std::printf("ratio search / find: %.2f   walk / find: %.2f\n", median(search) / median(find),
                median(walk) / median(find));
    return 0;
}
