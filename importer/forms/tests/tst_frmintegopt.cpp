// The integrity check options window, driven as a user does, and the main window's lock
// while the integrity check runs.
#include "ImporterStrings.h"
#include "IntegrityChecker.h"
#include "SuiteFakes.h"
#include "frmBringover.h"
#include "frmIntegopt.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Bringover;

namespace {
void click(QWidget *w)
{
    const QPoint pos = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, pos);
    QTest::qWait(20);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}
} // namespace

class tst_frmIntegopt : public QObject
{
    Q_OBJECT

    struct Options
    {
        QTemporaryDir dir;
        SuiteSettings settings{dir.filePath("Trayline.ini")};
        RecordingHelpViewer help;
        ImporterHelp helpFile{[] { return QStringLiteral("/opt/help/TLHelp.chm"); }};
        RecordingSoundPlayer player;
        EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()),
                           player};
    };

private Q_SLOTS:
    // What is stored shows when the window opens, and closing (by OK, Escape or the close
    // box) writes all four keys as the controls show them.
    void keys_data()
    {
        QTest::addColumn<QStringList>("stored"); // dorp, dorpro, dorprA, shllprA (null: absent)
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<bool>>("boxes");
        QTest::addColumn<QStringList>("written");
        const QString none;
        QTest::newRow("absent") << QStringList{none, none, none, none} << 2
                                << QList<bool>{false, false, false}
                                << QStringList{"2", "0", "0", "0"};
        QTest::newRow("restore, all checked")
            << QStringList{"0", "1", "1", "1"} << 0 << QList<bool>{true, true, true}
            << QStringList{"0", "1", "1", "1"};
        QTest::newRow("delete") << QStringList{"1", "0", "1", "0"} << 1
                                << QList<bool>{false, true, false}
                                << QStringList{"1", "0", "1", "0"};
        QTest::newRow("dorp 7 reads as 2")
            << QStringList{"7", "2", "True", "x"} << 2 << QList<bool>{false, false, false}
            << QStringList{"2", "0", "0", "0"};
        QTest::newRow("dorp text reads as 2")
            << QStringList{"one", "", "", ""} << 2 << QList<bool>{false, false, false}
            << QStringList{"2", "0", "0", "0"};
    }
    void keys()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, option);
        QFETCH(QList<bool>, boxes);
        QFETCH(QStringList, written);
        const QStringList keys{"dorp", "dorpro", "dorprA", "shllprA"};
        for (int closeBy = 0; closeBy < 3; ++closeBy) {
            Options o;
            for (int i = 0; i < 4; ++i)
                if (!stored[i].isNull())
                    o.settings.SaveSuiteSetting("CColors", keys[i], stored[i]);
            frmIntegopt w(o.settings, o.helpFile, o.help, o.sounds);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.optETO[option]->isChecked());
            for (int i = 0; i < 3; ++i)
                QCOMPARE(w.chkRST[i]->isChecked(), boxes[i]);
            QCOMPARE(w.chkRST[1]->isEnabled(), boxes[0]);
            if (closeBy == 0)
                click(w.cmdOK);
            else if (closeBy == 1)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.close();
            QVERIFY(!w.isVisible());
            for (int i = 0; i < 4; ++i)
                QCOMPARE(o.settings.GetSuiteSetting("CColors", keys[i]), written[i]);
        }
    }

    void shapeCaptionAndChoices()
    {
        Options o;
        frmIntegopt w(o.settings, o.helpFile, o.help, o.sounds);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Integrity check options   Press F1 for more help."));
        QCOMPARE(w.size(), QSize(327, 319));
        QCOMPARE(w.optETO[2]->text(), QStringLiteral("Show dorphin file dialog"));
        QCOMPARE(w.findChild<QCheckBox *>("chkRST(1)"), w.chkRST[1]);
        // F1 shows the options topic; closing gives F1 back to the import topic.
        QCOMPARE(o.helpFile.f1File(),
                 QStringLiteral("/opt/help/TLHIPt.chm::/integrity_check_options.htm"));
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(o.help.requests.size(), 1);
        // A real click on the first box enables the second, a click on the first's caption
        // clears it again; the third box's caption toggles it.
        QVERIFY(!w.chkRST[1]->isEnabled());
        click(w.chkRST[0]);
        QVERIFY(w.chkRST[0]->isChecked());
        QVERIFY(w.chkRST[1]->isEnabled());
        click(w.chkRST[1]);
        click(w.chkRSTText[0]);
        QVERIFY(!w.chkRST[0]->isChecked());
        QVERIFY(!w.chkRST[1]->isEnabled());
        click(w.chkRSTText[2]);
        click(w.optETO[1]);
        click(w.cmdOK);
        QCOMPARE(o.settings.GetSuiteSetting("CColors", "dorp"), QStringLiteral("1"));
        QCOMPARE(o.settings.GetSuiteSetting("CColors", "dorpro"), QStringLiteral("0"));
        QCOMPARE(o.settings.GetSuiteSetting("CColors", "dorprA"), QStringLiteral("1"));
        QCOMPARE(o.settings.GetSuiteSetting("CColors", "shllprA"), QStringLiteral("1"));
        QCOMPARE(o.helpFile.f1File(), QStringLiteral("/opt/help/TLHIPt.chm::/import.htm"));
    }

    // Minimising, restoring and maximising sound as in the main window; a maximise is
    // undone at once.
    void windowStateSounds()
    {
        Options o;
        frmIntegopt w(o.settings, o.helpFile, o.help, o.sounds);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showMinimized();
        w.showNormal();
        QCOMPARE(o.player.names(), (QStringList{"minwin.wav", "resup.wav"}));
        w.showMaximized();
        QTRY_VERIFY(!(w.windowState() & Qt::WindowMaximized));
        QCOMPARE(o.player.names().mid(2, 1), QStringList{"resup.wav"});
        QCOMPARE(w.size(), QSize(327, 319));
    }

    // While the check runs the list and the Convert button stay locked, between its two
    // batches too, and a close is refused (the window stays open afterwards). Each batch
    // shows Label2 as its kind's menu choice leaves it, the template batch the check's
    // text again; afterwards both labels show what they showed, in their fonts.
    void mainWindowLockedDuringTheCheck()
    {
        QTemporaryDir dir;
        SuiteSettings settings{dir.filePath("Trayline.ini")};
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        RecordingSoundPlayer player;
        RecordingHelpViewer help;
        EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()),
                           player};
        std::function<void()> during;
        BringoverCore core{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds,
                            [] { return QDateTime::currentDateTime(); },
                            [&] {
                                if (during)
                                    during();
                            }}};
        ImporterHelp helpFile{[] { return QString(); }};
        IntegrityChecker checker(&help);
        frmBringover window{core, {help, helpFile, checker, {}}};
        QVERIFY(window.startUp(false));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDir().mkpath(dir.filePath("CaseProjects"));
        QFile f(dir.filePath("CaseProjects/a.CDL"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[CDL_FILE]\r\ncrums18=a_T.tlp\r\n");
        f.close();
        const QString label4 = window.Label4->text();
        const QFont label2Font = window.Label2->font(), label4Font = window.Label4->font();
        QVERIFY(!label2Font.bold());
        QSignalSpy closed(&window, &frmBringover::closed);
        int checks = 0;
        bool everUnlocked = false, closeAsked = false;
        QSet<QString> caseBatchLabel2, templateBatchLabel2;
        during = [&] {
            ++checks;
            everUnlocked = everUnlocked || window.File1->isEnabled() ||
                           window.cmdConvertSingleAll[0]->isEnabled() || !closed.isEmpty() ||
                           !window.isVisible();
            if (core.batchRunning())
                (core.ProjectKind == ImporterKinds::CaseProjects ? caseBatchLabel2
                                                                 : templateBatchLabel2)
                    .insert(window.Label2->text());
            if (!closeAsked) {
                closeAsked = true;
                window.close();
            }
        };
        prompter.answers = {Prompter::Answer::Yes};
        window.mnuCasOrTmp[14]->trigger();
        during = {};
        QVERIFY(checks > 2);
        QVERIFY(closeAsked);
        QVERIFY(!everUnlocked);
        QCOMPARE(prompter.asked.first().title, QStringLiteral("Run integrity checker?"));
        QCOMPARE(caseBatchLabel2, QSet<QString>{ImporterStrings::text(136).value_or(QString())});
        QCOMPARE(templateBatchLabel2, QSet<QString>{IntegrityChecker::preparingText()});
        // Label4 as before; Label2 as before or, after the menu, the help of the kind the
        // check ended in.
        QCOMPARE(window.Label4->text(), label4);
        QVERIFY(!window.Label2->text().contains(IntegrityChecker::preparingText()));
        QCOMPARE(window.Label2->font(), label2Font);
        QCOMPARE(window.Label4->font(), label4Font);
        QVERIFY(window.File1->isEnabled());
        QVERIFY(window.cmdConvertSingleAll[0]->isEnabled());
        QVERIFY(window.cmdConvertSingleAll[0]->isVisibleTo(&window));
        // The close asked for during the check was refused, not kept for later.
        QTest::qWait(50);
        QCOMPARE(closed.size(), 0);
        QVERIFY(window.isVisible());
        window.close();
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(tst_frmIntegopt)
#include "tst_frmintegopt.moc"
