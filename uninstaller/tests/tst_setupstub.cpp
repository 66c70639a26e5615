// St6unst.exe, our stand-in for the setup's uninstaller: the log it reads and what it
// removes, and the program as the uninstall front end starts it.

#include "SetupLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// On failure QVERIFY2 returns only from this helper, and the calling test goes on; the file is
// closed when f goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}
} // namespace

class tst_SetupStub : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsesTheLog()
    {
        // Byte 0xE4 decodes to ä under Windows-1252. The indented lower-case "file" still counts,
        // and an unquoted value is taken as it is. The second title is dropped, and the ACTION
        // line and the line without a colon add nothing.
        const SetupLog log = SetupLog::parse("CONFIG: Title: \"Tr\xe4yline\"\r\n"
                                             "  file: \"/opt/t l/a,b\"\r\n"
                                             "FILE: /opt/bare\n"
                                             "FOLDER: \"/opt/t l\"\r\n"
                                             "CONFIG: Title: \"Second\"\r\n"
                                             "ACTION: whatever\r\n"
                                             "no colon here\r\n");
        QCOMPARE(log.title, QString("Tr\u00e4yline"));
        // The blank and the comma inside the quotes stay part of the path.
        QCOMPARE(log.files, QStringList({"/opt/t l/a,b", "/opt/bare"}));
        QCOMPARE(log.folders, QStringList({"/opt/t l"}));
    }

    void removesWhatTheLogListsAndNothingElse()
    {
        QTemporaryDir dir;
        // The blank in the folder name checks that paths with blanks survive the quoted log
        // values.
        const QString app = dir.filePath("My App");
        QDir().mkpath(app + "/ASounds");
        QDir().mkpath(app + "/CaseProjects");
        QDir().mkpath(app + "/Templates");
        for (const char *name :
             {"Trkcrd", "ASounds/click.wav", "CaseProjects/mine.crdx", "notes.txt"})
            write(app + "/" + name, "x");
        const QString logPath = app + "/St6unst.log";
        // The log lists the install folder before its subfolders. It names CaseProjects both as a
        // folder and as a file, and adds a missing file and a relative one.
        write(logPath, "CONFIG: Title: \"Trayline\"\r\n"
                       "FOLDER: \"" +
                           app.toUtf8() +
                           "\"\r\n"
                           "FOLDER: \"" +
                           app.toUtf8() +
                           "/ASounds\"\r\n"
                           "FOLDER: \"" +
                           app.toUtf8() +
                           "/CaseProjects\"\r\n"
                           "FOLDER: \"" +
                           app.toUtf8() +
                           "/Templates\"\r\n"
                           "FILE: \"" +
                           app.toUtf8() +
                           "/Trkcrd\"\r\n"
                           "FILE: \"" +
                           app.toUtf8() +
                           "/ASounds/click.wav\"\r\n"
                           "FILE: \"" +
                           app.toUtf8() +
                           "/gone.exe\"\r\n"
                           "FILE: \"" +
                           app.toUtf8() +
                           "/CaseProjects\"\r\n"
                           "FILE: \"relative.txt\"\r\n");
        QFile f(logPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const RemovalReport report = removeInstallation(SetupLog::parse(f.readAll()), logPath);
        f.close();

        // gone.exe does not exist, so it is in neither list. Folders come last, in reverse order:
        // Templates, empty from the start, and ASounds, empty once click.wav is gone, are removed,
        // while CaseProjects and the install folder still hold files.
        QCOMPARE(report.removed, QStringList({app + "/Trkcrd", app + "/ASounds/click.wav", logPath,
                                              app + "/Templates", app + "/ASounds"}));
        // Kept entries follow the order of the attempts: the two file refusals first, then the
        // folders from the last listed back.
        QCOMPARE(report.kept, QStringList({app + "/CaseProjects: a folder, not a file",
                                           "relative.txt: not a full path",
                                           app + "/CaseProjects: not empty", app + ": not empty"}));
        // The user's own files stay, and so do the folders that hold them.
        QVERIFY(QFile::exists(app + "/CaseProjects/mine.crdx"));
        QVERIFY(QFile::exists(app + "/notes.txt"));
    }

    void theProgram()
    {
        QTemporaryDir dir;
        // The blank in the folder name and the log name in capitals go through the real program's
        // command line.
        const QString app = dir.filePath("Tray line");
        QDir().mkpath(app);
        write(app + "/Relayer", "x");
        const QString logPath = app + "/ST6UNST.LOG";
        write(logPath, "CONFIG: Title: \"Trayline\"\r\nFILE: \"" + app.toUtf8() +
                           "/Relayer\"\r\nFOLDER: \"" + app.toUtf8() + "\"\r\n");
        QProcess p;
        // The program is started with "-n" and the log's full path.
        p.start(STUB_PATH, {"-n", logPath});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        // Qt::endl writes a bare LF, so every line ends in \n. The folder comes last, once the
        // file and the log have left it empty.
        QCOMPARE(p.readAllStandardOutput(), "Uninstalling Trayline\nRemoved: " + app.toUtf8() +
                                                "/Relayer\nRemoved: " + logPath.toUtf8() +
                                                "\nRemoved: " + app.toUtf8() + "\n");
        QVERIFY(!QFileInfo::exists(app));

        // The first run deleted the log, so this run cannot open it.
        p.start(STUB_PATH, {"-n", logPath});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2); // the log is gone

        // One argument instead of two is a wrong command line.
        p.start(STUB_PATH, {logPath});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 64);
    }
};

// Runs the tests under a QCoreApplication, as no widgets are needed.
QTEST_GUILESS_MAIN(tst_SetupStub)
#include "tst_setupstub.moc"
