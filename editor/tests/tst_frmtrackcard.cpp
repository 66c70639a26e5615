#include "SuiteFakes.h"
#include "frmTrackcard.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

struct WindowFixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};
    frmTrackcard window{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds, help}};

    void addMainProgram()
    {
        QFile f(dir.filePath("Trayline.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

class tst_frmTrackcard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowShape()
    {
        WindowFixture f;
        QCOMPARE(f.window.windowTitle(), QString("Cardwright"));
        QCOMPARE(f.window.size(), QSize(607, 381));
        QCOMPARE(f.window.WLcmdPrint[1]->text(), QString("Open"));
        QCOMPARE(f.window.WLcmdPrint[2]->text(), QString("Save-As"));
        QCOMPARE(f.window.WLcmdPrint[3]->text(), QString("New"));
    }

    void missingMainProgramClosesAfterTheMessage()
    {
        WindowFixture f;
        QSignalSpy closed(&f.window, &frmTrackcard::closed);
        QVERIFY(!f.window.startUp(false));
        QCOMPARE(f.prompter.asked.size(), 1);
        QVERIFY(!f.window.isVisible());
        QVERIFY(closed.wait(1000));
        QVERIFY(f.player.played.isEmpty());
        QVERIFY(!QFileInfo::exists(f.dir.filePath("CaseProjects")));
    }

    void startUpCreatesFoldersAndRegistersHelp()
    {
        WindowFixture f;
        f.addMainProgram();
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "C:\\Trayline\\TLHelp.chm");
        QVERIFY(f.window.startUp(false));
        QVERIFY(QFileInfo(f.dir.filePath("CaseProjects")).isDir());
        QVERIFY(QFileInfo(f.dir.filePath("Pictures")).isDir());
        QCOMPARE(f.window.popupHelpFile(), QString("C:\\Trayline\\TLHIm.chm::/CWpops.txt"));

        QTest::keyRelease(&f.window, Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QCOMPARE(f.help.requests[0].target, QString("C:\\Trayline\\TLHIm.chm>CWPANE"));
        QCOMPARE(f.help.requests[0].context, 21034);
    }

    void secondInstanceClosesSilently()
    {
        WindowFixture f;
        f.addMainProgram();
        QSignalSpy closed(&f.window, &frmTrackcard::closed);
        QVERIFY(!f.window.startUp(true));
        QVERIFY(closed.wait(1000));
        QVERIFY(f.prompter.asked.isEmpty());
    }

    void buttonsRunTheDocumentCommands()
    {
        WindowFixture f;
        f.addMainProgram();
        QVERIFY(f.window.startUp(false));
        f.window.document().edit([](TableListDocument &d) { d.items = {"One", "Two"}; });
        QCOMPARE(f.window.List1->count(), 2);

        f.dialogs.files = {f.dir.filePath("CaseProjects/t.crdx")};
        f.window.WLcmdPrint[2]->click(); // Save-As
        QVERIFY(QFileInfo::exists(f.dir.filePath("CaseProjects/t.crdx")));
        QVERIFY(!f.window.PRJ_CHANGE());

        f.window.WLcmdPrint[3]->click(); // New
        QCOMPARE(f.window.List1->count(), 0);

        f.dialogs.files = {f.dir.filePath("CaseProjects/t.crdx")};
        f.window.WLcmdPrint[1]->click(); // Open
        QCOMPARE(f.window.List1->count(), 2);
        QCOMPARE(f.window.List1->item(1)->text(), QString("Two"));
        QCOMPARE(f.player.names(), (QStringList{"saved.wav", "deleted.wav", "opened.wav"}));
    }

    void closingAsksAndWaitsForTheSound()
    {
        WindowFixture f;
        f.addMainProgram();
        QVERIFY(f.window.startUp(false));
        f.window.show();
        f.window.document().edit([](TableListDocument &d) { d.items = {"One"}; });
        f.prompter.answers = {Prompter::Answer::No};
        QVERIFY(f.window.close());
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.player.played.last().file, f.dir.filePath("ASounds/closesec.wav"));
        QVERIFY(f.player.played.last().wait);
        QCOMPARE(f.window.List1->count(), 0);
    }
};

QTEST_MAIN(tst_frmTrackcard)
#include "tst_frmtrackcard.moc"
