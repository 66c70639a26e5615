// The uninstaller's deletions made to fail one at a time: the front end's removal of the
// files later updates added (iupdates.dat), and the setup uninstaller stand-in's removal
// of what the setup log lists.
#include "FakeProcessLauncher.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "SetupLog.h"
#include "SuiteFakes.h"
#include "UnInstaller.h"

#include <QTemporaryDir>
#include <QTest>

using Outcome = UnInstaller::Outcome;

namespace {
const QStringList kAdded = {"Tiles2.dll", "ASounds/new.wav", "Help 2.chm"};

struct Fixture
{
    QTemporaryDir dir;
    QString install = dir.filePath("Trayline");
    ScriptedPrompter prompter;
    FakeProcessLauncher launcher;

    Fixture()
    {
        QDir().mkpath(install + "/ASounds");
        QDir().mkpath(dir.filePath("Windows"));
        // The setup's uninstaller, a program that can be started (the launcher is fake).
        const QString setupUninstaller = dir.filePath("Windows/St6unst.exe");
        QVERIFY(FileLayer::writeWholeFile(setupUninstaller, "#!/bin/sh\n").ok);
        QVERIFY(QFile::setPermissions(setupUninstaller,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        write("St6unst.log", "CONFIG: Title: \"Trayline\"\r\n");
        QByteArray list;
        for (const QString &name : kAdded) {
            write(name, "added by an update: " + name.toUtf8());
            list += "\"" + (install + "/" + name).toUtf8() + "\"\r\n";
        }
        write("iupdates.dat", list);
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(FileLayer::writeWholeFile(install + "/" + name, bytes).ok);
    }
    UnInstaller uninstaller()
    {
        prompter.answers = {Prompter::Answer::Yes}; // Yes to the confirmation
        return UnInstaller({InstallFolder(install), dir.filePath("Windows"), prompter, launcher});
    }
};

// Every entry of after is the same as before, and every entry missing from after is one
// of the allowed names.
QStringList unexpected(const FolderSnapshot &before, const FolderSnapshot &after,
                       const QStringList &mayGo)
{
    QStringList out;
    for (const QString &line : FolderSnapshot::differences(before, after)) {
        if (!line.startsWith("gone: ") || !mayGo.contains(line.mid(6)))
            out << line;
    }
    return out;
}
} // namespace

class tst_FaultsUninstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FileLayer::setFaultHook({}); }

    // The n-th deletion fails: that file stays whole, the others go. When the update
    // list itself cannot be deleted, the user is told that the uninstall failed and the
    // setup's uninstaller is not started.
    void eachDeletionFails_data()
    {
        QTest::addColumn<int>("failAt");
        for (int n = 1; n <= kAdded.size(); ++n)
            QTest::addRow("%s", qPrintable(kAdded.at(n - 1))) << n;
        QTest::newRow("iupdates.dat") << int(kAdded.size()) + 1;
    }
    void eachDeletionFails()
    {
        QFETCH(int, failAt);
        Fixture f;
        const FolderSnapshot before = FolderSnapshot::of(f.install);
        StepFailer failer{{QStringLiteral("remove")}, failAt};
        FileLayer::setFaultHook(std::ref(failer));
        const Outcome outcome = f.uninstaller().Form_Load();
        FileLayer::setFaultHook({});

        const bool listKept = failAt > kAdded.size();
        QStringList mayGo = kAdded;
        if (!listKept) {
            mayGo.removeAt(failAt - 1);
            mayGo << "iupdates.dat";
        }
        const FolderSnapshot after = FolderSnapshot::of(f.install);
        QVERIFY2(unexpected(before, after, mayGo).isEmpty(),
                 qPrintable(unexpected(before, after, mayGo).join(", ")));
        QCOMPARE(after.entries.size(), before.entries.size() - mayGo.size());
        if (listKept) {
            QCOMPARE(outcome, Outcome::Failed);
            QCOMPARE(f.prompter.asked.last().text, UnInstaller::uninstallFailedMessage().text);
            QVERIFY(f.launcher.started.isEmpty());
        } else {
            QCOMPARE(outcome, Outcome::Started);
            QCOMPARE(f.launcher.started.size(), 1);
        }
    }

    // A folder stands where a listed file was: it is left alone, with what it holds.
    void folderInAFilesPlace()
    {
        Fixture f;
        QVERIFY(QFile::remove(f.install + "/Tiles2.dll"));
        QVERIFY(QDir().mkpath(f.install + "/Tiles2.dll/inside"));
        f.write("Tiles2.dll/inside/keep", "keep");
        const FolderSnapshot before = FolderSnapshot::of(f.install);
        QCOMPARE(f.uninstaller().Form_Load(), Outcome::Started);
        const FolderSnapshot after = FolderSnapshot::of(f.install);
        QStringList mayGo = kAdded.mid(1);
        mayGo << "iupdates.dat";
        QVERIFY2(unexpected(before, after, mayGo).isEmpty(),
                 qPrintable(unexpected(before, after, mayGo).join(", ")));
        QCOMPARE(after.entries.value("Tiles2.dll/inside/keep"), QByteArray("keep"));
    }

    // The setup uninstaller stand-in: the n-th file deletion fails. That file stays
    // whole and is reported, and the folder that holds it is kept.
    void setupUninstallerDeletionFails_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::newRow("Trkcrd") << 1;
        QTest::newRow("ASounds/saved.wav") << 2;
        QTest::newRow("the log") << 3;
    }
    void setupUninstallerDeletionFails()
    {
        QFETCH(int, failAt);
        QTemporaryDir dir;
        const QString root = dir.filePath("Trayline");
        const QStringList files = {root + "/Trkcrd", root + "/ASounds/saved.wav"};
        const QString logPath = root + "/St6unst.log";
        QDir().mkpath(root + "/ASounds");
        for (const QString &file : files)
            QVERIFY(FileLayer::writeWholeFile(file, "installed " + file.toUtf8()).ok);
        SetupLog log;
        log.files = files;
        log.folders = {root, root + "/ASounds"};
        QVERIFY(FileLayer::writeWholeFile(logPath, "FILE: x\r\n").ok);
        const FolderSnapshot before = FolderSnapshot::of(dir.path());

        StepFailer failer{{QStringLiteral("remove")}, failAt};
        FileLayer::setFaultHook(std::ref(failer));
        const RemovalReport report = removeInstallation(log, logPath);
        FileLayer::setFaultHook({});

        const QString kept = failer.failedPath;
        QCOMPARE(report.kept.value(0), kept + ": cannot be deleted");
        for (const QString &folder : report.kept.mid(1))
            QVERIFY2(folder.endsWith(": not empty"), qPrintable(folder));
        const FolderSnapshot after = FolderSnapshot::of(dir.path());
        const QString keptName = QDir(dir.path()).relativeFilePath(kept);
        QCOMPARE(after.entries.value(keptName), before.entries.value(keptName));
        // Only the kept file and the folders on its way remain.
        QStringList remaining = after.entries.keys();
        QStringList expected = {"Trayline", keptName};
        if (keptName.contains("ASounds"))
            expected << "Trayline/ASounds";
        expected.sort();
        QCOMPARE(remaining, expected);
    }
};

QTEST_GUILESS_MAIN(tst_FaultsUninstall)
#include "tst_faults_uninstall.moc"
