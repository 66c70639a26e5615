#include "SuiteFakes.h"
#include "frmBringover.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Bringover;

namespace {

// The importer's batches as the window calls them.
class RecordingCommands : public ImporterCommands
{
public:
    struct Call
    {
        QString what;
        BatchInput input;
        QString newName;
    };
    QList<Call> calls;
    std::function<void(BatchView &)> during; // runs inside a batch
    bool problems = false;

    bool ConvertSelected(const BatchInput &in, BatchView &view) override
    {
        calls << Call{QStringLiteral("convert"), in, {}};
        if (during)
            during(view);
        return problems;
    }
    bool RenameSelected(const BatchInput &in, const QString &name, BatchView &view) override
    {
        calls << Call{QStringLiteral("rename"), in, name};
        if (during)
            during(view);
        return problems;
    }
    void DeleteSelected(const BatchInput &in, BatchView &) override
    {
        calls << Call{QStringLiteral("delete"), in, {}};
    }
    void ShowTemplateProblems() override { calls << Call{QStringLiteral("problems"), {}, {}}; }
    void CleanImportFolder(const QString &f) override
    {
        calls << Call{QStringLiteral("clean"), {}, f};
    }
    void RunIntegrityCheck(bool shelled, BatchView &) override
    {
        calls << Call{shelled ? QStringLiteral("check shelled") : QStringLiteral("check"), {}, {}};
    }
    void ShowIntegrityOptions() override { calls << Call{QStringLiteral("options"), {}, {}}; }
    QStringList names() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.what;
        return out;
    }
};

QString stringTable(int id)
{
    switch (id) {
    case 116:
        return QStringLiteral("help 116");
    case 136:
        return QStringLiteral("help 136");
    case 166:
        return QStringLiteral("help 166");
    case 186:
        return QStringLiteral("help 186");
    case 586:
        return QStringLiteral("help 586");
    default:
        return {};
    }
}

struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()), player};
    ImporterHelp helpFile{[this] {
        return settings.GetSuiteSetting(QStringLiteral("CColors"), QStringLiteral("dfHlpF"),
                                        dir.filePath("TLHelp.chm"));
    }};
    RecordingCommands commands;
    frmBringover window{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds, help,
                         helpFile, commands, stringTable}};

    void touch(const QString &relative)
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile f(dir.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    void start()
    {
        QVERIFY(window.startUp(false));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QStringList entries(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // A real click: press, a short wait, release.
    static void click(QWidget *w, Qt::MouseButton b, QPoint pos = {}, Qt::KeyboardModifiers m = {})
    {
        if (pos.isNull())
            pos = w->rect().center();
        QTest::mousePress(w, b, m, pos);
        QTest::qWait(20);
        QTest::mouseRelease(w, b, m, pos);
    }
    QPoint itemPos(int row)
    {
        return window.File1->visualItemRect(window.File1->item(row)).center();
    }
    void closeMenus()
    {
        window.mnuFile->hide();
        window.mnuFC->hide();
    }
};

} // namespace

class tst_frmBringover : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
    }

    void windowShapeAndNames()
    {
        Fixture f;
        f.start();
        QCOMPARE(f.window.size(), QSize(509, 303));
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"CDL\""));
        for (const char *folder : {"Export", "Import", "CaseProjects", "Templates"})
            QVERIFY2(QFileInfo(f.dir.filePath(QLatin1String(folder))).isDir(), folder);
        const struct
        {
            const char *name;
            const char *accessible;
        } controls[] = {{"File1", "Right click for menu"},
                        {"Label1", "Import folder"},
                        {"Label3", "Caseprojects folder"},
                        {"Label4", "Press F1 for more help."},
                        {"cmdConvertSingleAll0", "Convert"},
                        {"Frame1", "Frame1"},
                        {"List1", "List report"},
                        {"Image1", "Program icon"}};
        for (const auto &c : controls) {
            auto *w = f.window.findChild<QWidget *>(QLatin1String(c.name));
            QVERIFY2(w, c.name);
            QCOMPARE(w->accessibleName(), QLatin1String(c.accessible));
        }
        QCOMPARE(f.window.File1->toolTip(), QStringLiteral("Right click for menu"));
        QVERIFY(f.window.cmdConvertSingleAll[0]->font().bold());
        QVERIFY(!f.window.picProg->isVisible());
        QVERIFY(!f.window.File3->isVisible());
        QCOMPARE(f.window.Label2->text(), QStringLiteral("help 136"));
        QCOMPARE(f.window.frameWidthTwips(), 5280);
        // The menu as it starts.
        QVERIFY(f.window.mnuCasOrTmp[1]->isChecked());
        QVERIFY(!f.window.mnuCasOrTmp[12]->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[17]->isChecked());
        QCOMPARE(f.window.mnuFile->defaultAction(), f.window.mnuConvert);
        QCOMPARE(f.window.mnuCasOrTmp[5]->text(), QStringLiteral("Auto Convert && Save"));
        QCOMPARE(f.window.mnuCasOrTmp[15]->text(), QStringLiteral("___Set Integrity Options"));
        for (int i : {0, 4, 6, 9, 11, 13, 16})
            QVERIFY(f.window.mnuCasOrTmp[i]->isSeparator());
        QCOMPARE(f.window.mnuFC->actions().size(), 10);
        QCOMPARE(f.window.mnuCI[10]->text(), QStringLiteral("10"));
    }

    void secondInstanceEndsSilently()
    {
        Fixture f;
        QVERIFY(!f.window.startUp(true));
        QVERIFY(f.prompter.asked.isEmpty());
        QVERIFY(!QFileInfo::exists(f.dir.filePath("Import")));
    }

    void settingsReadAtStart_data()
    {
        QTest::addColumn<QString>("autoIP");
        QTest::addColumn<QString>("autoIPDZ");
        QTest::addColumn<QString>("sounds");
        QTest::addColumn<QString>("zII");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("deleteZipped");
        QTest::addColumn<bool>("soundsOn");
        QTest::addColumn<int>("icon");
        QTest::newRow("absent") << QString() << QString() << QString() << QString() << false
                                << false << true << 1;
        QTest::newRow("set") << "True"
                             << "1"
                             << "False"
                             << "4" << true << true << false << 4;
        QTest::newRow("zII 12") << "False"
                                << "0"
                                << "True"
                                << "12" << false << false << true << 1;
        QTest::newRow("zII text") << "False"
                                  << "0"
                                  << "True"
                                  << "red" << false << false << true << 1;
    }
    void settingsReadAtStart()
    {
        QFETCH(QString, autoIP);
        QFETCH(QString, autoIPDZ);
        QFETCH(QString, sounds);
        QFETCH(QString, zII);
        Fixture f;
        const QString s = QStringLiteral("CColors");
        if (!autoIP.isNull()) {
            f.settings.SaveSuiteSetting(s, "autoIP", autoIP);
            f.settings.SaveSuiteSetting(s, "autoIPDZ", autoIPDZ);
            f.settings.SaveSuiteSetting(s, "IPTevtsnds", sounds);
            f.settings.SaveSuiteSetting(s, "zII", zII);
        }
        f.start();
        QTEST(f.window.AutoSave(), "autoSave");
        QTEST(f.window.mnuCasOrTmp[5]->isChecked(), "autoSave");
        QTEST(f.window.mnuCasOrTmp[10]->isChecked(), "deleteZipped");
        QTEST(f.window.mnuCasOrTmp[17]->isChecked(), "soundsOn");
        QTEST(f.window.iconChoice(), "icon");
        QFETCH(int, icon);
        QCOMPARE(
            f.window.Image1->pixmap().toImage(),
            iconPicture(100 + icon).convertToFormat(f.window.Image1->pixmap().toImage().format()));
    }

    void iconsDiffer()
    {
        for (int a = 101; a <= 110; ++a)
            for (int b = a + 1; b <= 110; ++b)
                QVERIFY(iconPicture(a) != iconPicture(b));
        QCOMPARE(iconPicture(111), iconPicture(101));
    }

    void kindsFromTheMenu()
    {
        Fixture f;
        f.touch("Import/a.CDL");
        f.touch("Import/b.qmx");
        f.touch("Import/c.QMX");
        f.touch("Import/z.ctz");
        f.touch("CaseProjects/named.cdl");
        f.touch("Templates/t.QMX");
        f.touch("Templates/t.tlptmp");
        f.start();
        QCOMPARE(f.entries(f.window.File1), QStringList({"a.CDL"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"named.cdl"}));

        f.window.mnuCasOrTmp[2]->trigger();
        QCOMPARE(f.window.ProjectKind(), 1);
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"QMX\""));
        QCOMPARE(f.window.DestSubfolder(), QStringLiteral("\\Templates\\"));
        QCOMPARE(f.window.PictureExt(), QStringLiteral(".tlptmp"));
        QCOMPARE(f.entries(f.window.File1), QStringList({"b.qmx", "c.QMX"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX"}));
        QCOMPARE(f.window.Label3->text(), QStringLiteral("Templates folder"));
        QCOMPARE(f.window.Label2->text(), QStringLiteral("help 186"));
        QVERIFY(!f.window.mnuCasOrTmp[1]->isChecked());
        QVERIFY(f.window.mnuCasOrTmp[2]->isChecked());
        QCOMPARE(f.window.Label4->y(), 1725 / 15);

        // Named projects shown, then the zipped kind hides them.
        f.window.mnuShowNamedP->trigger();
        QVERIFY(f.window.namedProjectsShown());
        QCOMPARE(f.window.frameWidthTwips(), 2940);
        QCOMPARE(f.window.cmdConvertSingleAll[0]->x(), 165 / 15);
        QCOMPARE(f.window.picProg->width(), 2800 / 15);
        QCOMPARE(f.window.Label2->width(), 2175 / 15);
        QCOMPARE(f.window.mnuShowNamedP->text(), QStringLiteral("Hide named projects"));
        QCOMPARE(f.window.Label2->text(), QStringLiteral("help 166"));

        f.window.mnuCasOrTmp[3]->trigger();
        QCOMPARE(f.window.ProjectKind(), 2);
        QVERIFY(!f.window.namedProjectsShown());
        QCOMPARE(f.window.frameWidthTwips(), 5280);
        QCOMPARE(f.window.cmdConvertSingleAll[0]->x(), 2340 / 15);
        QVERIFY(!f.window.mnuShowNamedP->isEnabled());
        QCOMPARE(f.window.mnuShowNamedP->text(), QStringLiteral("Show named projects"));
        QCOMPARE(f.window.Label2->text(), QStringLiteral("help 586"));
        QCOMPARE(f.window.Label4->y(), 2010 / 15);
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"CTZ\""));
        QCOMPARE(f.entries(f.window.File1), QStringList({"z.ctz"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX"})); // unchanged
        QCOMPARE(f.window.File3->pattern(), QStringLiteral("*.QMX;*.qmx;*.CDL;*.cdl"));

        f.window.mnuCasOrTmp[1]->trigger();
        QCOMPARE(f.window.ProjectKind(), 0);
        QVERIFY(f.window.mnuShowNamedP->isEnabled());
        QVERIFY(!f.window.namedProjectsShown());
        QCOMPARE(f.window.Label2->text(), QStringLiteral("help 136"));
        QCOMPARE(f.entries(f.window.File2), QStringList({"named.cdl"}));

        // The integrity check's rows leave the kind as it is.
        f.window.SetKind(4);
        QCOMPARE(f.window.ProjectKind(), 0);
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX", "t.tlptmp"}));
        f.window.SetKind(9);
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX", "t.tlptmp"}));
    }

    void listsShowRegularFilesSortedIgnoringCase()
    {
        Fixture f;
        f.touch("Import/b.CDL");
        f.touch("Import/A.cdl");
        QDir(f.dir.path()).mkpath("Import/folder.CDL");
        QCOMPARE(::mkfifo(QFile::encodeName(f.dir.filePath("Import/pipe.CDL")).constData(), 0600),
                 0);
        f.start();
        QCOMPARE(f.entries(f.window.File1), QStringList({"A.cdl", "b.CDL"}));
        // Clicking the destination list only clears its selection.
        f.touch("CaseProjects/n.CDL");
        f.window.File2->Refresh();
        Fixture::click(f.window.File2->viewport(), Qt::LeftButton,
                       f.window.File2->visualItemRect(f.window.File2->item(0)).center());
        QVERIFY(f.window.File2->selectedItems().isEmpty());
    }

    void rightClickKeepsSelectionAndOpensMenu()
    {
        Fixture f;
        for (const char *n : {"Import/a.CDL", "Import/b.CDL", "Import/c.CDL"})
            f.touch(QLatin1String(n));
        f.start();
        QCOMPARE(f.window.File1->count(), 3);
        // Empty report and no selection.
        Fixture::click(f.window.File1->viewport(), Qt::RightButton, f.itemPos(2));
        QVERIFY(f.window.mnuFile->isVisible());
        QVERIFY(f.window.mnuConvert->isEnabled());
        QVERIFY(!f.window.mnuRename->isEnabled());
        QVERIFY(!f.window.mnuCasOrTmp[12]->isEnabled());
        QVERIFY(!f.window.mnuCasOrTmp[7]->isEnabled());
        QVERIFY(!f.window.mnuCasOrTmp[8]->isEnabled());
        QVERIFY(f.window.File1->selectedItems().isEmpty()); // the right click selected nothing
        f.closeMenus();

        // One entry selected with a left click; a right click elsewhere keeps it.
        Fixture::click(f.window.File1->viewport(), Qt::LeftButton, f.itemPos(0));
        f.window.addReportLines({QStringLiteral("line")});
        Fixture::click(f.window.File1->viewport(), Qt::RightButton, f.itemPos(1));
        QCOMPARE(f.window.File1->selectedNames(), QStringList({"a.CDL"}));
        QVERIFY(f.window.mnuFile->isVisible());
        QVERIFY(f.window.mnuRename->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[12]->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[7]->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[8]->isEnabled());
        // The menu's right edge at the pointer.
        const QPoint pointer = f.window.File1->viewport()->mapToGlobal(f.itemPos(1));
        QCOMPARE(f.window.fileMenuPos().x() + f.window.mnuFile->sizeHint().width(), pointer.x());
        f.closeMenus();

        // Two selected (Ctrl + click): no rename.
        QTest::mousePress(f.window.File1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          f.itemPos(2));
        QTest::qWait(20);
        QTest::mouseRelease(f.window.File1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                            f.itemPos(2));
        Fixture::click(f.window.File1->viewport(), Qt::RightButton, f.itemPos(1));
        QCOMPARE(f.window.File1->selectedNames(), QStringList({"a.CDL", "c.CDL"}));
        QVERIFY(!f.window.mnuRename->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[12]->isEnabled());
        f.closeMenus();

        // Zipped kind: never rename; empty list: nothing to convert.
        f.window.mnuCasOrTmp[3]->trigger();
        Fixture::click(f.window.File1->viewport(), Qt::RightButton);
        QVERIFY(!f.window.mnuConvert->isEnabled());
        QVERIFY(!f.window.mnuRename->isEnabled());
        QVERIFY(!f.window.mnuCasOrTmp[12]->isEnabled());
        f.closeMenus();
    }

    void menuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void menuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Fixture f;
        for (const char *n : {"Import/a.CDL", "Import/b.CDL"})
            f.touch(QLatin1String(n));
        f.start();
        f.window.File1->setFocus();
        QTest::keyClick(f.window.File1, Qt::Key_Down); // focus on the first entry, selected
        QTest::keyClick(f.window.File1, Qt::Key_Down);
        QCOMPARE(f.window.File1->currentRow(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(f.window.mnuFile->isVisible());
        QVERIFY(f.window.mnuRename->isEnabled());
        // At the focused entry.
        const QRect r = f.window.File1->visualItemRect(f.window.File1->item(1));
        const QPoint at = f.window.File1->viewport()->mapToGlobal(QPoint(r.right(), r.bottom()));
        QCOMPARE(f.window.fileMenuPos().y(), at.y());
        // Enter takes the default entry "Convert".
        QTest::keyClick(f.window.mnuFile, Qt::Key_Return);
        QTRY_COMPARE(f.commands.names(), QStringList({"convert"}));
        QCOMPARE(f.commands.calls[0].input.selected, QStringList({"b.CDL"}));
    }

    void convertButtonRunsTheBatchOnTheSelection()
    {
        Fixture f;
        for (const char *n : {"Import/a.CDL", "Import/b.CDL", "Import/c.CDL"})
            f.touch(QLatin1String(n));
        f.settings.SaveSuiteSetting("CColors", "autoIP", "True");
        f.start();
        Fixture::click(f.window.File1->viewport(), Qt::LeftButton, f.itemPos(0));
        QTest::mousePress(f.window.File1->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          f.itemPos(1));
        QTest::qWait(20);
        QTest::mouseRelease(f.window.File1->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                            f.itemPos(1));
        bool lockedDuring = false;
        f.commands.during = [&](BatchView &view) {
            lockedDuring = !f.window.File1->isEnabled() &&
                           !f.window.cmdConvertSingleAll[0]->isEnabled() &&
                           f.window.picProg->isVisible();
            view.addReportLines({QStringLiteral(" "), QStringLiteral("Project:  a.CDL")});
            view.showProgress(1, 2);
            QCOMPARE(f.window.picProg->text(), QStringLiteral("50.00%"));
        };
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QCOMPARE(f.commands.names(), QStringList({"convert"}));
        const BatchInput &in = f.commands.calls[0].input;
        QCOMPARE(in.selected, QStringList({"a.CDL", "b.CDL"}));
        QVERIFY(in.autoSave);
        QVERIFY(!in.shelled);
        QCOMPARE(in.kind, 0);
        QCOMPARE(QDir(in.importFolder), QDir(f.dir.filePath("Import")));
        QVERIFY(lockedDuring);
        QVERIFY(f.window.File1->isEnabled());
        QVERIFY(f.window.cmdConvertSingleAll[0]->isEnabled());
        QVERIFY(!f.window.picProg->isVisible());
        QCOMPARE(f.window.List1->count(), 2);
    }

    void closingDuringABatchWaitsForIt()
    {
        Fixture f;
        f.touch("Import/a.CDL");
        f.start();
        QSignalSpy closed(&f.window, &frmBringover::closed);
        bool closedDuring = true;
        f.commands.during = [&](BatchView &view) {
            f.window.close();
            view.letEventsRun();
            closedDuring = !closed.isEmpty() || !f.window.isVisible();
        };
        f.window.File1->selectAll();
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QVERIFY(!closedDuring);
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!f.window.isVisible());
    }

    void closeSavesTheCheckMarksAndWaitsForTheSound()
    {
        Fixture f;
        f.start();
        f.window.mnuCasOrTmp[5]->trigger();
        f.window.mnuCasOrTmp[10]->trigger();
        QVERIFY(f.window.AutoSave());
        QVERIFY(!f.settings.hasSetting("CColors", "autoIP")); // written only when closing
        f.window.close();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "autoIP"), QStringLiteral("True"));
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "autoIPDZ"), QStringLiteral("True"));
        QVERIFY(!f.player.played.isEmpty());
        QCOMPARE(f.player.names().last(), QStringLiteral("closesec.wav"));
        QVERIFY(f.player.played.last().wait);
    }

    void soundsSwitch()
    {
        Fixture f;
        f.start();
        f.window.mnuCasOrTmp[17]->trigger();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "IPTevtsnds"), QStringLiteral("False"));
        f.window.showMinimized();
        f.window.close();
        QVERIFY(f.player.played.isEmpty()); // sounds off: nothing plays
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "autoIP"), QStringLiteral("False"));
    }

    void aboutBoxAndIconMenu()
    {
        Fixture f;
        f.start();
        Fixture::click(f.window.Image1, Qt::LeftButton);
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].title, QStringLiteral("Bringover"));
        QVERIFY(f.prompter.asked[0].text.startsWith(
            QStringLiteral("Trayline Project Importer\nVersion ")));
        QCOMPARE(f.prompter.asked[0].icon, Prompter::Icon::Information);

        // A right click alone opens nothing; with Shift the icon menu.
        Fixture::click(f.window.Image1, Qt::RightButton);
        QVERIFY(!f.window.mnuFC->isVisible());
        Fixture::click(f.window.Image1, Qt::RightButton, {}, Qt::ShiftModifier);
        QVERIFY(f.window.mnuFC->isVisible());
        f.window.mnuCI[7]->trigger();
        f.closeMenus();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "zII"), QStringLiteral("7"));
        QCOMPARE(f.window.iconChoice(), 7);
        QCOMPARE(
            f.window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            iconPicture(107).convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(QApplication::windowIcon().cacheKey(), f.window.windowIcon().cacheKey());
    }

    void f1OpensTheImportTopic()
    {
        Fixture f;
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "/opt/help/TLHelp.chm");
        f.start();
        f.window.File1->setFocus();
        QTest::keyClick(f.window.File1, Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QCOMPARE(f.help.requests[0].file, QStringLiteral("/opt/help/TLHIPt.chm::/import.htm"));
        f.helpFile.HelpSetHelp(1); // another window of the importer changes F1's topic
        QTest::keyClick(&f.window, Qt::Key_F1);
        QCOMPARE(f.help.requests[1].file,
                 QStringLiteral("/opt/help/TLHIPt.chm::/project_integrity_checker.htm"));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Neu") << "Neu" << true;
        QTest::newRow("cancel") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"))
                             << false;
    }
    void rename()
    {
        QFETCH(QString, answer);
        Fixture f;
        f.touch("Import/old.CDL");
        f.start();
        f.window.File1->selectAll();
        f.prompter.inputs << answer;
        f.window.mnuRename->trigger();
        QCOMPARE(f.prompter.inputAsked.size(), 1);
        QCOMPARE(f.prompter.inputAsked[0].title, QStringLiteral("Rename project"));
        QCOMPARE(
            f.prompter.inputAsked[0].prompt,
            QStringLiteral("Type the name that you would like to\r\nrename the project.\r\n\r\n"
                           "To ensure the rename, Please use the alphabet only\r\nA-Z"));
        QCOMPARE(f.prompter.inputAsked[0].defaultText, QString());
        QFETCH(bool, runs);
        QCOMPARE(f.commands.names(), runs ? QStringList({"rename"}) : QStringList());
        if (runs) {
            QCOMPARE(f.commands.calls[0].newName, answer);
            QCOMPARE(f.commands.calls[0].input.selected, QStringList({"old.CDL"}));
        }
    }

    void deleteAsksFirst()
    {
        Fixture f;
        f.touch("Import/old.CDL");
        f.start();
        f.window.File1->selectAll();
        f.window.updateFileMenu();
        f.prompter.answers.push_back(Prompter::Answer::No);
        f.window.mnuCasOrTmp[12]->trigger();
        QVERIFY(f.commands.calls.isEmpty());
        const Prompter::Message &m = f.prompter.asked.last();
        QCOMPARE(m.text, QStringLiteral("Delete the file(s) from your Import folder?"));
        QCOMPARE(m.title, QStringLiteral("Please confirm deletion of file(s)"));
        QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m.icon, Prompter::Icon::Exclamation);
        QCOMPARE(m.defaultButton, 1);
        f.prompter.answers.push_back(Prompter::Answer::Yes);
        f.window.mnuCasOrTmp[12]->trigger();
        QCOMPARE(f.commands.names(), QStringList({"delete"}));
        QCOMPARE(f.commands.calls[0].input.selected, QStringList({"old.CDL"}));
    }

    void listReport()
    {
        Fixture f;
        f.start();
        f.window.addReportLines({QStringLiteral(" "), QStringLiteral("Project:  \u00e9.CDL"),
                                 QStringLiteral(" Conversion Succesful")});
        // Cancelled: nothing written.
        f.window.updateFileMenu();
        f.window.mnuCasOrTmp[7]->trigger();
        QCOMPARE(f.dialogs.calls.size(), 1);
        const auto &r = f.dialogs.calls[0].file;
        QCOMPARE(r.flags, 34830);
        QCOMPARE(r.fileName, QStringLiteral("IPDetails"));
        QCOMPARE(r.filter, QStringLiteral("ImportListDetails (*.txt)|*.txt|"));
        QCOMPARE(QDir(r.initDir), QDir(f.dir.path()));
        QCOMPARE(QDir(f.dir.path()).entryList(QStringList{"*.txt"}), QStringList());

        const QString target = f.dir.filePath("IPDetails.txt");
        f.dialogs.files << target;
        f.window.mnuCasOrTmp[7]->trigger();
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray(" \r\nProject:  \xe9.CDL\r\n Conversion Succesful\r\n"));
        file.close();

        // A folder in the file's place: no message, nothing changes.
        QDir().mkdir(f.dir.filePath("busy.txt"));
        f.dialogs.files << f.dir.filePath("busy.txt");
        f.window.mnuCasOrTmp[7]->trigger();
        QVERIFY(QFileInfo(f.dir.filePath("busy.txt")).isDir());
        QVERIFY(f.prompter.asked.isEmpty());

        f.window.mnuCasOrTmp[8]->trigger();
        QCOMPARE(f.window.List1->count(), 0);
    }

    void integrityEntries()
    {
        Fixture f;
        f.start();
        f.window.mnuCasOrTmp[14]->trigger();
        f.window.mnuCasOrTmp[15]->trigger();
        QCOMPARE(f.commands.names(), QStringList({"check", "options"}));
    }

    void shelledRuns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("autoSave");
        QTest::newRow("/pa") << "/pa" << QStringList({"convert"}) << 0 << true;
        QTest::newRow("/p") << "/p" << QStringList({"convert"}) << 0 << false;
        QTest::newRow("/ta") << "/ta" << QStringList({"convert"}) << 1 << true;
        QTest::newRow("/pt") << "/pt" << QStringList({"check shelled"}) << 0 << false;
        QTest::newRow("/P") << "/P" << QStringList() << 0 << false;
        QTest::newRow("/pa x") << "/pa x" << QStringList() << 0 << false;
    }
    void shelledRuns()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, calls);
        Fixture f;
        f.touch("Import/a.CDL");
        f.touch("Import/b.CDL");
        f.touch("Import/t.QMX");
        f.start();
        QSignalSpy closed(&f.window, &frmBringover::closed);
        f.window.runCommandLine(line);
        QCOMPARE(f.commands.names(), calls);
        if (!calls.isEmpty() && calls[0] == QLatin1String("convert")) {
            const BatchInput &in = f.commands.calls[0].input;
            QTEST(in.kind, "kind");
            QTEST(in.autoSave, "autoSave");
            QVERIFY(in.shelled);
            QCOMPARE(in.selected,
                     in.kind == 0 ? QStringList({"a.CDL", "b.CDL"}) : QStringList({"t.QMX"}));
        }
        QVERIFY(f.window.cmdConvertSingleAll[0]->isVisible());
        QVERIFY(!f.window.AutoSave());
        QVERIFY(f.window.tmrUnLo->isActive());
        QCOMPARE(f.window.tmrUnLo->interval(), 700);
        QVERIFY(closed.wait(3000));
    }

    void shelledRunWithProblemsAndCleanUp()
    {
        Fixture f;
        f.touch("Import/a.CDL");
        f.settings.SaveSuiteSetting("CColors", "shllprA", "1");
        f.commands.problems = true;
        f.start();
        f.window.runCommandLine(QStringLiteral("/pa"));
        QCOMPARE(f.commands.names(), QStringList({"convert", "problems", "clean"}));
        QCOMPARE(QDir(f.commands.calls[2].newName), QDir(f.dir.filePath("Import")));
    }

    void emptyCommandLineWaitsForTheUser()
    {
        Fixture f;
        f.start();
        f.window.runCommandLine(QString());
        QVERIFY(!f.window.tmrUnLo->isActive());
        QCOMPARE(QDir(f.window.File3->path()), QDir(f.dir.filePath("Import")));
    }
};

QTEST_MAIN(tst_frmBringover)
#include "tst_frmbringover.moc"
