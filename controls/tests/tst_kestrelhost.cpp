// The example host program: loads the library by path, creates the label, sets Caption,
// Postion and PndOn, saves its values and re-creates it from them; its modes; and the
// writer verstats-write's refusals.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the host and writer programs as child processes and checks their exit codes, the lines they
// print and the files they leave behind. Each slot makes a fresh temporary directory and points
// the host at the library and a store file inside it. savesAndReloads depends on two runs sharing
// one store: the first saves and the second loads. The data-driven slots pair a _data table with a
// body that fetches the same columns in the same order, and the writer cases also compare standard
// error and the destination file's bytes.
class tst_KestrelHost : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 if the process does not finish within the wait, so a hung host fails every
        // exit-code comparison.
        int exitCode = -1;
        // Standard output split on newlines with empty pieces dropped, so a trailing newline adds
        // no empty last entry.
        QStringList lines;
    };
    // Blocks for up to 30 seconds. On timeout it returns the Run with its defaults and no lines.
    // Standard error is never read here.
    static Run host(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral(KESTREL_HOST), arguments);
        Run r;
        if (!p.waitForFinished(30000))
            return r;
        r.exitCode = p.exitCode();
        r.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return r;
    }

private slots:
    void savesAndReloads()
    {
        QTemporaryDir dir;
        // Both runs below use this one store, which is how the second run sees what the first
        // saved.
        const QString store = dir.filePath(QStringLiteral("label.store"));
        const QStringList common = {QStringLiteral("--library"), QStringLiteral(KESTREL_LIBRARY),
                                    QStringLiteral("--store"), store, QStringLiteral("--batch")};

        // --pound lets the pound finish inside the run, so the expected output reports it ended
        // and shows PndOn back at 0.
        Run first =
            host(common + QStringList{"--caption", "Drive is Ready.", "--postion", "0", "--pound"});
        QCOMPARE(first.exitCode, 0);
        // Compared as a whole, in order: any extra, missing or reordered line fails. The save line
        // names six properties, more than the three that were set.
        QCOMPARE(first.lines, QStringList({"new instance", "pound ended", "Caption=Drive is Ready.",
                                           "Postion=0", "PndOn=0", "ForeColor=16777215",
                                           "saved Caption, Postion, ForeColor, ForeColorShadow, "
                                           "ForeColorPound, ForeColorPoundShadow (changed)",
                                           "DllCanUnloadNow=0"}));

        // No new values are passed, so this run only loads. Its first line is fixed and the rest
        // are checked by membership.
        Run second = host(common);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.lines.first(),
                 QStringLiteral("loaded Caption, Postion, ForeColor, ForeColorShadow, "
                                "ForeColorPound, ForeColorPoundShadow"));
        QVERIFY(second.lines.contains(QStringLiteral("Caption=Drive is Ready.")));
        QVERIFY(second.lines.contains(QStringLiteral("Postion=0")));
        QVERIFY(second.lines.contains(QStringLiteral("DllCanUnloadNow=0")));
    }

    // The meter, fed one period's bytes; the list, showing a file the writer made. Both
    // by programmatic identifier from the same library.
    void otherControls()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("verstats.dat"));
        QProcess writer;
        writer.start(QStringLiteral(KESTREL_WRITER), {file});
        // Two records, one per line, each field enclosed in > and <. The list run later must show
        // both as rows.
        writer.write(
            ">2.1.004<>03/15/2000<>Added printing, at last<>5<\n>2.2<>04/01/2001<>Fixes<>22<\n");
        // Closing the channel ends the writer's input. Without it the wait below would run out.
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);

        const QStringList common = {QStringLiteral("--library"), QStringLiteral(KESTREL_LIBRARY),
                                    QStringLiteral("--batch")};
        // The meter is fed 1000020 bytes for one period. The expected rate text and scale are what
        // the host prints for that count.
        const Run meter =
            host(common + QStringList{"--class", "Kestrel.ByteRateTransferX", "--store",
                                      dir.filePath("meter.store"), "--bytes", "1000020"});
        QCOMPARE(meter.exitCode, 0);
        QVERIFY(meter.lines.contains(QStringLiteral("event 7 Change")));
        QVERIFY(meter.lines.contains(QStringLiteral("BarTimerRate=error 393"))); // run mode
        QVERIFY(meter.lines.contains(QStringLiteral("rate text=Transfer Rate  60.0 MB/PM")));
        QVERIFY(meter.lines.contains(QStringLiteral("scale=0 16 32 48 64 80 96")));
        QVERIFY(meter.lines.contains(QStringLiteral("saved ")));

        // Same class and store in design mode, where BarTimerRate reads back as 1 instead of an
        // error.
        const Run design =
            host(common + QStringList{"--class", "Kestrel.ByteRateTransferX", "--mode", "design",
                                      "--store", dir.filePath("meter.store")});
        QVERIFY(design.lines.contains(QStringLiteral("BarTimerRate=1")));

        // --kill is passed together with the writer's file. The last check requires that file to
        // be gone once the run ends.
        const Run list =
            host(common + QStringList{"--class", "Kestrel.VerstatsX", "--store",
                                      dir.filePath("list.store"), "--file", file, "--kill"});
        QCOMPARE(list.exitCode, 0);
        QVERIFY(list.lines.contains(QStringLiteral("DisplayVersions=0")));
        QVERIFY(list.lines.contains(QStringLiteral("rows=2")));
        QVERIFY(list.lines.contains(
            QStringLiteral("row 2.1.004 | 03/15/2000 | Added printing, at last | 5")));
        QVERIFY(list.lines.contains(QStringLiteral("row 2.2 | 04/01/2001 | Fixes | 22")));
        QVERIFY(list.lines.contains(QStringLiteral("DllCanUnloadNow=0")));
        QVERIFY(!QFile::exists(file)); // KillFileOnUnload

        // An unknown programmatic identifier makes the host exit with 3.
        const Run none = host(common + QStringList{"--class", "Kestrel.Nothing"});
        QCOMPARE(none.exitCode, 3);
    }

    // Only run and design are modes, in any letter case; anything else changes nothing.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("timerRate"); // BarTimerRate as printed, "" for none
        QTest::newRow("run") << "run" << 0 << "error 393";
        QTest::newRow("Design") << "Design" << 0 << "1";
        QTest::newRow("RUN") << "RUN" << 0 << "error 393";
        // A misspelt or empty mode must exit with 6, print nothing on standard output and create
        // no store.
        QTest::newRow("misspelt") << "desing" << 6 << "";
        QTest::newRow("empty") << "" << 6 << "";
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(int, exitCode);
        QFETCH(QString, timerRate);
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("meter.store"));
        QProcess p;
        // Started directly instead of through host() because the refused cases read standard
        // error, which host() drops.
        p.start(QStringLiteral(KESTREL_HOST),
                {"--library", KESTREL_LIBRARY, "--class", "Kestrel.ByteRateTransferX", "--store",
                 store, "--batch", "--mode", mode});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), exitCode);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (exitCode == 0) {
            // The trailing newline makes the match whole, so a longer value that starts with the
            // expected text does not pass.
            QVERIFY2(out.contains("BarTimerRate=" + timerRate + '\n'), qPrintable(out));
            QVERIFY(QFile::exists(store));
        } else {
            QVERIFY(out.isEmpty());
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(err.contains("run or design") && err.contains("--mode <mode>"),
                     qPrintable(err));
            QVERIFY(!QFile::exists(store));
        }
    }

    // The writer writes all records or nothing; what FILE held stays.
    void writerRefuses_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<bool>("inputIsFolder");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The control character sits on the second input line, and the message must name that
        // line. Exit code 2 marks refused input.
        QTest::newRow("control character") << QByteArray(">1<>d<>s<>2<\n>2<>\x01<\n") << false
                                           << false << 2 << "line 2: a control character";
        // Scrambled, the first character becomes a double quote and the second a comma.
        QTest::newRow("double quote needing quotes")
            << QByteArray(">1<>d<>s<>2<\n\xc3\x8c\xc3\x8e\n") << false << false << 2
            << "line 2: its scrambled form holds a double quote";
        // A directory at the destination makes writing fail with exit code 1.
        QTest::newRow("folder in the file's place")
            << QByteArray(">1<>d<>s<>2<\n") << true << false << 1 << "cannot write";
        // No input bytes are used here. The body redirects standard input from a directory so that
        // reading it fails.
        QTest::newRow("standard input unreadable")
            << QByteArray() << false << true << 1 << "cannot read standard input";
    }
    void writerRefuses()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, folderInTheWay);
        QFETCH(bool, inputIsFolder);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("verstats.dat"));
        // Known earlier content. After each refusal the file must still hold exactly these bytes.
        const QByteArray before("\"kept\"\r\n");
        if (folderInTheWay) {
            // Creates a directory at the very path the writer is told to write.
            QVERIFY(QDir().mkpath(file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        }
        QProcess writer;
        // When input comes from a directory, nothing is written to the pipe, because the process
        // has no pipe for standard input.
        if (inputIsFolder)
            writer.setStandardInputFile(dir.path());
        writer.start(QStringLiteral(KESTREL_WRITER), {file});
        if (!inputIsFolder) {
            writer.write(input);
            writer.closeWriteChannel();
        }
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), exitCode);
        const QString err = QString::fromUtf8(writer.readAllStandardError());
        QVERIFY2(err.startsWith("verstats-write: ") && err.contains(message), qPrintable(err));
        // A directory in the way must still be a directory afterwards. Otherwise the file must
        // still be a plain file holding its old bytes.
        QCOMPARE(QFileInfo(file).isDir(), folderInTheWay);
        if (!folderInTheWay) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }

    void missingLibrary()
    {
        QTemporaryDir dir;
        const Run r = host({QStringLiteral("--library"), dir.filePath(QStringLiteral("none.so")),
                            QStringLiteral("--batch")});
        // A library path that does not exist makes the host exit with 2.
        QCOMPARE(r.exitCode, 2);
    }
};

// Everything runs in child processes, so no GUI application object is created.
QTEST_GUILESS_MAIN(tst_KestrelHost)
#include "tst_kestrelhost.moc"
