// The cleaner, then the uninstaller in the same folder: the uninstaller finds the one log
// the cleaner kept, and removes the update files through the list the cleaner rebased.

#include "CleanerFixture.h"
#include "FakeProcessLauncher.h"
#include "UnInstaller.h"

#include <QFile>

class tst_CleanerThenUninstaller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void uninstallerUsesTheKeptLog()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 300);
        fx.writeLog(fx.folder + "/st6unst.log", "Trayline", 100);
        fx.writeLog(fx.folder + "/ST6UNST.LOG", "Trayline", 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/St6unst.000");
        fx.addProductEntry("ST6UNST #2", fx.folder + "/ST6UNST.LOG");
        fx.write(fx.folder + "/ASounds/new.wav", "added by an update");
        fx.write(fx.folder + "/iupdates.dat", "/old/ASounds/new.wav\r\n");
        Oldsweep run(fx.environment("/s"));
        QCOMPARE(run.run(), 0);
        QCOMPARE(fx.entries(), QStringList({"ST6UNST #2"}));

        const QString windows = fx.root.filePath("Windows");
        fx.write(windows + "/St6unst.exe", "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(windows + "/St6unst.exe",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ScriptedPrompter prompter;
        prompter.answers = {Prompter::Answer::Yes};
        FakeProcessLauncher launcher;
        UnInstaller uninstaller({InstallFolder(fx.folder), windows, prompter, launcher});
        QCOMPARE(uninstaller.Form_Load(), UnInstaller::Outcome::Started);
        QCOMPARE(prompter.asked.size(), 1); // the confirmation only: one log is left
        QCOMPARE(launcher.started.size(), 1);
        QCOMPARE(launcher.started.first().arguments,
                 QStringList({"-n", fx.folder + "/ST6UNST.LOG"}));
        QVERIFY(!QFile::exists(fx.folder + "/ASounds/new.wav"));
    }

    // The newest log reached through a link listed before it: both names stay, and the
    // uninstaller reads the kept log through the link.
    void uninstallerFindsTheKeptLogThroughALink()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 300);
        fx.writeLog(fx.folder + "/St6unst.LOG", "Trayline", 10);
        QVERIFY(QFile::link("St6unst.LOG", fx.folder + "/St6unst.001"));
        Oldsweep run(fx.environment("/s"));
        QCOMPARE(run.run(), 0);

        const QString windows = fx.root.filePath("Windows");
        fx.write(windows + "/St6unst.exe", "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(windows + "/St6unst.exe",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ScriptedPrompter prompter;
        prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        FakeProcessLauncher launcher;
        UnInstaller uninstaller({InstallFolder(fx.folder), windows, prompter, launcher});
        QCOMPARE(uninstaller.Form_Load(), UnInstaller::Outcome::Started);
        QCOMPARE(prompter.asked.size(), 2); // two names are left, then the confirmation
        QCOMPARE(launcher.started.size(), 1);
        QCOMPARE(launcher.started.first().arguments,
                 QStringList({"-n", fx.folder + "/St6unst.001"}));
    }
};

QTEST_GUILESS_MAIN(tst_CleanerThenUninstaller)
#include "tst_cleanerthenuninstaller.moc"
