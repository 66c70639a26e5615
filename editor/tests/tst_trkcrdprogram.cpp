// The Trkcrd program as scripts call it.

#include "CrdxFormat.h"
#include "SuiteSettings.h"
#include "TrackFixtures.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Returns an empty array when the file cannot be opened, so comparing against a missing file
// compares against empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// exitCode stays -1 after a timeout or a crash, so a hung or crashed run never matches an expected
// code. err holds the whole standard error output.
struct Run
{
    int exitCode = -1;
    QByteArray err;
};

// Removing the display variables makes the program run without a display, as a script would.
// Passing a different program lets a test start it through a shell. If the process does not finish
// within 30 s, the default Run is returned.
Run trkcrd(const QStringList &args, bool withDisplay = false,
           const QString &program = QStringLiteral(TRKCRD_PATH))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!withDisplay) {
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    // The exit code is used only for a normal exit, and a crash gives -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}
} // namespace

class tst_TrkcrdProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportRoundTrips_data()
    {
        QTest::addColumn<QString>("file");
        // Each .crdx file in the test data becomes a row, except those named "bad…", which are
        // kept for the failure tests.
        for (const QString &name : QDir(TEST_DATA).entryList({"*.crdx"}))
            if (!name.startsWith("bad"))
                QTest::newRow(qPrintable(name)) << name;
    }
    void exportRoundTrips()
    {
        QFETCH(QString, file);
        QTemporaryDir out;
        const QString input = QStringLiteral(TEST_DATA "/") + file;
        const Run r = trkcrd({"--export", input, out.filePath("out.crdx")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        // Exporting an unchanged document must give back the input byte for byte and print
        // nothing.
        QCOMPARE(readAll(out.filePath("out.crdx")), readAll(input));
    }

    void exportReportsTheFailingRecord()
    {
        QTemporaryDir out;
        const QString input = QStringLiteral(TEST_DATA "/bad-fontsize.crdx");
        const Run r = trkcrd({"--export", input, out.filePath("out.crdx")});
        // For an unreadable input the test expects code 2, an error naming the record where
        // reading stopped (6 for this file), and no output file created.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith((input + ": stopped reading at record 6: ").toUtf8()),
                 r.err.constData());
        QVERIFY(!QFile::exists(out.filePath("out.crdx")));

        const Run missing =
            trkcrd({"--export", out.filePath("none.crdx"), out.filePath("out.crdx")});
        QCOMPARE(missing.exitCode, 2);
        QVERIFY(missing.err.contains("stopped reading at record 1: "));
        QVERIFY(!QFile::exists(out.filePath("out.crdx")));
    }

    void exportOfAPipeOrDeviceStopsAtRecord1_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("named pipe") << "fifo.crdx";
        QTest::newRow("link to /dev/zero") << "zero.crdx";
        QTest::newRow("folder") << "folder.crdx";
    }
    // A FIFO, a link to /dev/zero and a folder must each be refused before any content is read.
    // Opening a FIFO with no writer would block, and /dev/zero never ends, so either would
    // otherwise hit the 30 s timeout.
    void exportOfAPipeOrDeviceStopsAtRecord1()
    {
        QFETCH(QString, input);
        QTemporaryDir dir;
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo.crdx")).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.crdx")));
        QVERIFY(QDir(dir.path()).mkdir("folder.crdx"));
        const Run r = trkcrd({"--export", dir.filePath(input), dir.filePath("out.crdx")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(
            r.err.startsWith((dir.filePath(input) + ": stopped reading at record 1: ").toUtf8()),
            r.err.constData());
        QVERIFY(!QFile::exists(dir.filePath("out.crdx")));
    }

    // Under a file-size limit the output stops short: the old output stays, the status
    // says it failed.
    void exportUnderAFileSizeLimitKeepsTheOldOutput()
    {
        QTemporaryDir dir;
        QByteArray document = readAll(QStringLiteral(TEST_DATA "/tracks.crdx"));
        // The 200 extra quoted lines push the document past 4096 bytes, over twice the 2 ×
        // 1024-byte limit set below.
        for (int i = 0; i < 200; ++i)
            document += "\"Track " + QByteArray::number(i) + " of a long enough list\"\r\n";
        QVERIFY(document.size() > 4096);
        QFile in(dir.filePath("in.crdx"));
        QVERIFY(in.open(QIODevice::WriteOnly) && in.write(document) == document.size());
        in.close();
        QFile old(dir.filePath("out.crdx"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old output") == 10);
        old.close();
        // ulimit -f counts blocks of 1024 bytes.
        const Run r = trkcrd({"-c", "ulimit -f 2; exec \"$0\" \"$@\"", QStringLiteral(TRKCRD_PATH),
                              "--export", dir.filePath("in.crdx"), dir.filePath("out.crdx")},
                             false, QStringLiteral("/bin/bash"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith((dir.filePath("out.crdx") + ": cannot be written: ").toUtf8()),
                 r.err.constData());
        QCOMPARE(readAll(dir.filePath("out.crdx")), QByteArray("old output"));
        // Hidden and System are listed too, so a leftover temporary file beside out.crdx would
        // fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"in.crdx", "out.crdx"}));
    }

    // --tracks on a folder of tagged files and a cue sheet, in the layout the CD drive
    // dialog keeps and the default theme's look.
    void tracksWritesANewDocument()
    {
        using namespace TrackFixtures;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("album"));
        QVERIFY(writeWav(dir.filePath("album/2.wav"), 61));
        QVERIFY(tag(dir.filePath("album/2.wav"), "Second", "Band", 2));
        QVERIFY(writeFlac(dir.filePath("album/1.flac"), 5));
        QVERIFY(tag(dir.filePath("album/1.flac"), QString::fromUtf8("Zoë’s \"Ω\""), "Band", 1));
        QVERIFY(writeBytes(dir.filePath("disc.cue"),
                           "PERFORMER \"Band\"\nFILE \"gone.wav\" WAVE\n"
                           "TRACK 01 AUDIO\nTITLE \"Caf\xE9\"\nINDEX 01 00:00:00\n"));
        SuiteSettings settings = SuiteSettings::userStore();
        // These values go to the user store before the run. The test expects the document's font
        // size to equal the ISL5 value, 12.
        QVERIFY(settings.SaveSuiteSetting(SuiteSettings::CommonSection, "ISLCDMAT", "1"));
        QVERIFY(settings.SaveSuiteSetting(SuiteSettings::CommonSection, "ISL5", "12"));

        const Run r = trkcrd({"--tracks", dir.filePath("album"), dir.filePath("disc.cue"),
                              dir.filePath("out.crdx")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("replaced by the nearest character or dropped"), r.err.constData());
        // The cue sheet's audio file is gone: its track is kept, without a length, and told.
        QVERIFY2(r.err.contains(
                     (dir.filePath("disc.cue") + ": " + dir.filePath("gone.wav") + " is missing")
                         .toUtf8()),
                 r.err.constData());
        const Crdx::ReadResult doc = Crdx::read(readAll(dir.filePath("out.crdx")));
        QVERIFY(doc.complete);
        QCOMPARE(doc.document.fontSize, 12);
        // The items are in three-line layout. In the first title the double quotes become single
        // quotes and Ω is dropped; the expected text is built by removing Ω and keeps the
        // apostrophe. 61 s shows as 1:01. The cue title in Windows-1252 becomes "Café" with no
        // length, because its audio file is missing.
        QCOMPARE(doc.document.items,
                 QStringList({QString::fromUtf8("Title: Zoë’s 'Ω' / Band\nTrack: 1\nLength: 0:05")
                                  .remove(QChar(0x03a9)),
                              "Title: Second / Band\nTrack: 2\nLength: 1:01",
                              QString::fromUtf8("Title: Café\nTrack: 1\nLength: N/A")}));

        // An output ending in .png is expected to be written as a PNG image, which the test checks
        // by its file signature.
        const Run png = trkcrd({"--tracks", dir.filePath("album"), dir.filePath("out.png")});
        QCOMPARE(png.exitCode, 0);
        QVERIFY(readAll(dir.filePath("out.png")).startsWith("\x89PNG"));
    }

    void tracksFailures()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("empty"));
        QVERIFY(TrackFixtures::writeWav(dir.filePath("a.wav"), 1));
        // No source gives a track: 2, the sources named, nothing written.
        const Run none = trkcrd({"--tracks", dir.filePath("empty"), dir.filePath("none.m3u"),
                                 dir.filePath("out.crdx")});
        // Code 2 means no source gave a track. Every such source is named in the error, and no
        // output is created.
        QCOMPARE(none.exitCode, 2);
        QVERIFY2(none.err.contains(dir.filePath("empty").toUtf8()) &&
                     none.err.contains(dir.filePath("none.m3u").toUtf8()),
                 none.err.constData());
        QVERIFY(!QFile::exists(dir.filePath("out.crdx")));
        // The output cannot be written: 1.
        const Run unwritable =
            trkcrd({"--tracks", dir.filePath("a.wav"), dir.filePath("missing/out.crdx")});
        // Code 1 means the output could not be written, here because its folder does not exist.
        QCOMPARE(unwritable.exitCode, 1);
        QVERIFY(unwritable.err.contains("cannot be written"));
        // With a source but no output path, the test expects code 64.
        QCOMPARE(trkcrd({"--tracks", dir.filePath("a.wav")}).exitCode, 64);
    }

    void exportIsNotStoppedByARunningEditorOrAMissingMainProgram()
    {
        // The editor's lock is held while the export runs.
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).mkpath(".");
        QLockFile lock(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Trkcrd.lock");
        QVERIFY(lock.tryLock(0));
        QTemporaryDir out;
        const Run r =
            trkcrd({"--export", QStringLiteral(TEST_DATA "/tracks.crdx"), out.filePath("o.crdx")});
        // Export must succeed even while another holder keeps the editor's lock.
        QCOMPARE(r.exitCode, 0);
    }

    void secondEditorEndsBySelf()
    {
        // The first editor's lock is held: a second start ends by itself, showing nothing.
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).mkpath(".");
        QLockFile lock(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Trkcrd.lock");
        QVERIFY(lock.tryLock(0));
        QTemporaryDir folder;
        // The copied program runs from a folder that also holds a directory named Trayline.exe.
        QVERIFY(QFile::copy(TRKCRD_PATH, folder.filePath("Trkcrd")));
        QVERIFY(QDir(folder.path()).mkdir("Trayline.exe"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // With no arguments and the lock held, the program is expected to exit with code 0 within
        // 10 s, on the offscreen platform.
        p.start(folder.filePath("Trkcrd"), {});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_TrkcrdProgram)
#include "tst_trkcrdprogram.moc"
