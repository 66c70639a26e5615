/*
 * Checks the suite's environment helpers, each against a temporary folder or a recording fake. It
 * covers install-folder paths and subfolder creation, event sounds switched by a stored setting,
 * help requests, the startup check, the single-instance lock, the file layer's whole-file writes
 * and bounded reads, and the open and save dialog helpers. Every test builds what it needs and
 * leaves QTemporaryDir to remove it. The SuiteFakes objects record the calls made to them rather
 * than playing sounds, opening help or prompting, so the tests compare what was asked for.
 * FileLayer's fault hook is shared by the whole process, so cleanup() clears it after every test
 * function.
 */
#include "CHelp.h"
#include "CommonDialogs.h"
#include "EventSounds.h"
#include "FileLayer.h"
#include "InstallFolder.h"
#include "SingleInstance.h"
#include "StartupRules.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Creates or truncates path and writes bytes, "x" by default so the file is not empty; the file
// closes as f leaves the scope, before the caller looks at it.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class tst_Environment : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls cleanup() after each test function, even one that failed, so a fault hook left
    // in place cannot make a later test's writes fail.
    void cleanup() { FileLayer::setFaultHook({}); }

    void installFolderEntriesAndExistence()
    {
        QTemporaryDir dir;
        const InstallFolder folder(dir.path() + "/");
        // entry() turns the backslashes of the relative name into slashes and joins it to the
        // folder without doubling the trailing slash: "<dir>/" plus "ASounds\saved.wav" gives
        // "<dir>/ASounds/saved.wav".
        QCOMPARE(folder.entry("ASounds\\saved.wav"), dir.path() + "/ASounds/saved.wav");
        // An empty path counts as absent rather than naming the current folder.
        QVERIFY(!FileOrFolderExists(QString()));
        QVERIFY(!FileOrFolderExists(folder.entry("Trayline.exe")));
        QVERIFY(QDir(dir.path()).mkdir("Trayline.exe")); // a folder of that name counts
        QVERIFY(FileOrFolderExists(folder.entry("Trayline.exe")));
        QCOMPARE(baseNameOfAnyPath("C:\\x\\y/pic.tlp"), QString("pic.tlp"));
    }

    void subfoldersCreatedButNotSounds()
    {
        QTemporaryDir dir;
        touch(dir.filePath("Pictures")); // a file of that name counts as present
        // doAll_subfilesexit makes the missing subfolders and returns true: CaseProjects is made,
        // Pictures stays the plain file it was, and ASounds is not among the folders it makes.
        QVERIFY(doAll_subfilesexit(InstallFolder(dir.path())));
        QVERIFY(QFileInfo(dir.filePath("CaseProjects")).isDir());
        QVERIFY(QFileInfo(dir.filePath("Pictures")).isFile());
        QVERIFY(!FileOrFolderExists(dir.filePath("ASounds")));
    }

    void soundsFollowTheStoredSwitch()
    {
        QTemporaryDir dir;
        SuiteSettings settings(dir.filePath("s.ini"));
        RecordingSoundPlayer player;
        // The second argument names the settings key that switches sounds; it is read under
        // CColors on each call, so a value saved later takes effect without a new EventSounds.
        EventSounds sounds(settings, "ISLevtsnds", InstallFolder(dir.path()), player);

        QCOMPARE(sounds.PlayEventSound("ASounds\\saved.wav", false), 1); // absent key: on
        QCOMPARE(player.played.size(), 1);
        // The relative sound name is resolved against the install folder just as
        // InstallFolder::entry does, and the wait flag reaches the player unchanged.
        QCOMPARE(player.played[0].file, dir.path() + "/ASounds/saved.wav");
        QCOMPARE(player.played[0].wait, false);

        settings.SaveSuiteSetting("CColors", "ISLevtsnds", "False");
        // A switch that reads as off plays nothing and returns 0 instead of 1, so the count of
        // played sounds stays at 1.
        QCOMPARE(sounds.PlayEventSound("ASounds\\closesec.wav", true), 0);
        QCOMPARE(player.played.size(), 1);

        settings.SaveSuiteSetting("CColors", "ISLevtsnds", "True");
        sounds.PlayEventSound("ASounds\\closesec.wav", true);
        QCOMPARE(player.played.size(), 2);
        QCOMPARE(player.played[1].wait, true);

        // Another program's key does not switch the editor's sounds.
        settings.SaveSuiteSetting("CColors", "IPTevtsnds", "False");
        // Only the key given to this EventSounds counts; the last value saved under that key was
        // True, so the sound still plays.
        QCOMPARE(sounds.PlayEventSound("ASounds\\opened.wav", false), 1);
    }

    // One rule for the switch, shared by the sounds and the check marks that show it.
    void soundSwitchReadings_data()
    {
        // Text is trimmed and compared without regard to case against True and False; 1 and -1
        // read as on and 0 as off, and any other text reads as off. An empty stored value is
        // therefore off, while an absent key counts as on.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("blanks around") << " TRUE " << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("maybe") << "maybe" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void soundSwitchReadings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QTemporaryDir dir;
        SuiteSettings settings(dir.filePath("s.ini"));
        RecordingSoundPlayer player;
        EventSounds sounds(settings, "zCoo", InstallFolder(dir.path()), player);
        QVERIFY(settings.SaveSuiteSetting("CColors", "zCoo", stored));
        // soundsOn() and PlayEventSound must agree, so both are checked against the same stored
        // text.
        QCOMPARE(sounds.soundsOn(), on);
        QCOMPARE(sounds.PlayEventSound("ASounds\\saved.wav", false), on ? 1 : 0);
    }

    void helpRequests_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("hhid");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("show");
        QTest::addColumn<int>("topic");
        using S = HelpRequest::Show;
        // With a pane the file name is trimmed and joined to the pane with ">": " h\TLHIm.chm "
        // and CWPANE give "h\TLHIm.chm>CWPANE". With no pane the name is passed on untrimmed.
        QTest::newRow("topic in pane")
            << " h\\TLHIm.chm "
            << "CWPANE" << 21034 << 0 << "h\\TLHIm.chm>CWPANE" << int(S::Topic) << 21034;
        // A non-zero context wins over hhid, so context 5 with hhid 2 still shows topic 5. With
        // context 0, hhid values 1, 2 and 3 choose contents, index and search, and any other value
        // falls back to topic 0.
        QTest::newRow("no pane, unchanged") << " a.chm "
                                            << "" << 5 << 2 << " a.chm " << int(S::Topic) << 5;
        QTest::newRow("contents") << "a.chm"
                                  << "" << 0 << 1 << "a.chm" << int(S::Contents) << 0;
        QTest::newRow("index") << "a.chm"
                               << "" << 0 << 2 << "a.chm" << int(S::Index) << 0;
        QTest::newRow("search") << "a.chm"
                                << "" << 0 << 3 << "a.chm" << int(S::Search) << 0;
        QTest::newRow("other is topic 0") << "a.chm"
                                          << "" << 0 << 9 << "a.chm" << int(S::Topic) << 0;
    }
    void helpRequests()
    {
        QFETCH(QString, file);
        QFETCH(QString, pane);
        QFETCH(int, context);
        QFETCH(int, hhid);
        RecordingHelpViewer viewer;
        // The first argument is the owner handle, which must reach the viewer unchanged, as the
        // last check shows.
        CHelp(viewer).ShowHTMLHlp(7, file, pane, context, hhid);
        QCOMPARE(viewer.requests.size(), 1);
        const HelpRequest r = viewer.requests.first();
        QTEST(r.target, "target");
        QTEST(int(r.show), "show");
        QTEST(r.context, "topic");
        QCOMPARE(r.owner, quintptr(7));
    }

    void helpFolder_data()
    {
        QTest::addColumn<QString>("dfHlpF");
        QTest::addColumn<QString>("editorHelp");
        QTest::newRow("windows path") << "C:\\Trayline\\TLHelp.chm"
                                      << "C:\\Trayline\\TLHIm.chm";
        QTest::newRow("linux path") << "/opt/tl/TLHelp.chm"
                                    << "/opt/tl/TLHIm.chm";
        QTest::newRow("no separator") << "TLHelp.chm"
                                      << "TLHIm.chm";
    }
    void helpFolder()
    {
        QFETCH(QString, dfHlpF);
        QTEST(HelpFolder(dfHlpF) + "TLHIm.chm", "editorHelp");
    }

    void startupRules()
    {
        QTemporaryDir dir;
        const InstallFolder folder(dir.path());
        ScriptedPrompter prompter;
        // With no program file in the folder, a first instance fails the check and shows a single
        // critical, system-modal message with only an OK button and an empty title.
        QVERIFY(!passStartupRules(folder, false, prompter));
        QCOMPARE(prompter.asked.size(), 1);
        const auto m = prompter.asked.first();
        QCOMPARE(m.text, QString("    TRAYLINE    \n\n    is required to run this program.    \n"
                                 "    \n    Please reinstall Trayline   "));
        QCOMPARE(m.title, QString());
        QCOMPARE(m.icon, Prompter::Icon::Critical);
        QCOMPARE(m.buttons, Prompter::Buttons::Ok);
        QVERIFY(m.systemModal);

        touch(dir.filePath("Trayline.exe"));
        // Once the program file exists the check passes with no prompt; the count still being 1
        // afterwards also shows that the failing second-instance call asked nothing.
        QVERIFY(passStartupRules(folder, false, prompter));
        QVERIFY(!passStartupRules(folder, true, prompter)); // second instance: silent
        QCOMPARE(prompter.asked.size(), 1);
    }

    void singleInstance()
    {
        QTemporaryDir run;
        {
            // Each SingleInstance holds its lock until it is destroyed, so the inner scope
            // releases first and second before the stale-lock case. A different name uses its own
            // lock file and is not blocked.
            SingleInstance first("Trkcrd", run.path());
            QVERIFY(!first.anotherRunning());
            SingleInstance second("Trkcrd", run.path());
            QVERIFY(second.anotherRunning());
            SingleInstance other("Bringover", run.path());
            QVERIFY(!other.anotherRunning());
        }
        // A lock left by a program that no longer runs does not block the next start.
        touch(run.filePath("Trkcrd.lock"),
              "999999999\nTrkcrd\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // The lock written just above holds a process number, the name and this host's name on
        // separate lines, and names a process the test takes as no longer running, so this
        // instance takes the lock over.
        SingleInstance next("Trkcrd", run.path());
        QVERIFY(!next.anotherRunning());
    }

    // Only a running instance ends a start; a lock that cannot be taken for another
    // reason leaves the program running, and says why.
    void singleInstanceWithoutTheLockRunsAndSaysWhy_data()
    {
        QTest::addColumn<QString>("runtimeFolder"); // below the temporary folder
        QTest::addColumn<QString>("reason");        // empty: the lock is taken
        // Two rows share the folder "run"; the test body tells them apart by data tag and puts
        // either a folder or a file in another format where the lock goes.
        QTest::newRow("folder in place of the lock") << "run"
                                                     << "a folder stands in its place";
        QTest::newRow("lock of another format") << "run"
                                                << "the lock file cannot be read";
        QTest::newRow("runtime folder is a file") << "file"
                                                  << "the folder cannot be made";
        QTest::newRow("runtime folder below a file") << "file/run"
                                                     << "the folder cannot be made";
        // An empty reason means the lock was taken; here the missing folders are made on the way.
        QTest::newRow("missing runtime folder is made") << "new/run"
                                                        << "";
        QTest::newRow("unwritable runtime folder") << "locked"
                                                   << "no permission to create it";
    }
    void singleInstanceWithoutTheLockRunsAndSaysWhy()
    {
        QFETCH(QString, runtimeFolder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("run"));
        touch(dir.filePath("file"));
        // The folder "run" and the plain file "file" are made first, so each row can point at them
        // or below them.
        const QString run = dir.filePath(runtimeFolder);
        if (QTest::currentDataTag() == QLatin1String("folder in place of the lock"))
            QVERIFY(QDir(run).mkpath("Trkcrd.lock/inside"));
        if (QTest::currentDataTag() == QLatin1String("lock of another format"))
            touch(run + "/Trkcrd.lock", "not a lock\n");
        if (runtimeFolder == "locked") {
            QVERIFY(QDir(dir.path()).mkdir("locked"));
            // The folder is left readable and enterable but not writable, so no lock file can be
            // created in it.
            QFile::setPermissions(run, QFile::ReadOwner | QFile::ExeOwner);
            if (QFileInfo(run).isWritable())
                reason.clear(); // the superuser writes anyway
        }
        // The expected warning names the program, the full lock path and the reason; ignoreMessage
        // keeps it out of the output and fails the test if it is never printed.
        if (!reason.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("Trkcrd: running without the single-instance lock " +
                                            run + "/Trkcrd.lock: " + reason));
        {
            SingleInstance first("Trkcrd", run);
            QVERIFY(!first.anotherRunning());
            QCOMPARE(first.unprotectedReason(), reason);
            if (reason.isEmpty()) { // protected: a second start is told
                SingleInstance second("Trkcrd", run);
                QVERIFY(second.anotherRunning());
                QVERIFY(second.unprotectedReason().isEmpty());
            }
        }
        // Write permission is given back so that QTemporaryDir can remove the folder afterwards.
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        // Each row names the step that the fault hook makes fail.
        QTest::addColumn<QString>("failingStep");
        QTest::newRow("open") << "open";
        QTest::newRow("write") << "write";
        QTest::newRow("commit") << "commit";
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, failingStep);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.crdx");
        touch(path, "old content");
        // The hook is asked before each step with that step's name and the path; returning false
        // makes the step fail, so only the row's step fails here.
        FileLayer::setFaultHook(
            [&](const char *step, const QString &) { return failingStep != QLatin1String(step); });
        const auto r = FileLayer::writeWholeFile(path, "new");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(FileLayer::readWholeFile(path).bytes, QByteArray("old content"));
        // Hidden files are listed too, so the listing shows that nothing written before the failed
        // step is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.crdx"});

        FileLayer::setFaultHook({});
        // With the hook cleared the same write goes through, so the failures above came from the
        // hook alone.
        QVERIFY(FileLayer::writeWholeFile(path, "new").ok);
        QCOMPARE(FileLayer::readWholeFile(path).bytes, QByteArray("new"));
    }

    void shortWriteUnderAFileSizeLimitKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.crdx");
        touch(path, "old content");
        const QByteArray big(5000, 'x');
        FileLayer::WriteResult r, small;
        {
            // The limit holds only while this object lives: both writes happen inside the scope
            // and the checks run after it ends. 5000 bytes cannot fit under 2048, but 2000 can.
            const FileSizeLimit limit(2048);
            QVERIFY(limit.ok());
            r = FileLayer::writeWholeFile(path, big);
            small = FileLayer::writeWholeFile(dir.filePath("small.crdx"), QByteArray(2000, 'y'));
        }
        QVERIFY(!r.ok);
        // The failure is tied to the write step and flagged as disk full, and the old content
        // survives, as it does with the injected faults.
        QCOMPARE(r.failedStep, FileLayer::WriteResult::Step::Write);
        QVERIFY(r.diskFull);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(FileLayer::readWholeFile(path).bytes, QByteArray("old content"));
        QVERIFY(small.ok); // within the limit a write goes through
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"doc.crdx", "small.crdx"}));
    }

    void readsOnlyRegularFilesWithinTheBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("error"); // empty: read
        QTest::newRow("regular file") << "plain" << qint64(10) << QString();
        QTest::newRow("link to a regular file") << "link-to-plain" << qint64(10) << QString();
        QTest::newRow("empty file") << "empty" << qint64(10) << QString();
        // The bound is inclusive: the ten-byte file reads with a bound of 10 and is refused with
        // 9.
        QTest::newRow("one byte over the bound") << "plain" << qint64(9) << "larger than 9 bytes";
        QTest::newRow("named pipe") << "fifo" << qint64(10) << "not a regular file";
        QTest::newRow("link to a named pipe")
            << "link-to-fifo" << qint64(10) << "not a regular file";
        QTest::newRow("link to /dev/zero") << "link-to-zero" << qint64(10) << "not a regular file";
        QTest::newRow("/dev/null") << "/dev/null" << qint64(10) << "not a regular file";
        QTest::newRow("folder") << "folder" << qint64(10) << "a folder, not a file";
        // For a missing file the error is the system's own message text.
        QTest::newRow("missing") << "missing" << qint64(10) << "No such file or directory";
    }
    void readsOnlyRegularFilesWithinTheBound()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bound);
        QFETCH(QString, error);
        QTemporaryDir dir;
        touch(dir.filePath("plain"), "0123456789");
        touch(dir.filePath("empty"), "");
        // mkfifo from sys/stat.h makes the named pipe that two of the rows read.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // Links are followed, so the type of the final target decides: the link to plain reads,
        // while the links to the pipe and to /dev/zero are refused.
        QVERIFY(QFile::link(dir.filePath("plain"), dir.filePath("link-to-plain")));
        QVERIFY(QFile::link(dir.filePath("fifo"), dir.filePath("link-to-fifo")));
        QVERIFY(QFile::link("/dev/zero", dir.filePath("link-to-zero")));
        // A pipe or device is refused at once, never waited for.
        const FileLayer::ReadResult r =
            FileLayer::readRegularFile(name.startsWith('/') ? name : dir.filePath(name), bound);
        // ok must match an empty expected error, and a failed read leaves bytes empty; an empty
        // file reads as an empty array, not as a failure.
        QCOMPARE(r.ok, error.isEmpty());
        QCOMPARE(r.error, error);
        if (r.ok)
            QCOMPARE(r.bytes, name == "empty" ? QByteArray() : QByteArray("0123456789"));
        else
            QVERIFY(r.bytes.isEmpty());
    }

    void writeIntoADirectoryFails()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("taken"));
        // Writing onto a folder, or below a folder that does not exist, fails, and the folder is
        // left as it was.
        QVERIFY(!FileLayer::writeWholeFile(dir.filePath("taken"), "x").ok);
        QVERIFY(!FileLayer::writeWholeFile(dir.filePath("missing/x.crdx"), "x").ok);
        QVERIFY(QFileInfo(dir.filePath("taken")).isDir());
    }

    void dialogFilters()
    {
        // Filters come as description|pattern pairs separated by |. A description that already
        // shows its pattern in parentheses is kept as it is, while "Pictures" gets its patterns
        // appended with ; turned into blanks, giving "Pictures (*.bmp *.jpg)". An empty string
        // gives no filters.
        QCOMPARE(qtNameFilters("Trackcard (*.crdx)|*.crdx|"), QStringList{"Trackcard (*.crdx)"});
        QCOMPARE(qtNameFilters("Pictures|*.bmp;*.jpg|All (*.*)|*.*|"),
                 (QStringList{"Pictures (*.bmp *.jpg)", "All (*.*)"}));
        QCOMPARE(qtNameFilters(""), QStringList{});
    }

    void fileChoiceHonoursTheOptionBits()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath("a.crdx");
        touch(existing);
        // An empty result means the choice is accepted; otherwise it holds the text of the
        // problem. Opening needs an existing file, and saving accepts a new file in an existing
        // folder but neither a missing folder nor a folder as the target.
        QVERIFY(fileChoiceProblem(existing, CommonDialogs::OpenFlags, false).isEmpty());
        QVERIFY(
            !fileChoiceProblem(dir.filePath("b.crdx"), CommonDialogs::OpenFlags, false).isEmpty());
        QVERIFY(
            fileChoiceProblem(dir.filePath("b.crdx"), CommonDialogs::SaveFlags, true).isEmpty());
        QVERIFY(!fileChoiceProblem(dir.filePath("no/b.crdx"), CommonDialogs::SaveFlags, true)
                     .isEmpty());
        QVERIFY(!fileChoiceProblem(dir.path(), CommonDialogs::SaveFlags, true).isEmpty());
        // The flag sums are fixed here, so any change to either set of option bits shows up.
        QCOMPARE(CommonDialogs::SaveFlags, 2 + 4 + 8 + 2048 + 32768);
        QCOMPARE(CommonDialogs::OpenFlags, 4 + 8 + 2048 + 4096 + 32768);
    }
};

// Runs the tests under a QCoreApplication, since none of them opens a window.
QTEST_GUILESS_MAIN(tst_Environment)
#include "tst_environment.moc"
