// The example host program: loads the library by path, creates the label, sets Caption,
// Postion and PndOn, saves its values and re-creates it from them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_KestrelHost : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QStringList lines;
    };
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
        const QString store = dir.filePath(QStringLiteral("label.store"));
        const QStringList common = {QStringLiteral("--library"), QStringLiteral(KESTREL_LIBRARY),
                                    QStringLiteral("--store"), store, QStringLiteral("--batch")};

        Run first =
            host(common + QStringList{"--caption", "Drive is Ready.", "--postion", "0", "--pound"});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.lines, QStringList({"new instance", "pound ended", "Caption=Drive is Ready.",
                                           "Postion=0", "PndOn=0", "ForeColor=16777215",
                                           "saved Caption, Postion, ForeColor, ForeColorShadow, "
                                           "ForeColorPound, ForeColorPoundShadow (changed)",
                                           "DllCanUnloadNow=0"}));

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
        writer.write(
            ">2.1.004<>03/15/2000<>Added printing, at last<>5<\n>2.2<>04/01/2001<>Fixes<>22<\n");
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);

        const QStringList common = {QStringLiteral("--library"), QStringLiteral(KESTREL_LIBRARY),
                                    QStringLiteral("--batch")};
        const Run meter =
            host(common + QStringList{"--class", "Kestrel.ByteRateTransferX", "--store",
                                      dir.filePath("meter.store"), "--bytes", "1000020"});
        QCOMPARE(meter.exitCode, 0);
        QVERIFY(meter.lines.contains(QStringLiteral("event 7 Change")));
        QVERIFY(meter.lines.contains(QStringLiteral("BarTimerRate=error 393"))); // run mode
        QVERIFY(meter.lines.contains(QStringLiteral("rate text=Transfer Rate  60.0 MB/PM")));
        QVERIFY(meter.lines.contains(QStringLiteral("scale=0 16 32 48 64 80 96")));
        QVERIFY(meter.lines.contains(QStringLiteral("saved ")));

        const Run design =
            host(common + QStringList{"--class", "Kestrel.ByteRateTransferX", "--mode", "design",
                                      "--store", dir.filePath("meter.store")});
        QVERIFY(design.lines.contains(QStringLiteral("BarTimerRate=1")));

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

        const Run none = host(common + QStringList{"--class", "Kestrel.Nothing"});
        QCOMPARE(none.exitCode, 3);
    }

    // The writer writes all records or nothing.
    void writerRefuses_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("control character") << QByteArray(">1<>d<>s<>2<\n>2<>\x01<\n") << false << 2;
        QTest::newRow("folder in the file's place") << QByteArray(">1<>d<>s<>2<\n") << true << 1;
    }
    void writerRefuses()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, folderInTheWay);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("verstats.dat"));
        if (folderInTheWay)
            QVERIFY(QDir().mkpath(file));
        QProcess writer;
        writer.start(QStringLiteral(KESTREL_WRITER), {file});
        writer.write(input);
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), exitCode);
        QVERIFY(QString::fromUtf8(writer.readAllStandardError()).startsWith("verstats-write: "));
        QCOMPARE(QFileInfo(file).isDir(), folderInTheWay);
        QVERIFY(folderInTheWay || !QFile::exists(file));
    }

    void missingLibrary()
    {
        QTemporaryDir dir;
        const Run r = host({QStringLiteral("--library"), dir.filePath(QStringLiteral("none.so")),
                            QStringLiteral("--batch")});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(tst_KestrelHost)
#include "tst_kestrelhost.moc"
