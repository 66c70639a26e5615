// The whole cleaner run on an uninstall registry in memory and a temporary installation
// folder: which entries and logs go, which stay, what the window is told, the questions,
// the error reports and the update list.

#include "CleanerFixture.h"
#include "CleanerStrings.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"

#include <sys/stat.h>

namespace {
// Maps each string id to its CleanerStrings text, keeping the order, so the expected step lists
// below follow whatever wording each id carries instead of repeating the texts.
QStringList texts(const QList<int> &ids)
{
    QStringList out;
    for (int id : ids)
        out << CleanerStrings::text(id);
    return out;
}
} // namespace

// Most slots build a fresh CleanerFixture, hand its environment and a command line to Oldsweep,
// attach the fixture's view and run. They then check the registry entries, the files in the
// folder, the view's steps and progress, the recorded pauses and the prompter's questions. Slots
// that set FileLayer's fault hook reset it before their checks, so it does not reach later slots.
class tst_Oldsweep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two product entries with their logs in the folder: the older entry and log go,
    // whatever the order in the registry.
    void newestEntryOfTheFolderStays_data()
    {
        // As the expectations below show, the smaller age value given to writeLog marks the newer
        // log.
        QTest::addColumn<bool>("firstIsNewer");
        QTest::newRow("first entry newer") << true;
        QTest::newRow("second entry newer") << false;
    }
    void newestEntryOfTheFolderStays()
    {
        QFETCH(bool, firstIsNewer);
        CleanerFixture fx;
        // With firstIsNewer, St6unst.000 gets 10 and St6unst.001 gets 100, so entry #1 and
        // St6unst.000 stay while #2 and St6unst.001 go; the other row swaps both.
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", firstIsNewer ? 10 : 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", firstIsNewer ? 100 : 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/St6unst.000");
        fx.addProductEntry("ST6UNST #2", fx.folder + "/St6unst.001");
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 0);
        QCOMPARE(fx.hasEntry("ST6UNST #1"), firstIsNewer);
        QCOMPARE(fx.hasEntry("ST6UNST #2"), !firstIsNewer);
        QCOMPARE(QFile::exists(fx.folder + "/St6unst.000"), firstIsNewer);
        QCOMPARE(QFile::exists(fx.folder + "/St6unst.001"), !firstIsNewer);
        // "/s" makes the run silent, so it never pauses and never asks, even though two entries
        // are removed.
        QVERIFY(fx.pauses.isEmpty());
        QVERIFY(fx.prompter.asked.isEmpty());
    }

    // Entries of other installations, missing logs, and entries that are not the
    // product's; the folder reached through a link is the same folder.
    void otherInstallations()
    {
        CleanerFixture fx;
        const QString other = fx.root.filePath("old install");
        fx.writeLog(fx.folder + "/St6unst.log", "Trayline", 50);
        fx.writeLog(other + "/St6unst.log", "Trayline", 5);
        fx.writeLog(other + "/ST6UNST.000", "Another product", 5);
        fx.write(other + "/notes.txt", "CONFIG: Title: \"Trayline\"\r\n");
        // The symlink "linked" points at the installation folder, so entry #1 reaches the folder's
        // own log under another path and is treated as that folder's entry.
        QVERIFY(QFile::link(fx.folder, fx.root.filePath("linked")));
        fx.addProductEntry("ST6UNST #1", fx.root.filePath("linked") + "/St6unst.log");
        fx.addProductEntry("ST6UNST #2", other + "/St6unst.log");
        fx.addProductEntry("ST6UNST #3", other + "/ST6UNST.000");
        fx.addProductEntry("ST6UNST #4", other + "/gone.log");
        fx.addProductEntry("ST6UNST #5", other + "/notes.txt");
        fx.addProductEntry("ST6UNST #6", "St6unst.log"); // relative: does not exist
        // #7 differs from the product's display name only in case, and #8 gives its path without
        // quotes; both entries are left untouched, as is the key outside the ST6UNST names.
        fx.addEntry("ST6UNST #7", "trayline", "x \"" + other + "/St6unst.log\"");
        fx.addEntry("ST6UNST #8", "Trayline", "x -n " + other + "/St6unst.log");
        fx.addProductEntry("OTHER #1", other + "/St6unst.log");
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 0);
        // Entries #2 to #6 all go. The logs behind them are deleted only where the file exists, is
        // named like a setup log and carries the product's title, as the checks below show.
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #1", "ST6UNST #7", "ST6UNST #8", "OTHER #1"}));
        QVERIFY(QFile::exists(fx.folder + "/St6unst.log"));
        QVERIFY(!QFile::exists(other + "/St6unst.log"));
        QVERIFY(QFile::exists(other + "/ST6UNST.000")); // another product's log
        QVERIFY(QFile::exists(other + "/notes.txt"));   // not named like a setup log
    }

    // Two entries naming the same log of the folder (one through a link): the log stays,
    // the second entry goes.
    void duplicateEntriesKeepTheLog()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.log", "Trayline", 20);
        QVERIFY(QFile::link(fx.folder, fx.root.filePath("linked")));
        fx.addProductEntry("ST6UNST #1", fx.folder + "/St6unst.log");
        // Both entries resolve to one file through the symlinked folder, so there is only one log
        // to compare and nothing older to delete.
        fx.addProductEntry("ST6UNST #2", fx.root.filePath("linked") + "/St6unst.log");
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        // The exit code is not checked here; only the effects on the registry and on the log are.
        run.run();
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #1"}));
        QVERIFY(QFile::exists(fx.folder + "/St6unst.log"));
    }

    // "ST6UNST.LOG" beside "st6unst.log": the newer one stays with its entry.
    void casePair_data()
    {
        QTest::addColumn<bool>("upperIsNewer");
        QTest::newRow("upper newer") << true;
        QTest::newRow("lower newer") << false;
    }
    void casePair()
    {
        // On a case-sensitive file system the two names are separate files, so they are compared
        // by age like any other pair.
        QFETCH(bool, upperIsNewer);
        CleanerFixture fx;
        const QString upper = fx.folder + "/ST6UNST.LOG";
        const QString lower = fx.folder + "/st6unst.log";
        fx.writeLog(upper, "Trayline", upperIsNewer ? 10 : 90);
        // With upperIsNewer, ST6UNST.LOG gets 10 and is kept with entry #1, while st6unst.log and
        // entry #2 go; the other row reverses this.
        fx.writeLog(lower, "Trayline", upperIsNewer ? 90 : 10);
        fx.addProductEntry("ST6UNST #1", upper);
        fx.addProductEntry("ST6UNST #2", lower);
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        run.run();
        QCOMPARE(QFile::exists(upper), upperIsNewer);
        QCOMPARE(QFile::exists(lower), !upperIsNewer);
        QCOMPARE(fx.entries(), QStringList({upperIsNewer ? "ST6UNST #1" : "ST6UNST #2"}));
    }

    // A log that is a pipe or a folder is never the newest, never read and never deleted;
    // its entry goes, and the failure is logged (not in a silent run).
    void pipeAndFolderLogs_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("with window") << "";
        QTest::newRow("silent") << "/s";
    }
    void pipeAndFolderLogs()
    {
        QFETCH(QString, commandLine);
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.log", "Trayline", 100);
        // Creates a named pipe. Opening it to read with no writer would wait, so the run must
        // neither open nor delete it.
        QVERIFY(::mkfifo(QFile::encodeName(fx.folder + "/St6unst.pip").constData(), 0600) == 0);
        QDir().mkdir(fx.folder + "/St6unst.dir");
        fx.addProductEntry("ST6UNST #1", fx.folder + "/St6unst.log");
        fx.addProductEntry("ST6UNST #2", fx.folder + "/St6unst.pip");
        fx.addProductEntry("ST6UNST #3", fx.folder + "/St6unst.dir");
        Oldsweep run(fx.environment(commandLine));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 0);
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #1"}));
        QVERIFY(QFile::exists(fx.folder + "/St6unst.log"));
        QVERIFY(QFileInfo(fx.folder + "/St6unst.pip").exists());
        QVERIFY(QFileInfo(fx.folder + "/St6unst.dir").isDir());
        // The file is read before the silent-row branch; in that row it must not exist at all.
        const QByteArray log = fx.read(fx.folder + "/errorlog.dat");
        if (!commandLine.isEmpty()) {
            QVERIFY(!QFile::exists(fx.folder + "/errorlog.dat"));
            return;
        }
        // Two logs passed over by the search, two that could not be opened.
        QCOMPARE(
            log.count("Perimeter N: Pars_ST_Log_File_Dates_F_Cur\r\n53\r\n[Error line:12]\r\n"), 2);
        // The pipe and the folder each add one record to each of the two counts.
        QCOMPARE(log.count("Perimeter N: Confir_Mation_If_Varro_File\r\n75\r\n[Error line:21]\r\n"),
                 2);
        // The file starts with a date stamp and two spaces, so the run created it at the first
        // failure instead of appending to older text.
        QVERIFY(log.startsWith("03/04/2026  "));
    }

    // A log that is a link: the link goes, never what it points to.
    void linkedLog()
    {
        CleanerFixture fx;
        const QString other = fx.root.filePath("other");
        fx.writeLog(other + "/real.log", "Trayline", 5);
        // The symlink sits in a folder apart from the installation, so only the entry's own path
        // leads to it.
        QVERIFY(QFile::link(other + "/real.log", other + "/St6unst.lnk"));
        fx.addProductEntry("ST6UNST #1", other + "/St6unst.lnk");
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        run.run();
        QVERIFY(fx.entries().isEmpty());
        // The name is no longer a symlink while the target it pointed at is untouched.
        QVERIFY(!QFileInfo(other + "/St6unst.lnk").isSymLink());
        QVERIFY(QFile::exists(other + "/real.log"));
    }

    // Resident logs: the newest stays, every older one of the product goes.
    void residentLogs()
    {
        CleanerFixture fx;
        // No registry entries are added here; every log is found by the search of the installation
        // folder.
        fx.writeLog(fx.folder + "/ST6UNST.LOG", "Trayline", 300);
        fx.writeLog(fx.folder + "/ST6UNST.000", "Trayline", 10);
        fx.writeLog(fx.folder + "/ST6UNST.001", "Trayline", 200);
        fx.write(fx.folder + "/St6unst.002", "a\r\nno title, last line names another\r\n");
        // St6unst.002 is made the oldest file, yet it stays because its lines carry no product
        // title.
        fx.age(fx.folder + "/St6unst.002", 400);
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        run.run();
        // QDir matches "St6unst.*" in any case because QDir::CaseSensitive is not passed. The
        // byte-order name sort puts "ST6UNST.000" (age 10, the newest) before "St6unst.002", and
        // ST6UNST.LOG and ST6UNST.001 are gone.
        QCOMPARE(QDir(fx.folder).entryList({"St6unst.*"}, QDir::Files, QDir::Name),
                 QStringList({"ST6UNST.000", "St6unst.002"}));
        QCOMPARE(fx.view.steps,
                 texts({1002, 1003, 1004, 1006, 1007, 1004, 1012, 1008, 1009, 1010}));
        // The search, the 3 older logs marked (the newest, listed first, counts as well),
        // then 3 confirmations (Progress + 1 each).
        QCOMPARE(fx.view.progress, QList<qint32>({1, 14, 14, 15, 17, 19, 21, 23, 25, 27, 100}));
        // Beside nothingToDo's sequence there are five more 1000 ms pauses and three 300-then-1000
        // pairs before the closing 500, 500, 1000.
        QCOMPARE(fx.pauses, QList<int>({1500, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 300,
                                        1000, 300, 1000, 300, 1000, 500, 500, 1000}));
    }

    // The newest resident log reached under a second name (a link "St6unst.001" to
    // "St6unst.LOG" or the other way round): neither name is deleted, so the content stays
    // reachable; the older log goes.
    void residentLogUnderTwoNames_data()
    {
        // Each row gives the file that holds the content and the relative symlink name that points
        // at it.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("link");
        QTest::newRow("link listed first") << "St6unst.LOG"
                                           << "St6unst.001";
        QTest::newRow("link listed last") << "St6unst.001"
                                          << "St6unst.LOG";
    }
    void residentLogUnderTwoNames()
    {
        QFETCH(QString, target);
        QFETCH(QString, link);
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 300);
        fx.writeLog(fx.folder + "/" + target, "Trayline", 10);
        // The target is relative, so the symlink resolves inside the installation folder whichever
        // way the names are paired.
        QVERIFY(QFile::link(target, fx.folder + "/" + link));
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        run.run();
        QVERIFY(!QFile::exists(fx.folder + "/St6unst.000"));
        QVERIFY(QFileInfo(fx.folder + "/" + link).isSymLink());
        // Reading through the symlink yields the target's bytes, so the kept content is still
        // reachable under both names.
        QCOMPARE(fx.read(fx.folder + "/" + link), fx.read(fx.folder + "/" + target));
        QVERIFY(fx.read(fx.folder + "/" + target).contains("Trayline"));
        // Every one of the three logs counts 2, then one deletion.
        QCOMPARE(fx.view.progress, QList<qint32>({1, 14, 14, 15, 15, 21, 100}));
        // Skipping the second name of the kept log raises no failure, so no error log is written.
        QVERIFY(!QFile::exists(fx.folder + "/errorlog.dat"));
    }

    // Nothing to do: the window still walks through its texts and draws a full bar.
    void nothingToDo()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.log", "Trayline", 10);
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        // The snapshot taken before the run is compared afterwards; an empty difference means no
        // file was created, changed or removed, the error log included.
        const FolderSnapshot before = FolderSnapshot::of(fx.folder);
        QCOMPARE(run.run(), 0);
        QCOMPARE(fx.view.windowShown, 1);
        // Without entries, step text 1005 is absent, unlike in stepsOfTheComparison.
        QCOMPARE(fx.view.steps, texts({1002, 1003, 1004, 1006, 1007, 1008, 1009, 1010}));
        QCOMPARE(fx.view.progress, QList<qint32>({1, 14, 14, 100}));
        QCOMPARE(fx.pauses, QList<int>({1500, 1000, 1000, 1000, 500, 500, 1000}));
        QVERIFY(FolderSnapshot::differences(before, FolderSnapshot::of(fx.folder)).isEmpty());
        // CurrentProcName reports the last procedure name the run recorded.
        QCOMPARE(run.CurrentProcName(), QString("wAnyLastLogs"));
    }

    // The steps of the registry comparison with texts, progress and pauses.
    void stepsOfTheComparison()
    {
        CleanerFixture fx;
        const QString other = fx.root.filePath("other");
        // The two folder logs are aged 100 and 10, so St6unst.000 is the older one and goes with
        // its entry.
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        fx.writeLog(other + "/St6unst.log", "Trayline", 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/St6unst.000");
        fx.addProductEntry("ST6UNST #2", fx.folder + "/St6unst.001");
        fx.addProductEntry("ST6UNST #3", other + "/St6unst.log");
        // An uninstall string without a quoted path yields no log to look at, so entry #4 stays.
        fx.addEntry("ST6UNST #4", "Trayline", "no quote");
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        run.run();
        // #1 goes because its log is older than #2's in the same folder, and #3 goes because its
        // log lies in another folder.
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #2", "ST6UNST #4"}));
        QCOMPARE(fx.view.steps, texts({1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}));
        // 3 quoted entries drawn at 14, 16, 18; #4 adds 2; the search; one older log;
        // two entries; two logs.
        QCOMPARE(fx.view.progress, QList<qint32>({1, 14, 14, 16, 18, 22, 22, 26, 28, 30, 32, 100}));
        QVERIFY(fx.prompter.asked.isEmpty());
        QVERIFY(!QFile::exists(fx.folder + "/errorlog.dat"));
    }

    // A log path the system cannot look up: the error box names the existence test; Retry
    // asks again, Ignore leaves the entry, Abort ends the comparison but not the run.
    void errorDialog_data()
    {
        // The answers are stored as ints so the column uses a type QMetaType already knows; they
        // are cast back to Prompter::Answer when queued.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("othersDeleted");
        using A = Prompter::Answer;
        QTest::newRow("retry, then ignore")
            << QList<int>({int(A::Retry), int(A::Ignore)}) << 2 << true;
        QTest::newRow("abort") << QList<int>({int(A::Abort)}) << 1 << false;
    }
    void errorDialog()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, boxes);
        QFETCH(bool, othersDeleted);
        CleanerFixture fx;
        // A path of 5001 characters is longer than the file system accepts for a lookup, so the
        // existence test fails instead of reporting a missing file.
        fx.addProductEntry("ST6UNST #1", "/" + QString(5000, 'x'));
        fx.addProductEntry("ST6UNST #2", fx.folder + "/gone.log");
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        // Answers are queued in the order the boxes appear: Retry shows the same box again, and
        // the following answer settles it.
        for (int a : answers)
            fx.prompter.answers.push_back(Prompter::Answer(a));
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 0);
        QCOMPARE(fx.prompter.asked.size(), boxes);
        const Prompter::Message box = fx.prompter.asked.first();
        QCOMPARE(box.text, QString("Please report the following ERROR: 52\n\nBad file name or "
                                   "number\n\nError Line: 36\nError Source: cDoesItExist\n"));
        QCOMPARE(box.title, QString("Oldsweep"));
        QCOMPARE(box.buttons, Prompter::Buttons::AbortRetryIgnore);
        QCOMPARE(box.icon, Prompter::Icon::Exclamation);
        QVERIFY(fx.hasEntry("ST6UNST #1"));
        // Ignore moves on to #2, whose missing log removes it; Abort stops the comparison before
        // #2 is reached.
        QCOMPARE(fx.hasEntry("ST6UNST #2"), !othersDeleted);
        // The resident logs are cleaned up in either case.
        QVERIFY(!QFile::exists(fx.folder + "/St6unst.000"));
        // Each box also writes one record to the error log, so the record count equals the box
        // count: 2 for retry-then-ignore, 1 for abort.
        QCOMPARE(fx.read(fx.folder + "/errorlog.dat")
                     .count("Perimeter N: cDoesItExist\r\n52\r\n"
                            "[Error line:36]\r\n"),
                 boxes);
    }

    // A resident log that cannot be deleted is logged under the procedure that recorded
    // itself last (the progress box), and the run goes on.
    void residentLogNotDeleted()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 300);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 200);
        fx.writeLog(fx.folder + "/St6unst.002", "Trayline", 10);
        // The hook returns false only for the "remove" step on St6unst.000, the oldest log, so
        // that one deletion fails and every other file operation proceeds.
        FileLayer::setFaultHook([](const char *step, const QString &path) {
            return !(QLatin1String(step) == "remove" && path.endsWith("St6unst.000"));
        });
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        run.run();
        // Reset before the checks, because a failing QCOMPARE returns from the slot and would
        // leave the hook installed for later slots.
        FileLayer::setFaultHook({});
        QCOMPARE(QDir(fx.folder).entryList({"St6unst.*"}, QDir::Files, QDir::Name),
                 QStringList({"St6unst.000", "St6unst.002"}));
        QCOMPARE(fx.read(fx.folder + "/errorlog.dat")
                     .count("Perimeter N: pBar\r\n"
                            "75\r\n[Error line:57]\r\n"),
                 1);
    }

    // The error log restarts once it is longer than 100000 bytes.
    void errorLogLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        // 100000 bytes is still kept and appended to; only 100001 or more makes the run start the
        // file anew.
        QTest::newRow("at the limit: appended") << 100000 << true;
        QTest::newRow("one byte over: restarted") << 100001 << false;
    }
    void errorLogLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, kept);
        CleanerFixture fx;
        // The existing log is filled with 'x' so its survival can be seen as an unchanged prefix.
        fx.write(fx.folder + "/errorlog.dat", QByteArray(size, 'x'));
        // One failure: an older resident log that cannot be deleted.
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 300);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        FileLayer::setFaultHook([](const char *step, const QString &path) {
            return !(QLatin1String(step) == "remove" && path.endsWith("St6unst.000"));
        });
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        run.run();
        FileLayer::setFaultHook({});
        const QByteArray log = fx.read(fx.folder + "/errorlog.dat");
        QCOMPARE(log.startsWith(QByteArray(size, 'x')), kept);
        QCOMPARE(log.startsWith("03/04/2026  "), !kept);
        // The single failed deletion adds exactly one record in either row.
        QCOMPARE(log.count("Perimeter N: "), 1);
    }

    // Any argument makes the run silent, an empty one too.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("silent");
        // commandLineOf joins the arguments with spaces and writes an empty argument as a pair of
        // quotes, so a list holding only "" still gives a nonempty command line.
        QTest::newRow("none") << QStringList() << "" << false;
        QTest::newRow("/s") << QStringList({"/s"}) << "/s" << true;
        QTest::newRow("one empty argument") << QStringList({""}) << "\"\"" << true;
        QTest::newRow("two") << QStringList({"", "x"}) << "\"\" x" << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, commandLine);
        QFETCH(bool, silent);
        QCOMPARE(Oldsweep::commandLineOf(arguments), commandLine);
        CleanerFixture fx;
        Oldsweep run(fx.environment(Oldsweep::commandLineOf(arguments)));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 0);
        // ShelledRun is true whenever the command line is nonempty, and a silent run records no
        // pauses.
        QCOMPARE(run.ShelledRun(), silent);
        QCOMPARE(fx.pauses.isEmpty(), silent);
    }

    void errorsInASilentRun()
    {
        CleanerFixture fx;
        fx.addProductEntry("ST6UNST #1", "/" + QString(5000, 'x'));
        fx.addProductEntry("ST6UNST #2", fx.folder + "/gone.log");
        // "x" is a nonempty command line, so the run is silent even though it is not "/s".
        Oldsweep run(fx.environment("x"));
        run.setView(&fx.view);
        run.run();
        QVERIFY(fx.prompter.asked.isEmpty());
        QVERIFY(!QFile::exists(fx.folder + "/errorlog.dat"));
        // In a silent run the failing lookup shows no box and writes no error log; #1 is kept and
        // the run goes on to remove #2, much as Ignore does in errorDialog.
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #1"}));
    }

    // Outside the product's folder: the message (none when silent), nothing changed.
    void outsideTheProductFolder_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("with window") << "";
        QTest::newRow("silent") << "/s";
    }
    void outsideTheProductFolder()
    {
        QFETCH(QString, commandLine);
        CleanerFixture fx;
        // Without the product's executable the folder is not taken for the product's folder, so
        // the run returns 2 before showing the window.
        QFile::remove(fx.folder + "/Trayline.exe");
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/gone.log");
        Oldsweep run(fx.environment(commandLine));
        run.setView(&fx.view);
        QCOMPARE(run.run(), 2);
        QCOMPARE(fx.view.windowShown, 0);
        QVERIFY(fx.hasEntry("ST6UNST #1"));
        // Neither the registry nor the resident logs are touched when the folder check fails.
        QVERIFY(QFile::exists(fx.folder + "/St6unst.000"));
        if (!commandLine.isEmpty()) {
            QVERIFY(fx.prompter.asked.isEmpty());
            return;
        }
        QCOMPARE(fx.prompter.asked.size(), 1);
        const Prompter::Message m = fx.prompter.asked.first();
        QCOMPARE(m.title, QString("Must be run in Trayline folder"));
        QCOMPARE(m.text, QString("The Trayline prior installation cleaner utility can only be run "
                                 "from\nwithin the same folder that Trayline is located in.\n"));
        QCOMPARE(m.icon, Prompter::Icon::Critical);
        // The message is system modal and uses the critical icon; a silent run shows nothing and
        // still returns 2.
        QVERIFY(m.systemModal);
    }

    // The close question while the run works: No goes on, Yes stops at the next step.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void closeQuestion()
    {
        QFETCH(bool, yes);
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/gone.log");
        fx.write(fx.folder + "/iupdates.dat", "/old/a.wav\r\n");
        Oldsweep run(fx.environment(""));
        run.setView(&fx.view);
        // Before run() starts, QueryUnload allows the close without asking, so the first recorded
        // question is the one asked during the run.
        QVERIFY(run.QueryUnload()); // not working yet: no question
        bool answered = false;
        // The question is asked once, from inside the step that shows text 1003, so the run is
        // working at that moment; answered keeps it to one question if that text comes again.
        fx.view.onStep = [&](const QString &step) {
            if (step != CleanerStrings::text(1003) || answered)
                return;
            answered = true;
            fx.prompter.answers.push_back(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
            // QueryUnload returns true when the close may go ahead: Yes gives true and No gives
            // false.
            QCOMPARE(run.QueryUnload(), yes);
        };
        QCOMPARE(run.run(), 0);
        QVERIFY(answered);
        const Prompter::Message m = fx.prompter.asked.first();
        QCOMPARE(m.title, QString("Process working..."));
        QCOMPARE(m.text, QString("***The current process is still working...***\n\nAborting now "
                                 "could result in corrupt program settings.\n\n\nDo you still "
                                 "want to abort?\n\n\n"));
        QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m.defaultButton, 1);
        // Yes stops the run before the comparison, so the entry, the older log and the update list
        // stay unchanged; No lets the run finish and rebase the list.
        QCOMPARE(fx.hasEntry("ST6UNST #1"), yes);
        QCOMPARE(QFile::exists(fx.folder + "/St6unst.000"), yes);
        QCOMPARE(fx.read(fx.folder + "/iupdates.dat") == "/old/a.wav\r\n", yes);
        QCOMPARE(fx.view.steps.last(), CleanerStrings::text(yes ? 1003 : 1010));
        // Either way the run is no longer working once run() returns.
        QVERIFY(!run.Working());
    }

    // The update list: rebased when a path is missing, left alone otherwise.
    void updateList_data()
    {
        QTest::addColumn<QByteArray>("list");
        // An expected value left null stands for "unchanged": it is replaced by the input list
        // before the comparison.
        QTest::addColumn<QByteArray>("expected"); // with @ for the installation folder
        QTest::addColumn<int>("outcome");
        using O = UpdateList::Outcome;
        // Backslashes count as separators and commas split fields onto separate lines. .wav files
        // go under ASounds, .QMX under Templates and other files to the folder root, and the
        // trailing empty line is kept: "/old/t.QMX,/old/b.JPG" becomes "@/Templates/t.QMX" and
        // "@/b.JPG".
        QTest::newRow("rebased") << QByteArray(
                                        "D:\\Old\\Sounds\\click.wav\r\nD:\\Old\\readme.txt\r\n"
                                        "/old/t.QMX,/old/b.JPG\r\n\r\n")
                                 << QByteArray("@/ASounds/click.wav\r\n@/readme.txt\r\n"
                                               "@/Templates/t.QMX\r\n@/b.JPG\r\n\r\n")
                                 << int(O::Rebased);
        // The only path exists in another folder, so nothing needs rebasing and the file is left
        // as written.
        QTest::newRow("all exist elsewhere")
            << QByteArray("<other>/x.wav\r\n\r\n") << QByteArray("<other>/x.wav\r\n\r\n")
            << int(O::AllExist);
        // Only "/old/a.wav" is rebased; a path ending in a separator and the "." and ".." entries
        // are copied as they are.
        QTest::newRow("separators and dots kept")
            << QByteArray("/old/a.wav\r\n/old/dir/\r\n..\r\n.\r\n")
            << QByteArray("@/ASounds/a.wav\r\n/old/dir/\r\n..\r\n.\r\n") << int(O::Rebased);
        // A 5001-byte path anywhere in the list keeps the whole file unchanged, including the
        // rebasable first line.
        QTest::newRow("too long") << QByteArray("/old/a.wav\r\n/" + QByteArray(5000, 'x') + "\r\n")
                                  << QByteArray() << int(O::KeptTooLong);
        // A comma inside quotes does not split the field, and the quotes are kept around the
        // rebased path.
        QTest::newRow("quoted fields")
            << QByteArray("\"/old/a,b.wav\"\r\n") << QByteArray("\"@/ASounds/a,b.wav\"\r\n")
            << int(O::Rebased);
    }
    void updateList()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, expected);
        QFETCH(int, outcome);
        CleanerFixture fx;
        const QByteArray other = fx.root.filePath("other").toUtf8();
        fx.write(other + "/x.wav", "x");
        list.replace("<other>", other);
        expected.replace("<other>", other);
        expected.replace("@", fx.folder.toUtf8());
        if (expected.isNull())
            expected = list;
        fx.write(fx.folder + "/iupdates.dat", list);
        // A file already named iupdatesold.dat must survive untouched, so the rewrite neither
        // replaces nor uses it.
        fx.write(fx.folder + "/iupdatesold.dat", "stale");
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(int(run.RebaseUpdateList()), outcome);
        QCOMPARE(fx.read(fx.folder + "/iupdates.dat"), expected);
        QCOMPARE(fx.read(fx.folder + "/iupdatesold.dat"), QByteArray("stale"));
        // Three files, hidden ones included, so the rewrite leaves no temporary or backup file in
        // the folder.
        QCOMPARE(QDir(fx.folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // A list the rules may not read or write: a link (its target is never written), a
    // folder, a list in a folder name Windows-1252 lacks.
    void updateListLeftAlone()
    {
        CleanerFixture fx;
        const QString target = fx.root.filePath("elsewhere.dat");
        fx.write(target, "/old/a.wav\r\n");
        // The list is a symlink to a file outside the folder; the call reports Unreadable and
        // writes nothing through it.
        QVERIFY(QFile::link(target, fx.folder + "/iupdates.dat"));
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(run.RebaseUpdateList(), UpdateList::Outcome::Unreadable);
        QCOMPARE(fx.read(target), QByteArray("/old/a.wav\r\n"));
        QVERIFY(QFileInfo(fx.folder + "/iupdates.dat").isSymLink());
        QFile::remove(fx.folder + "/iupdates.dat");
        QCOMPARE(run.RebaseUpdateList(), UpdateList::Outcome::Missing);
        QDir().mkdir(fx.folder + "/iupdates.dat");
        // A folder under the list's name is reported Unreadable too, not Missing.
        QCOMPARE(run.RebaseUpdateList(), UpdateList::Outcome::Unreadable);

        CleanerFixture czech;
        const QString folder = czech.root.filePath(QString::fromUtf8("P\u0159ehr\u00e1va\u010d"));
        QDir().mkpath(folder);
        czech.write(folder + "/iupdates.dat", "/old/a.wav\r\n");
        // The folder is reassigned before environment() is called, so the run works on the folder
        // with the accented name.
        czech.folder = folder;
        Oldsweep run2(czech.environment("/s"));
        run2.setView(&czech.view);
        QCOMPARE(run2.RebaseUpdateList(), UpdateList::Outcome::KeptUnwritable);
        QCOMPARE(czech.read(folder + "/iupdates.dat"), QByteArray("/old/a.wav\r\n"));
        // Only the original list remains, so KeptUnwritable leaves no partial or temporary file
        // behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A large list is rewritten piece by piece, every field rebased.
    void largeUpdateList()
    {
        CleanerFixture fx;
        QByteArray list;
        for (int i = 0; i < 100000; ++i)
            list += "/old/f" + QByteArray::number(i) + ".wav\r\n";
        fx.write(fx.folder + "/iupdates.dat", list);
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(run.RebaseUpdateList(), UpdateList::Outcome::Rebased);
        const QByteArray out = fx.read(fx.folder + "/iupdates.dat");
        // 100000 line ends in the output show no line was lost or merged where one piece ends and
        // the next begins.
        QCOMPARE(out.count("\r\n"), 100000);
        // The last line ends up under ASounds in the installation folder, so the final piece is
        // rebased as well.
        QVERIFY(out.endsWith(fx.folder.toUtf8() + "/ASounds/f99999.wav\r\n"));
    }

    // The value types as the rules read them.
    void registryValueTypes()
    {
        CleanerFixture fx;
        const QString k = fx.key("ST6UNST #1");
        fx.registry.setValue(k, "s", RegistryValue::fromString("text"));
        fx.registry.setValue(k, "e", RegistryValue::fromExpandString("%HOME%/x"));
        fx.registry.setValue(k, "m", RegistryValue::fromMultiString({"a", "b"}));
        fx.registry.setValue(k, "b", RegistryValue::fromBinary("\x01\x02"));
        // 4000000000 is above the signed 32-bit range, so reading it back as quint32 shows the
        // number is kept unsigned.
        fx.registry.setValue(k, "n", RegistryValue::fromNumber(4000000000u));
        Oldsweep run(fx.environment("/s"));
        run.setView(&fx.view);
        QCOMPARE(run.GetRegistryValue(k, "s").toString(), QString("text"));
        // An expand string is returned as stored, with %HOME% not replaced.
        QCOMPARE(run.GetRegistryValue(k, "e").toString(), QString("%HOME%/x"));
        // A multi-string comes back as one string with a NUL character between the parts.
        QCOMPARE(run.GetRegistryValue(k, "m").toString(), QString("a") + QChar(0) + "b");
        QCOMPARE(run.GetRegistryValue(k, "b").toByteArray(), QByteArray("\x01\x02"));
        QCOMPARE(run.GetRegistryValue(k, "n").value<quint32>(), 4000000000u);
        // A missing value gives an empty string, and a missing key gives the default passed as the
        // third argument.
        QCOMPARE(run.GetRegistryValue(k, "absent").toString(), QString());
        QCOMPARE(run.GetRegistryValue(fx.key("none"), "s", "dflt").toString(), QString("dflt"));
        // CurrentProcName names the procedure that recorded itself last, here the registry read.
        QCOMPARE(run.CurrentProcName(), QString("GetRegistryValue"));
        // A binary display name beginning with the product's name is the product's.
        fx.registry.setValue(k, "DisplayName", RegistryValue::fromBinary("Trayline"));
        fx.registry.setValue(k, "UninstallString", RegistryValue::fromString("x \"/gone.log\""));
        // wrkAllSettttings runs only the registry comparison; the entry goes because "/gone.log"
        // does not exist.
        run.wrkAllSettttings();
        QVERIFY(!fx.hasEntry("ST6UNST #1"));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; these slots talk to the fixture's view and
// never build a window.
QTEST_GUILESS_MAIN(tst_Oldsweep)
#include "tst_oldsweep.moc"
