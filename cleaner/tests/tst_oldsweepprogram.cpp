// The built Oldsweep, run as a setup script runs it: copied into an installation folder,
// with the user's registry hive, without a display.

#include "CleanerRules.h"
#include "FileRegistry.h"
#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <utime.h>

namespace {
// Creates any missing parent folders, writes the bytes, then sets both access and modification
// time to now minus secondsAgo. This lets the three St6unst logs in the folder differ in age: 200,
// 100 and 10 seconds old.
void write(const QString &path, const QByteArray &bytes, int secondsAgo = 0)
{
    // The "old" folder does not exist before its log is written, so mkpath is needed here and not
    // only in the constructor.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
    f.close();
    const time_t t = time(nullptr) - secondsAgo;
    utimbuf times{t, t};
    // utime takes the native encoding of the path, which is why the QString goes through
    // QFile::encodeName.
    utime(QFile::encodeName(path).constData(), &times);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a comparison shows that marker rather
    // than an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every log carries the same product title line, so only the file names, ages and registry entries
// tell them apart.
const QByteArray kLog = "CONFIG: Title: \"Trayline\"\r\n";

// Each test builds a fresh Installation. Members initialise in declaration order, so root must
// come first for folder and other to be derived from it. The hive is the user's real hive and is
// shared across tests, which is why the constructor deletes the uninstall key before adding
// entries.
struct Installation
{
    QTemporaryDir root;
    // The folder name contains a blank, so every run goes through a path with a space in it.
    QString folder = root.filePath("Tray line");
    QString other = root.filePath("old");
    FileRegistry hive = FileRegistry::userHive();

    Installation()
    {
        QDir().mkpath(folder);
        // OLDSWEEP_PATH names the built program; it is copied so that it runs from inside the
        // installation folder.
        QVERIFY(QFile::copy(OLDSWEEP_PATH, folder + "/Oldsweep"));
        write(folder + "/Trayline.exe", "main program");
        write(folder + "/St6unst.000", kLog, 200);
        write(folder + "/St6unst.001", kLog, 100);
        write(folder + "/ST6UNST.LOG", kLog, 10);
        write(other + "/St6unst.log", kLog, 10);
        // Both listed paths lie under /old; silentRun expects them rebased onto the installation
        // folder.
        write(folder + "/iupdates.dat", "/old/ASounds/new.wav\r\n/old/b.txt\r\n");
        hive.deleteKey(CleanerRules::kUninstallKey);
        // Entry #1 points at the oldest log, #2 at ST6UNST.LOG in the folder, and #3 at the log in
        // the other folder.
        entry("ST6UNST #1", folder + "/St6unst.000");
        entry("ST6UNST #2", folder + "/ST6UNST.LOG");
        entry("ST6UNST #3", other + "/St6unst.log");
    }
    void entry(const QString &name, const QString &log)
    {
        const QString key = CleanerRules::kUninstallKey + "\\" + name;
        // Only this first write is checked; a failing hive shows up here before the rest of the
        // entry is written.
        QCOMPARE(hive.setValue(key, "DisplayName", RegistryValue::fromString("Trayline")),
                 RegistryStatus::Ok);
        hive.setValue(key, "UninstallString",
                      RegistryValue::fromString("/w/St6unst.exe -n \"" + log + "\""));
    }
    QStringList entries() const { return hive.subKeys(CleanerRules::kUninstallKey); }
    QStringList logs() const
    {
        // Without QDir::CaseSensitive the name filter matches case-insensitively, so ST6UNST.LOG
        // is listed with the two St6unst files, sorted by name.
        return QDir(folder).entryList({"St6unst.*"}, QDir::Files, QDir::Name);
    }

    // Runs the program without a display; its exit code, or -1 when it did not end.
    int run(const QStringList &args, qint64 *elapsedMs = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing every display variable leaves Qt no display to open, as under a setup script.
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(v);
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(folder + "/Oldsweep", args);
        // Gives up after 30 seconds. It kills the process and waits again so no child is left
        // behind, then reports -1.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (elapsedMs)
            *elapsedMs = clock.elapsed();
        // A crash also reports -1, so only a normal exit yields a real code.
        if (p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }
};
} // namespace

class tst_OldsweepProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The silent run: the superseded entries and logs go, the newest stays, the update
    // list is rebased. Without a display and without a command line it is the same run.
    void silentRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("/s") << QStringList({"/s"});
        QTest::newRow("no command line, no display") << QStringList();
    }
    void silentRun()
    {
        QFETCH(QStringList, args);
        Installation in;
        qint64 elapsed = 0;
        QCOMPARE(in.run(args, &elapsed), 0);
        // Only entry #2 is kept, and with it the one log it names; the other two entries and both
        // of their logs are removed.
        QCOMPARE(in.entries(), QStringList({"ST6UNST #2"}));
        QCOMPARE(in.logs(), QStringList({"ST6UNST.LOG"}));
        QVERIFY(!QFile::exists(in.other + "/St6unst.log"));
        // "/old/ASounds/new.wav" becomes folder + "/ASounds/new.wav", and "/old/b.txt" becomes
        // folder + "/b.txt".
        QCOMPARE(read(in.folder + "/iupdates.dat"),
                 (in.folder + "/ASounds/new.wav\r\n" + in.folder + "/b.txt\r\n").toUtf8());
        QVERIFY(!QFile::exists(in.folder + "/errorlog.dat"));
        QVERIFY2(elapsed < 10000, "a silent run does not pause");
    }

    void refusedOutsideTheProductFolder()
    {
        Installation in;
        // Without Trayline.exe the folder is not taken for the product folder, so the run ends
        // with code 2 and leaves all three entries and logs.
        QFile::remove(in.folder + "/Trayline.exe");
        QCOMPARE(in.run({"/s"}), 2);
        QCOMPARE(in.entries().size(), 3);
        QCOMPARE(in.logs().size(), 3);
    }

    void secondInstanceEndsAtOnce()
    {
        Installation in;
        // The test holds the "Oldsweep" instance for the whole function. The started program finds
        // it taken and ends with 0, changing nothing.
        const SingleInstance first(QStringLiteral("Oldsweep"));
        QVERIFY(!first.anotherRunning());
        QCOMPARE(in.run({"/s"}), 0);
        QCOMPARE(in.entries().size(), 3);
        QCOMPARE(in.logs().size(), 3);
    }
};

// Runs the tests without a QGuiApplication, so the test process itself needs no display.
QTEST_GUILESS_MAIN(tst_OldsweepProgram)
#include "tst_oldsweepprogram.moc"
