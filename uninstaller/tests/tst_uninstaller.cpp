// The uninstall front end's rules with a scripted user and a recording launcher.

#include "FakeProcessLauncher.h"
#include "FileLayer.h"
#include "SuiteFakes.h"
#include "UnInstaller.h"
#include "WindowsFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Outcome = UnInstaller::Outcome;
using Answer = Prompter::Answer;

namespace {
// Flushes before setting the time, so no buffered bytes are written afterwards and the
// modification time set here stays. The time is left alone when modified is invalid, which is the
// default.
void write(const QString &path, const QByteArray &bytes, const QDateTime &modified = QDateTime())
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
    f.flush();
    if (modified.isValid())
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A small log whose title gives the confirm text for "Trayline"; tests that expect a confirm box
// use it.
const QByteArray kLog = "[Bootstrap]\r\nCONFIG: Title: \"Trayline\"\r\nFILE: \"x\"\r\n";

// A prompter that can act while a box is open (the user or another program at work).
class HookedPrompter : public ScriptedPrompter
{
public:
    std::function<void()> onAsk;
    // onAsk runs before the scripted answer is taken, so a test can change files while a box is
    // open.
    Answer ask(const Message &message) override
    {
        if (onAsk)
            onAsk();
        return ScriptedPrompter::ask(message);
    }
};

// An installation folder with a scripted user and a recording launcher.
struct Fixture
{
    // Holds both folders, so each fixture starts empty and everything is deleted when the fixture
    // goes.
    QTemporaryDir root;
    QString install;
    QString windows;
    HookedPrompter prompter;
    FakeProcessLauncher launcher;

    // installName lets commandLine put a blank or a comma into the install path.
    explicit Fixture(const QString &installName = QStringLiteral("Trayline"))
    {
        install = root.filePath(installName);
        // The Windows folder lies beside the install folder and is passed to UnInstaller directly,
        // not through WINDIR.
        windows = root.filePath(QStringLiteral("Windows"));
        QDir().mkpath(install);
        QDir().mkpath(windows);
        // The setup's uninstaller, a program that can be started (the launcher is fake).
        write(setupUninstaller(), "#!/bin/sh\n");
        // Made executable by its owner, so it counts as startable. The tests about a setup
        // uninstaller that cannot run take this away.
        QFile::setPermissions(setupUninstaller(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeGroup);
    }
    QString setupUninstaller() const { return windows + QStringLiteral("/St6unst.exe"); }
    QString file(const QString &name) const { return install + QLatin1Char('/') + name; }
    // Each call builds a new UnInstaller around the same prompter and launcher, so what they
    // record adds up across calls; commandLine relies on this.
    UnInstaller uninstaller()
    {
        return UnInstaller({InstallFolder(install), windows, prompter, launcher});
    }
    // Titles of every box shown so far, in the order shown.
    QStringList titlesAsked() const
    {
        QStringList titles;
        for (const auto &m : prompter.asked)
            titles << m.title;
        return titles;
    }
};
} // namespace

class tst_UnInstaller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a fault hook or a WINDIR set by one test does not reach
    // the next.
    void cleanup()
    {
        FileLayer::setFaultHook({});
        qunsetenv("WINDIR");
    }

    // Only a blank or a comma makes the text get quotes; a tab leaves it bare, and empty text
    // stays empty.
    void quoteIfNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("bare") << "/opt/tl/St6unst.log"
                              << "/opt/tl/St6unst.log";
        QTest::newRow("blank") << "/opt/Tray line/x"
                               << "\"/opt/Tray line/x\"";
        QTest::newRow("comma") << "/opt/a,b"
                               << "\"/opt/a,b\"";
        QTest::newRow("tab is not a blank") << "/opt/a\tb"
                                            << "/opt/a\tb";
        QTest::newRow("empty") << ""
                               << "";
    }
    void quoteIfNeeded()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(UnInstaller::QuoteIfNeeded(text), quoted);
    }

    // Every line break is CR LF, and the confirm text has three blanks before the title.
    // defaultButton is 0 for the several-logs box and 1, the No button, for the confirm box.
    void messagesWordForWord()
    {
        const auto several = UnInstaller::severalLogsMessage();
        QCOMPARE(several.text,
                 QString("There were multiple uninstall log files found!\r\n"
                         "\r\n"
                         "You should always uninstall a prior or older version of this\r\n"
                         "program before Installing a newer version.\r\n"
                         "By default you should always uninstall your programs from your\r\n"
                         "[Add/Remove Programs] in your Control Panel.\r\n"
                         "\r\n"
                         "By doing the above mentioned you will keep your uninstall\r\n"
                         "log up to date and this will keep out multiple log files in your\r\n"
                         "[Add/Remove Programs] list in your Control Panel.\r\n"
                         "This will also keep your computer clean of unwanted\r\n"
                         "uninstall files and free up disk space.\r\n"
                         "\r\n"
                         "Would you like the UnInstaller\r\n"
                         "to attempt to uninstall your program now?"));
        QCOMPARE(several.title, QString("UnInstaller"));
        QCOMPARE(several.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(several.icon, Prompter::Icon::Exclamation);
        QCOMPARE(several.defaultButton, 0);

        const auto none = UnInstaller::noLogMessage();
        QCOMPARE(none.text,
                 QString("The St6unst.log \r\nFile was not found in the application path!"
                         "\r\n\r\nTry uninstalling the program through the windows "
                         "control panel."));
        QCOMPARE(none.title, QString("UnInstaller"));
        QCOMPARE(none.buttons, Prompter::Buttons::Ok);
        QCOMPARE(none.icon, Prompter::Icon::Critical);
        QVERIFY(none.systemModal);

        const auto confirm = UnInstaller::confirmMessage("\"Trayline\"");
        QCOMPARE(confirm.text, QString("Are you sure you want to uninstall   \"Trayline\""));
        QCOMPARE(confirm.title, QString("Confirm uninstall"));
        QCOMPARE(confirm.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(confirm.icon, Prompter::Icon::Exclamation);
        QCOMPARE(confirm.defaultButton, 1); // No
        QVERIFY(!confirm.systemModal);

        const auto failed = UnInstaller::uninstallFailedMessage();
        QCOMPARE(failed.text, QString("Error in uninstall log; Try uninstalling through the "
                                      "windows control panel."));
        QCOMPARE(failed.title, QString("UnInstaller"));
        QCOMPARE(failed.icon, Prompter::Icon::Exclamation);
        QVERIFY(failed.systemModal);

        const auto unexpected = UnInstaller::unexpectedErrorMessage(53, "File not found");
        QCOMPARE(unexpected.text,
                 QString("Error 53\r\nError: File not found\r\n\r\n") + failed.text);
        QCOMPARE(unexpected.title, QString("UnInstaller"));
        QCOMPARE(unexpected.buttons, Prompter::Buttons::Ok);
        QCOMPARE(unexpected.icon, Prompter::Icon::Exclamation);
        QVERIFY(unexpected.systemModal);
    }

    void setupLogsListedWithoutRegardToCase()
    {
        Fixture f;
        // Only names starting with "St6unst." in any letter case count. A bare St6unst,
        // St6unstX.log, xSt6unst.log and other.log are not logs.
        for (const char *name : {"st6unst.log", "ST6UNST.001", "St6unst.000", "St6unstX.log",
                                 "xSt6unst.log", "St6unst", "other.log"})
            write(f.file(name), kLog);
        QDir(f.install).mkdir("St6unst.dir");                        // folders are not logs
        QVERIFY(QFile::link(f.file("gone"), f.file("St6unst.lnk"))); // a broken link neither
        // The result is sorted without regard to case: 000, then 001, then log.
        QCOMPARE(f.uninstaller().setupLogs(),
                 QStringList({"St6unst.000", "ST6UNST.001", "st6unst.log"}));
    }

    void oneLogConfirmedStartsTheSetupUninstaller()
    {
        Fixture f;
        write(f.file("ST6UNST.LOG"), kLog);
        f.prompter.answers = {Answer::Yes};
        // One log and one Yes give a single confirm box and a single start.
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text,
                 QString("Are you sure you want to uninstall   \"Trayline\""));
        QCOMPARE(f.launcher.started.size(), 1);
        // The log is passed by its full path under the name it has on disk, here in capitals.
        QCOMPARE(f.launcher.started[0].program, f.windows + "/St6unst.exe");
        QCOMPARE(f.launcher.started[0].arguments, QStringList({"-n", f.file("ST6UNST.LOG")}));
    }

    void refusingDeletesAndStartsNothing()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        write(f.file("added.dat"), "x");
        // The update list names a file, to show that refusing deletes nothing from it.
        write(f.file("iupdates.dat"), f.file("added.dat").toUtf8() + "\r\n");
        // Unscripted: the box's default button, which is No.
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Refused);
        QCOMPARE(f.titlesAsked(), QStringList({"Confirm uninstall"}));
        QVERIFY(f.launcher.started.isEmpty());
        QVERIFY(QFile::exists(f.file("added.dat")));
        QVERIFY(QFile::exists(f.file("iupdates.dat")));
    }

    void severalLogs_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("ageInSeconds");
        QTest::addColumn<QString>("used");
        // The newest log by modification time is used, whatever its place in the listing.
        QTest::newRow("newer second")
            << QStringList{"ST6UNST.000", "ST6UNST.LOG"} << QList<int>{100, 5} << "ST6UNST.LOG";
        QTest::newRow("newer first")
            << QStringList{"St6unst.000", "St6unst.001"} << QList<int>{5, 100} << "St6unst.000";
        // With equal times the first log in the sorted listing wins: 001 sorts before 002, so 001
        // is used.
        QTest::newRow("equal dates: first listed")
            << QStringList{"St6unst.002", "St6unst.001"} << QList<int>{7, 7} << "St6unst.001";
        // The newest log is passed by its own name, never by another log's whose name
        // differs only in letter case or shares the last three characters.
        QTest::newRow("lower case name newer")
            << QStringList{"St6unst.LOG", "st6unst.log"} << QList<int>{100, 5} << "st6unst.log";
        QTest::newRow("capitals newer")
            << QStringList{"St6unst.LOG", "st6unst.log"} << QList<int>{5, 100} << "St6unst.LOG";
        QTest::newRow("other case than the first")
            << QStringList{"st6unst.log", "ST6UNST.001"} << QList<int>{1, 50} << "st6unst.log";
        QTest::newRow("longer name newer") << QStringList{"St6unst.log", "St6unst.log.bak"}
                                           << QList<int>{100, 5} << "St6unst.log.bak";
        QTest::newRow("same last three characters")
            << QStringList{"St6unst.1.log", "St6unst.log"} << QList<int>{5, 100} << "St6unst.1.log";
    }
    void severalLogs()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, ageInSeconds);
        QFETCH(QString, used);
        Fixture f;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < names.size(); ++i)
            write(f.file(names[i]), kLog, now.addSecs(-ageInSeconds[i]));
        // Two Yes answers, one for the several-logs box and one for the confirm box.
        f.prompter.answers = {Answer::Yes, Answer::Yes};
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        QCOMPARE(f.titlesAsked(), QStringList({"UnInstaller", "Confirm uninstall"}));
        QCOMPARE(f.launcher.started.size(), 1);
        QCOMPARE(f.launcher.started[0].arguments.last(), f.file(used));
    }

    void severalLogsAnsweredNoEndsSilently()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        write(f.file("St6unst.000"), kLog);
        write(f.file("iupdates.dat"), "");
        f.prompter.answers = {Answer::No};
        // Answering No to the several-logs box asks nothing more, starts nothing and leaves the
        // update list in place.
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Declined);
        QCOMPARE(f.titlesAsked(), QStringList({"UnInstaller"}));
        QVERIFY(f.launcher.started.isEmpty());
        QVERIFY(QFile::exists(f.file("iupdates.dat")));
    }

    void logGoneWhileAskingIsAnUnexpectedError()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        write(f.file("St6unst.000"), kLog);
        // The hook runs for every box; it deletes St6unst.000 while the several-logs box is open.
        f.prompter.onAsk = [&] { QFile::remove(f.file("St6unst.000")); };
        f.prompter.answers = {Answer::Yes};
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::UnexpectedError);
        // The second box is error 53 instead of the confirm box.
        QCOMPARE(f.prompter.asked.size(), 2);
        QCOMPARE(f.prompter.asked[1].text,
                 UnInstaller::unexpectedErrorMessage(53, "File not found").text);
        QVERIFY(f.launcher.started.isEmpty());
    }

    void noLogTellsSo()
    {
        Fixture f;
        // With no log, the update list is left in place.
        write(f.file("iupdates.dat"), "");
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::NoLog);
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text, UnInstaller::noLogMessage().text);
        QVERIFY(f.launcher.started.isEmpty());
        QVERIFY(QFile::exists(f.file("iupdates.dat")));
    }

    void titleField_data()
    {
        QTest::addColumn<QByteArray>("log");
        // Each row gives a log and the expected question. The title line and the quoted text in
        // the last line decide whether a confirm box is shown at all. The logs with no question at
        // all still lead to a start.
        QTest::addColumn<QString>("asked"); // empty: started without asking
        QTest::newRow("title") << QByteArray("CONFIG: Title: \"Trayline 6\"\r\nFILE: x\r\n")
                               << "Are you sure you want to uninstall   \"Trayline 6\"";
        // Only the quoted text counts as the title; the ", more" after it is left out.
        QTest::newRow("letter case ignored") << QByteArray("a\r\nconfig: title: \"TL\", more\r\n")
                                             << "Are you sure you want to uninstall   \"TL\"";
        QTest::newRow("no title, last field unquoted")
            << QByteArray("FILE: a\r\nFILE: b\r\n") << "";
        QTest::newRow("no title, last field has a quote")
            << QByteArray("FILE: a\r\nFILE: b \"c\"\r\n")
            << "Are you sure you want to uninstall   \"c\"";
        QTest::newRow("title without quotes")
            << QByteArray("CONFIG: Title: Trayline\r\nx \"y\"\r\n") << "";
        // An empty log leads to no question and still to a start.
        QTest::newRow("empty log") << QByteArray() << "";
    }
    void titleField()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, asked);
        Fixture f;
        write(f.file("St6unst.log"), log);
        f.prompter.answers = {Answer::Yes};
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        // An empty expectation means Form_Load started the uninstaller without showing any box.
        if (asked.isEmpty()) {
            QVERIFY(f.prompter.asked.isEmpty());
        } else {
            QCOMPARE(f.prompter.asked.size(), 1);
            QCOMPARE(f.prompter.asked[0].text, asked);
        }
    }

    void updateFilesRemovedBeforeStarting()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        QDir(f.install).mkpath("ASounds");
        QDir(f.install).mkpath("Kept folder");
        write(f.file("ASounds/click.wav"), "w");
        write(f.file("a b.txt"), "t");
        write(f.file("kept.txt"), "k");
        write(f.file("Kept folder/inside"), "i");
        // Paths written on the other desktop use '\'; a relative path is never acted on.
        const QByteArray list = f.file("ASounds").toUtf8() + "\\click.wav\r\n" + "\"" +
                                f.file("a b.txt").toUtf8() + "\"\r\n" +
                                f.file("missing.dat").toUtf8() + "\r\n" +
                                f.file("Kept folder").toUtf8() + "\r\n" + "kept.txt\r\n";
        write(f.file("iupdates.dat"), list);
        const QString before = QDir::currentPath();
        // The current folder is the install folder, so kept.txt would resolve if a relative path
        // were acted on; its survival shows it was not.
        QDir::setCurrent(f.install);
        f.prompter.answers = {Answer::Yes};
        const Outcome outcome = f.uninstaller().Form_Load();
        // The old folder is restored before any check, since a failed QCOMPARE returns from the
        // test at once.
        QDir::setCurrent(before);
        QCOMPARE(outcome, Outcome::Started);
        QVERIFY(!QFile::exists(f.file("ASounds/click.wav")));
        QVERIFY(!QFile::exists(f.file("a b.txt")));
        // The update list itself is deleted. The log stays, as only the fake launcher was started.
        QVERIFY(!QFile::exists(f.file("iupdates.dat")));
        QVERIFY(QFile::exists(f.file("Kept folder/inside")));
        QVERIFY(QFile::exists(f.file("kept.txt")));
        QVERIFY(QFile::exists(f.file("St6unst.log")));
        QCOMPARE(f.launcher.started.size(), 1);
    }

    void updateListThatCannotBeReadIsLeftAlone()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        // A folder by the update list's name cannot be read as a list. It stays a folder, and the
        // uninstall still starts.
        QDir(f.install).mkdir("iupdates.dat"); // a folder: present, but no list to read
        f.prompter.answers = {Answer::Yes};
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        QVERIFY(QFileInfo(f.file("iupdates.dat")).isDir());
        QCOMPARE(f.launcher.started.size(), 1);
    }

    void unreadableLogFails()
    {
        Fixture f;
        write(f.file("St6unst.log"), kLog);
        write(f.file("added.dat"), "x");
        write(f.file("iupdates.dat"), f.file("added.dat").toUtf8());
        // The hook answers false only for the "read" step on a path ending in St6unst.log; every
        // other step gets true.
        FileLayer::setFaultHook([](const char *step, const QString &path) {
            return !(QByteArray(step) == "read" && path.endsWith("St6unst.log"));
        });
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Failed);
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text, UnInstaller::uninstallFailedMessage().text);
        // The file from the update list is still there, so nothing was deleted before the failure.
        QVERIFY(QFile::exists(f.file("added.dat")));
        QVERIFY(f.launcher.started.isEmpty());
    }

    void uninstallerThatCannotStartFails()
    {
        Fixture f;
        // This log has no title, so no confirm box comes before the start.
        write(f.file("St6unst.log"), "FILE: x\r\n");
        // The launcher reports this error, so the only box is the uninstall-failed one.
        f.launcher.failWith = "File not found";
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Failed);
        QCOMPARE(f.titlesAsked(), QStringList({"UnInstaller"}));
        QCOMPARE(f.prompter.asked[0].text, UnInstaller::uninstallFailedMessage().text);
    }

    // The setup's uninstaller cannot be started: the user is told, nothing is asked and
    // nothing deleted, so that a later uninstall still finds the update list.
    void setupUninstallerThatCannotRunDeletesNothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not executable") << "not executable";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a link to nothing") << "broken link";
    }
    // Each row spoils the setup uninstaller before Form_Load: it is removed, left without an
    // execute bit, replaced by a folder, or replaced by a link to a missing file.
    void setupUninstallerThatCannotRunDeletesNothing()
    {
        QFETCH(QString, place);
        Fixture f;
        QVERIFY(QFile::remove(f.setupUninstaller()));
        if (place == "not executable") {
            write(f.setupUninstaller(), "#!/bin/sh\n");
            QVERIFY(
                QFile::setPermissions(f.setupUninstaller(), QFile::ReadOwner | QFile::WriteOwner));
        } else if (place == "folder") {
            QVERIFY(QDir().mkpath(f.setupUninstaller()));
        } else if (place == "broken link") {
            QVERIFY(QFile::link(f.windows + "/gone.exe", f.setupUninstaller()));
        }
        write(f.file("St6unst.log"), kLog);
        write(f.file("added.dat"), "x");
        write(f.file("iupdates.dat"), f.file("added.dat").toUtf8() + "\r\n");
        f.prompter.answers = {Answer::Yes};
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Failed);
        // Only one box is shown even though kLog has a title: the failure comes before any confirm
        // box.
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text, UnInstaller::uninstallFailedMessage().text);
        QVERIFY(QFile::exists(f.file("added.dat")));
        QVERIFY(QFile::exists(f.file("iupdates.dat")));
        QVERIFY(f.launcher.started.isEmpty());
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("installName");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("blank in the path") << "Tray line" << true;
        QTest::newRow("comma in the path") << "Tray,line" << true;
        QTest::newRow("plain path") << "Trayline" << false;
    }
    void commandLine()
    {
        QFETCH(QString, installName);
        QFETCH(bool, quoted);
        Fixture f(installName);
        // The log has no title, so Form_Load starts without asking and needs no scripted answer.
        write(f.file("ST6UNST.LOG"), "FILE: x\r\n");
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        const QString log = f.file("ST6UNST.LOG");
        // A second UnInstaller gives the command; started[0] comes from the Form_Load call above,
        // as the launcher is shared.
        const auto command = f.uninstaller().uninstallCommand("ST6UNST.LOG");
        // The log path gets quotes only when the install name has a blank or a comma, as in
        // quoteIfNeeded.
        QCOMPARE(command.commandLine,
                 f.windows + "/St6unst.exe -n " + (quoted ? '"' + log + '"' : log));
        // The program gets the path itself, never the quoted text.
        QCOMPARE(f.launcher.started[0].arguments, QStringList({"-n", log}));
    }

    void windowsFolderFromTheEnvironment()
    {
        const InstallFolder install("/opt/trayline");
        qunsetenv("WINDIR");
        // With WINDIR unset, or set but empty, the Windows entry of the install folder is used.
        QCOMPARE(windowsFolder(install), QString("/opt/trayline/Windows"));
        qputenv("WINDIR", "");
        QCOMPARE(windowsFolder(install), QString("/opt/trayline/Windows"));
        qputenv("WINDIR", "/srv/win dir/");
        // The trailing '/' is dropped, and the blank in the path stays.
        QCOMPARE(windowsFolder(install), QString("/srv/win dir"));
        Fixture f;
        write(f.file("St6unst.log"), "");
        UnInstaller u({InstallFolder(f.install), windowsFolder(InstallFolder(f.install)),
                       f.prompter, f.launcher});
        // The program path has a blank and is quoted; the log path has none and stays bare. WINDIR
        // is unset again in cleanup.
        QCOMPARE(u.uninstallCommand("St6unst.log").commandLine,
                 "\"/srv/win dir/St6unst.exe\" -n " + f.file("St6unst.log"));
    }
};

// Runs the tests under a QCoreApplication; the prompter is scripted, so no widgets are needed.
QTEST_GUILESS_MAIN(tst_UnInstaller)
#include "tst_uninstaller.moc"
