// The built Relayer, run the way the suite runs it: copied into an installation folder,
// with its own settings store. All runs start together, so the whole test takes about as
// long as the longest run (5 s).

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <memory>

namespace {
// If the file cannot be opened, QVERIFY2 records a failure naming the path and returns from this
// helper only, so the caller carries on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A recognisable marker instead of an empty array makes a failed comparison show that the file
    // is absent.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Deterministic, so later slots can call it again and compare the bytes. At 262144 bytes it is far
// larger than the 16384-byte limit, so a limited run cannot finish copying it.
QByteArray freshUpdater()
{
    QByteArray b(256 * 1024, Qt::Uninitialized);
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(i * 13 + i / 509);
    return b;
}

// One run: an installation folder, a settings store and the program's command.
struct Run
{
    // Declared before folder and ini so that it exists when their initialisers call filePath; the
    // whole tree is removed when the Run is destroyed.
    QTemporaryDir root;
    QString folder = root.filePath("Tray line");
    // Lies under the directory that start() passes to the program as XDG_CONFIG_HOME.
    QString ini = root.filePath("config/Trayline/Trayline.ini");
    QString argument;
    // Must be set before start(); only then is the child modifier installed.
    bool limitFileSize = false;
    QProcess process;
    QElapsedTimer clock;
    // Stays -1 until the finished signal arrives; finished() takes a negative value to mean the
    // program never ended.
    qint64 elapsed = -1;

    Run()
    {
        // UpdtTemp is created up front so that tests can write download() into it.
        QDir().mkpath(folder + "/UpdtTemp");
        QDir().mkpath(root.filePath("run"));
        // Owner-only access (0700) is what the XDG base directory rules ask of XDG_RUNTIME_DIR.
        QFile::setPermissions(root.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(RELAYER_PATH, folder + "/Relayer");
        set("CColors", "dfPath", folder);
    }
    // Each call opens its own QSettings, which writes the value out when destroyed, so it is on
    // disk before the program starts.
    void set(const QString &section, const QString &key, const QString &value)
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(section + "/" + key, value);
    }
    // Reads the file afresh, so it sees whatever the program changed.
    bool has(const QString &section, const QString &key) const
    {
        return QSettings(ini, QSettings::IniFormat).contains(section + "/" + key);
    }
    QString download() const { return folder + "/UpdtTemp/TLupdt.exe"; }
    QString inService() const { return folder + "/TLupdt.exe"; }
    // Hidden entries are listed too, so any leftover dot-file breaks the exact list comparisons;
    // sorting by name keeps those lists stable.
    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }
    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program create its windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.path());
        if (limitFileSize) {
            // The copy cannot be completed: no file may grow beyond 16 KiB, and writing
            // further fails (instead of ending the program).
            process.setChildProcessModifier([] {
                // Both the soft and the hard limit are 16 KiB; because SIGXFSZ is ignored, a write
                // past the limit fails with EFBIG instead of ending the process.
                struct rlimit limit = {16 * 1024, 16 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            });
        }
        // Finished is delivered only while an event loop runs, which initTestCase provides.
        QObject::connect(&process, &QProcess::finished, [this] { elapsed = clock.elapsed(); });
        // Started just before the launch, so elapsed includes the program's start-up.
        clock.start();
        process.start(folder + "/Relayer", {argument});
    }
};
} // namespace

class tst_RelayerProgram : public QObject
{
    Q_OBJECT
    std::map<QString, std::unique_ptr<Run>> m_runs;

    // operator[] replaces, and so destroys, any earlier run with the same name.
    Run &add(const QString &name, const QString &argument)
    {
        auto &run = m_runs[name];
        run = std::make_unique<Run>();
        run->argument = argument;
        return *run;
    }
    // The run, after checking that it ended normally and took at least minMs.
    Run &finished(const QString &name, qint64 minMs)
    {
        // at() throws for a name that was never added.
        Run &run = *m_runs.at(name);
        // qFatal aborts the whole test run, not just the current slot.
        if (run.elapsed < 0)
            qFatal("%s did not end", qPrintable(name));
        if (run.process.exitStatus() != QProcess::NormalExit || run.process.exitCode() != 0)
            qWarning("%s: %s", qPrintable(name), run.process.readAllStandardError().constData());
        // QCOMPARE and QVERIFY return from the enclosing function on failure; the void lambda lets
        // them do so while finished still returns the run.
        [&] {
            QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.process.exitCode(), 0);
            // Ends by its timers: not before, and not much after.
            QVERIFY2(run.elapsed >= minMs - 20, qPrintable(QString::number(run.elapsed)));
            QVERIFY2(run.elapsed < minMs + 5000, qPrintable(QString::number(run.elapsed)));
        }();
        return run;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray fresh = freshUpdater();
        {
            add("uud without download", "/uud");
            Run &r = add("uud first updater", "/uud");
            write(r.download(), fresh);
            // Owner-executable, so that uudPutsTheDownloadInService can check the bit is carried
            // over.
            QFile::setPermissions(r.download(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        for (const char *name : {"uud both copies", "uud copy cannot complete"}) {
            Run &r = add(name, "/uud");
            write(r.download(), fresh);
            write(r.inService(), "old updater");
            // Only "uud copy cannot complete" ends in "complete", so only that run gets the
            // file-size limit.
            r.limitFileSize = QByteArray(name).endsWith("complete");
        }
        {
            Run &r = add("uud with a folder in the way", "/uud");
            write(r.download(), fresh);
            // A folder sits where the updater would be put in service.
            QDir().mkpath(r.inService());
        }
        for (const char *name : {"7 key absent", "7 registered file", "7.0 registered file"}) {
            // The first word becomes the argument: "7.0 registered file" gives "/7.0".
            const QString number = QString(name).section(' ', 0, 0);
            Run &r = add(name, '/' + number);
            write(r.folder + "/old.dll", "x");
            // A second key in the section shows whether the whole section gets cleared.
            r.set("Relayer", "9", r.folder + "/other.dll");
            // "7 key absent" does not end in "file", so it gets no number key.
            if (QByteArray(name).endsWith("file"))
                r.set("Relayer", number, r.folder + "/old.dll");
        }
        {
            // The system reports the program's folder with links resolved.
            Run &r = add("7 registered file, dfPath through a link", "/7");
            // dfPath names the link (with a trailing '/') while the registered file uses the real
            // path, so the two only match once the link is resolved.
            QFile::link(r.folder, r.root.filePath("Link"));
            r.set("CColors", "dfPath", r.root.filePath("Link") + "/");
            write(r.folder + "/old.dll", "x");
            r.set("Relayer", "9", r.folder + "/other.dll");
            r.set("Relayer", "7", r.folder + "/old.dll");
        }
        for (const char *word : {"x", "5x", "UUD"}) {
            Run &r = add(word, QStringLiteral("/") + word);
            write(r.folder + "/old.dll", "x");
            // Each word is registered as a key of its own, so that only how the word is treated
            // decides the outcome.
            r.set("Relayer", word, r.folder + "/old.dll");
            write(r.download(), fresh);
        }
        for (const char *name : {"other folder uud", "other folder 7", "dfPath absent"}) {
            // Only "other folder 7" ends in '7'; the other two run "/uud".
            Run &r = add(name, QByteArray(name).endsWith("7") ? "/7" : "/uud");
            // The "other" runs point dfPath at root, not at the program's folder; "dfPath absent"
            // removes the value the constructor set.
            if (QByteArray(name).startsWith("other"))
                r.set("CColors", "dfPath", r.root.path());
            else
                QSettings(r.ini, QSettings::IniFormat).remove("CColors/dfPath");
            write(r.download(), fresh);
            write(r.folder + "/old.dll", "x");
            r.set("Relayer", "7", r.folder + "/old.dll");
        }

        // Every run is started before any waiting, so all of them run at once.
        for (auto &[name, run] : m_runs)
            run->start();
        QEventLoop loop;
        QTimer poll;
        // Polls every 50 ms and quits once every run has recorded elapsed.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (auto &[name, run] : m_runs)
                if (run->elapsed < 0)
                    return;
            loop.quit();
        });
        poll.start(50);
        // A 60 s cap; any run still going is then caught by qFatal in finished().
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void uudWithoutDownload()
    {
        Run &r = finished("uud without download", 5000);
        QCOMPARE(r.entries(), QStringList({"Relayer", "UpdtTemp"}));
    }

    void uudPutsTheDownloadInService()
    {
        for (const char *name : {"uud first updater", "uud both copies"}) {
            Run &r = finished(name, 5000);
            // Compares contents byte for byte, not only existence.
            QCOMPARE(read(r.inService()), freshUpdater());
            QVERIFY(!QFile::exists(r.download()));
            QCOMPARE(r.entries(), QStringList({"Relayer", "TLupdt.exe", "UpdtTemp"}));
        }
        // Checked only for the run whose download was marked executable.
        QVERIFY(QFileInfo(m_runs.at("uud first updater")->inService()).isExecutable());
    }

    void uudThatCannotCopyLosesNothing()
    {
        Run &r = finished("uud copy cannot complete", 5000);
        QCOMPARE(read(r.download()), freshUpdater());
        QCOMPARE(read(r.inService()), QByteArray("old updater"));
        QCOMPARE(r.entries(), QStringList({"Relayer", "TLupdt.exe", "UpdtTemp"}));

        Run &folder = finished("uud with a folder in the way", 5000);
        QCOMPARE(read(folder.download()), freshUpdater());
        // The folder in the way is still a folder, not replaced by the file.
        QVERIFY(QFileInfo(folder.inService()).isDir());
        QCOMPARE(folder.entries(), QStringList({"Relayer", "TLupdt.exe", "UpdtTemp"}));
    }

    void numberWithItsKeyAbsentChangesNothing()
    {
        Run &r = finished("7 key absent", 3000);
        QVERIFY(QFile::exists(r.folder + "/old.dll"));
        QVERIFY(r.has("Relayer", "9"));
    }

    void numberDeletesTheRegisteredFileAndClearsTheSection()
    {
        for (const char *name : {"7 registered file", "7.0 registered file",
                                 "7 registered file, dfPath through a link"}) {
            Run &r = finished(name, 3000);
            QVERIFY(!QFile::exists(r.folder + "/old.dll"));
            // The other key in the section is gone too, so the whole section was cleared.
            QVERIFY(!r.has("Relayer", "9"));
            QVERIFY(!r.has("Relayer", "7"));
            // Other sections stay untouched.
            QVERIFY(r.has("CColors", "dfPath"));
        }
    }

    void otherWordsDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("x") << "x";
        QTest::newRow("5x") << "5x";
        QTest::newRow("UUD") << "UUD";
    }
    void otherWordsDoNothing()
    {
        QFETCH(QString, name);
        Run &r = finished(name, 3000); // waits 1 s like a number, ends 2 s later
        QVERIFY(QFile::exists(r.folder + "/old.dll"));
        QVERIFY(r.has("Relayer", name));
        QVERIFY(QFile::exists(r.download()));
        QVERIFY(!QFile::exists(r.inService()));
    }

    void outsideTheRegisteredFolderNothingChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("other folder, uud") << "other folder uud";
        QTest::newRow("other folder, 7") << "other folder 7";
        QTest::newRow("dfPath absent") << "dfPath absent";
    }
    void outsideTheRegisteredFolderNothingChanges()
    {
        QFETCH(QString, name);
        Run &r = finished(name, 2000);
        // Tighter than finished()'s upper bound of minMs + 5000, which would allow up to 6999 ms
        // here.
        QVERIFY(r.elapsed < 3000 + 2000);
        QVERIFY(QFile::exists(r.folder + "/old.dll"));
        QVERIFY(r.has("Relayer", "7"));
        QVERIFY(QFile::exists(r.download()));
        QVERIFY(!QFile::exists(r.inService()));
    }

    void picturesAreBuiltIn()
    {
        // PICTURES_DIR is given at build time; the images are checked without starting the
        // program.
        const QImage back(PICTURES_DIR "/RelayerBack.png");
        const QImage update(PICTURES_DIR "/RelayerUpdate.png");
        QCOMPARE(back.size(), QSize(500, 500));
        QCOMPARE(update.size(), QSize(480, 100));
        // Pictures, not empty canvases.
        QVERIFY(back.pixel(30, 30) != back.pixel(470, 470));
        QVERIFY(update.pixel(5, 5) != update.pixel(50, 50));
    }
};

QTEST_GUILESS_MAIN(tst_RelayerProgram)
#include "tst_relayerprogram.moc"
