/*
 * Exercises frmBringover as a shown widget over a BringoverCore built in a temporary installation
 * folder. Prompts and file dialogs are scripted, sound, help and integrity requests are recorded,
 * and the archive extractor returns contents that the test sets. Each test builds a Fixture, lays
 * out files under Import, CaseProjects or Templates, and calls start(). It then clicks, presses
 * keys or triggers menu actions, and checks widgets, files on disk, saved settings, recorded calls
 * and played sound names. duringEvents lets a test look at or act on the window while the core
 * runs events during a batch, for example closing it mid-conversion.
 */
#include "FakeArchiveExtractor.h"
#include "ImporterStrings.h"
#include "SuiteFakes.h"
#include "ZippedProjects.h"
#include "frmBringover.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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

// Gives an empty string when no text exists for the id, so a comparison against a missing id fails
// instead of throwing.
QString text(int id)
{
    return ImporterStrings::text(id).value_or(QString());
}

// Records each request to run the integrity check, with its shelled flag, instead of running a
// check.
class RecordingIntegrity : public IntegrityCheckSeam
{
public:
    QList<bool> runs; // shelled or not
    void RunIntegrityCheck(BringoverCore &, bool shelled) override { runs << shelled; }
};

// Members are built in declaration order, so dir exists before settings, and core, helpFile and
// window come after everything they refer to. Reordering the members would hand them objects that
// are not built yet.
struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    // "IPTevtsnds" is the key of the sound switch in the CColors section, as settingsReadAtStart
    // writes it there.
    EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()), player};
    std::function<void()> duringEvents; // runs whenever the core lets events run
    // The core gets a fixed clock so anything time-stamped is repeatable. Its event hook forwards
    // to duringEvents only when a test has set one.
    BringoverCore core{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds,
                        [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); },
                        [this] {
                            if (duringEvents)
                                duringEvents();
                        }}};
    // The help path is read from the dfHlpF setting each time, with TLHelp.chm in the installation
    // folder as the default, so a setting saved before start() takes effect.
    ImporterHelp helpFile{[this] {
        return settings.GetSuiteSetting(QStringLiteral("CColors"), QStringLiteral("dfHlpF"),
                                        dir.filePath("TLHelp.chm"));
    }};
    FakeArchiveExtractor extractor;
    ZippedProjects zipped{extractor};
    RecordingIntegrity integrity;
    int optionsShown = 0;
    // The window is wired to the recording help viewer, the shared helpFile, the recording
    // integrity hook and a callback that counts how often the options are shown.
    frmBringover window{core, {help, helpFile, integrity, [this] { ++optionsShown; }}};

    // Parent folders are created first, so a relative path such as "Import/sub/x" works on an
    // empty folder.
    void touch(const QString &relative, const QByteArray &bytes = "picture")
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile f(dir.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A case project in Import with its three pictures.
    void project(const QString &name)
    {
        for (const auto &file : projectFiles(name))
            touch("Import/" + file.first, file.second);
    }
    // Builds a case project's files. For "a.CDL" these are a.CDL with a [CDL_FILE] section whose
    // crums18 to crums20 name a_T.tlp, a_B.tlp and a_E.tlp under a Windows folder absent here,
    // plus those three pictures. The conversion tests show the pictures are still found in Import
    // and end up in CaseProjects.
    static QList<QPair<QString, QByteArray>> projectFiles(const QString &name)
    {
        const QString base = QFileInfo(name).completeBaseName();
        QList<QPair<QString, QByteArray>> files{
            {name, QByteArray("[CDL_FILE]\r\ncrums1=Title\r\ncrums18=C:\\Their\\") +
                       base.toLatin1() + "_T.tlp\r\ncrums19=C:\\Their\\" + base.toLatin1() +
                       "_B.tlp\r\ncrums20=C:\\Their\\" + base.toLatin1() + "_E.tlp\r\n"}};
        for (const char *s : {"_T", "_B", "_E"})
            files.append({base + QLatin1String(s) + ".tlp", "picture"});
        return files;
    }
    // An archive in Import that brings the case project name (through the fake extractor).
    void zippedProject(const QString &archive, const QString &name)
    {
        touch("Import/" + archive, "archive");
        extractor.contents[dir.filePath("Import/" + archive)] = projectFiles(name);
    }
    bool exists(const QString &relative) { return QFileInfo::exists(dir.filePath(relative)); }
    // The zipped handler is attached before startUp. startUp(false) is the normal start (passing
    // true makes it return false), and waiting for exposure lets later clicks reach a mapped
    // window.
    void start()
    {
        core.setZippedSeam(&zipped);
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
        // A null point, which is also the default, means the widget's centre, so a click at
        // exactly (0,0) cannot be asked for.
        if (pos.isNull())
            pos = w->rect().center();
        QTest::mousePress(w, b, m, pos);
        QTest::qWait(20);
        QTest::mouseRelease(w, b, m, pos);
    }
    // The point is in viewport coordinates, matching the clicks sent to File1's viewport.
    QPoint itemPos(int row)
    {
        return window.File1->visualItemRect(window.File1->item(row)).center();
    }
    // Both popups are hidden so that the next click reaches the window instead of only closing an
    // open menu.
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

private Q_SLOTS:
    void windowShapeAndNames()
    {
        Fixture f;
        f.start();
        // The size is in pixels; the layout values elsewhere are twips, compared after dividing by
        // 15.
        QCOMPARE(f.window.size(), QSize(509, 303));
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"CDL\""));
        // startUp creates all four folders in the installation folder.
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
        // String 136 is the Label2 text for case projects with named projects hidden, the same id
        // namedToggle gives when hiding.
        QCOMPARE(f.window.Label2->text(), text(136));
        QVERIFY(f.window.Label2->text().startsWith(QStringLiteral("To import a project someone")));
        // A full frame width of 5280 twips means named projects start hidden.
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
        // The icon menu holds ten choices, and mnuCI is indexed by the choice number, so index 10
        // is labelled "10".
        QCOMPARE(f.window.mnuFC->actions().size(), 10);
        QCOMPARE(f.window.mnuCI[10]->text(), QStringLiteral("10"));
    }

    void secondInstanceEndsSilently()
    {
        Fixture f;
        // With another instance reported, startUp returns false before asking anything or creating
        // folders.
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
        // With nothing saved, autosave and delete-zipped are off, sounds are on and icon 1 is
        // used.
        QTest::newRow("absent") << QString() << QString() << QString() << QString() << false
                                << false << true << 1;
        // autoIPDZ takes "1" as true and "0" as false, while autoIP and the sound switch use
        // "True" and "False".
        QTest::newRow("set") << "True"
                             << "1"
                             << "False"
                             << "4" << true << true << false << 4;
        // An icon choice outside the menu's range, or one that is not a number, falls back to icon
        // 1.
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
        // A null autoIP marks the "absent" row, where no key is written at all.
        if (!autoIP.isNull()) {
            f.settings.SaveSuiteSetting(s, "autoIP", autoIP);
            f.settings.SaveSuiteSetting(s, "autoIPDZ", autoIPDZ);
            f.settings.SaveSuiteSetting(s, "IPTevtsnds", sounds);
            f.settings.SaveSuiteSetting(s, "zII", zII);
        }
        f.start();
        QTEST(f.core.AutoSave, "autoSave");
        QTEST(f.window.mnuCasOrTmp[5]->isChecked(), "autoSave");
        QTEST(f.window.mnuCasOrTmp[10]->isChecked(), "deleteZipped");
        QTEST(f.window.mnuCasOrTmp[17]->isChecked(), "soundsOn");
        QTEST(f.window.iconChoice(), "icon");
        QFETCH(int, icon);
        // Image1 shows picture 100 plus the choice. The expected image is converted to the shown
        // pixmap's format so only the pixels are compared.
        QCOMPARE(
            f.window.Image1->pixmap().toImage(),
            iconPicture(100 + icon).convertToFormat(f.window.Image1->pixmap().toImage().format()));
    }

    void iconsDiffer()
    {
        // The ten icon pictures, 101 to 110, all differ from each other.
        for (int a = 101; a <= 110; ++a)
            for (int b = a + 1; b <= 110; ++b)
                QVERIFY(iconPicture(a) != iconPicture(b));
        // An id past the range gives the same picture as 101.
        QCOMPARE(iconPicture(111), iconPicture(101));
    }

    void kindsFromTheMenu()
    {
        Fixture f;
        // One file of each kind is placed in each folder. At start only the case-project pattern
        // applies, and matching ignores the extension's case, as named.cdl shows.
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

        // Index 2 selects kind 1: the QMX pattern, the .tlptmp picture extension, Templates as the
        // destination list and Label2 string 186.
        f.window.mnuCasOrTmp[2]->trigger();
        QCOMPARE(f.core.ProjectKind, 1);
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"QMX\""));
        QCOMPARE(f.core.PictureExt, QStringLiteral(".tlptmp"));
        QCOMPARE(f.entries(f.window.File1), QStringList({"b.qmx", "c.QMX"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX"}));
        QCOMPARE(f.window.Label3->text(), QStringLiteral("Templates folder"));
        QCOMPARE(f.window.Label2->text(), text(186));
        QVERIFY(!f.window.mnuCasOrTmp[1]->isChecked());
        QVERIFY(f.window.mnuCasOrTmp[2]->isChecked());
        // Label4 moves to 1725 twips for this kind; positions are compared in pixels at 15 twips
        // each.
        QCOMPARE(f.window.Label4->y(), 1725 / 15);

        // Named projects shown, then the zipped kind hides them.
        f.window.mnuShowNamedP->trigger();
        QVERIFY(f.window.namedProjectsShown());
        QCOMPARE(f.window.frameWidthTwips(), 2940);
        QCOMPARE(f.window.cmdConvertSingleAll[0]->x(), 165 / 15);
        QCOMPARE(f.window.picProg->width(), 2800 / 15);
        QCOMPARE(f.window.Label2->width(), 2175 / 15);
        QCOMPARE(f.window.mnuShowNamedP->text(), QStringLiteral("Hide named projects"));
        QCOMPARE(f.window.Label2->text(), text(166));

        // Index 3 selects kind 2 (zipped). It hides named projects, restores the full width and
        // disables the toggle. The destination list stays as it was, and File3's pattern takes QMX
        // and CDL files in either case.
        f.window.mnuCasOrTmp[3]->trigger();
        QCOMPARE(f.core.ProjectKind, 2);
        QVERIFY(!f.window.namedProjectsShown());
        QCOMPARE(f.window.frameWidthTwips(), 5280);
        QCOMPARE(f.window.cmdConvertSingleAll[0]->x(), 2340 / 15);
        QVERIFY(!f.window.mnuShowNamedP->isEnabled());
        QCOMPARE(f.window.mnuShowNamedP->text(), QStringLiteral("Show named projects"));
        QCOMPARE(f.window.Label2->text(), text(586));
        QCOMPARE(f.window.Label4->y(), 2010 / 15);
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral("Import Trayline Projects  -  Pattern type \"CTZ\""));
        QCOMPARE(f.entries(f.window.File1), QStringList({"z.ctz"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX"})); // unchanged
        QCOMPARE(f.window.File3->pattern(), QStringLiteral("*.QMX;*.qmx;*.CDL;*.cdl"));

        // Back to kind 0, the toggle is enabled again but named projects stay hidden, and File2
        // lists CaseProjects again.
        f.window.mnuCasOrTmp[1]->trigger();
        QCOMPARE(f.core.ProjectKind, 0);
        QVERIFY(f.window.mnuShowNamedP->isEnabled());
        QVERIFY(!f.window.namedProjectsShown());
        QCOMPARE(f.window.Label2->text(), text(136));
        QCOMPARE(f.entries(f.window.File2), QStringList({"named.cdl"}));

        // The integrity check's rows leave the kind as it is.
        f.core.SetKind(4);
        QCOMPARE(f.core.ProjectKind, 0);
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX", "t.tlptmp"}));
        f.core.SetKind(9);
        QCOMPARE(f.entries(f.window.File2), QStringList({"t.QMX", "t.tlptmp"}));
    }

    void listsShowRegularFilesSortedIgnoringCase()
    {
        Fixture f;
        f.touch("Import/b.CDL");
        f.touch("Import/A.cdl");
        // A folder and a named pipe with matching names must not appear; only regular files are
        // listed. mkfifo makes this test POSIX-only.
        QDir(f.dir.path()).mkpath("Import/folder.CDL");
        QCOMPARE(::mkfifo(QFile::encodeName(f.dir.filePath("Import/pipe.CDL")).constData(), 0600),
                 0);
        f.start();
        // Sorting ignores case, so "A.cdl" comes before "b.CDL".
        QCOMPARE(f.entries(f.window.File1), QStringList({"A.cdl", "b.CDL"}));
        // Clicking the destination list only clears its selection.
        f.touch("CaseProjects/n.CDL");
        // The file is created after start, so the list must be refreshed to show it.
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
        // A report line is added directly to the core so that save and clear become enabled.
        f.core.addReportLines({QStringLiteral("line")});
        Fixture::click(f.window.File1->viewport(), Qt::RightButton, f.itemPos(1));
        QCOMPARE(f.window.File1->selectedNames(), QStringList({"a.CDL"}));
        QVERIFY(f.window.mnuFile->isVisible());
        QVERIFY(f.window.mnuRename->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[12]->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[7]->isEnabled());
        QVERIFY(f.window.mnuCasOrTmp[8]->isEnabled());
        // The menu's right edge at the pointer.
        const QPoint pointer = f.window.File1->viewport()->mapToGlobal(f.itemPos(1));
        // The menu is placed so its right edge falls on the pointer: its x plus its width equals
        // the pointer's global x.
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
        // With no .CTZ files the list is empty, and a click with no point lands on the viewport's
        // centre over no entry.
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
        f.project("a.CDL");
        f.project("b.CDL");
        f.start();
        f.window.File1->setFocus();
        // The first Down moves focus to row 0 and selects it, and the second moves to row 1. The
        // single selection follows focus, so rename stays on and b.CDL is the project converted.
        QTest::keyClick(f.window.File1, Qt::Key_Down); // focus on the first entry, selected
        QTest::keyClick(f.window.File1, Qt::Key_Down);
        QCOMPARE(f.window.File1->currentRow(), 1);
        // The key goes to whatever has focus, so the shortcut is tested as the user would press
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(f.window.mnuFile->isVisible());
        QVERIFY(f.window.mnuRename->isEnabled());
        // At the focused entry.
        const QRect r = f.window.File1->visualItemRect(f.window.File1->item(1));
        // The menu's top sits at the bottom of the focused entry, mapped to global coordinates;
        // only y is compared.
        const QPoint at = f.window.File1->viewport()->mapToGlobal(QPoint(r.right(), r.bottom()));
        QCOMPARE(f.window.fileMenuPos().y(), at.y());
        // Enter takes the default entry "Convert": the save dialog for the selected project.
        QTest::keyClick(f.window.mnuFile, Qt::Key_Return);
        // QTRY_COMPARE allows the menu's action to run after the key event returns.
        QTRY_COMPARE(f.dialogs.calls.size(), 1);
        QCOMPARE(QFileInfo(f.dialogs.calls[0].file.fileName).fileName(), QStringLiteral("b.CDL"));
    }

    void convertButtonRunsTheBatchOnTheSelection()
    {
        Fixture f;
        f.project("a.CDL");
        f.project("b.CDL");
        f.project("c.CDL");
        // With autoIP set to True, AutoSave is on, so the batch writes straight to CaseProjects
        // without save dialogs.
        f.settings.SaveSuiteSetting("CColors", "autoIP", "True");
        f.start();
        QCOMPARE(f.window.File1->count(), 3);
        // A click on row 0 and a Shift click on row 1 select a.CDL and b.CDL and leave c.CDL out.
        Fixture::click(f.window.File1->viewport(), Qt::LeftButton, f.itemPos(0));
        QTest::mousePress(f.window.File1->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          f.itemPos(1));
        QTest::qWait(20);
        QTest::mouseRelease(f.window.File1->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                            f.itemPos(1));
        bool lockedDuring = false;
        // This is sampled while the batch lets events run: the list and the button must be
        // disabled and the progress box visible.
        f.duringEvents = [&] {
            lockedDuring = !f.window.File1->isEnabled() &&
                           !f.window.cmdConvertSingleAll[0]->isEnabled() &&
                           f.window.picProg->isVisible();
        };
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QVERIFY(lockedDuring);
        // Each project moves together with its pictures; a.CDL leaves Import while the unselected
        // c.CDL stays.
        for (const char *done :
             {"CaseProjects/a.CDL", "CaseProjects/a_T.tlp", "CaseProjects/b_E.tlp"})
            QVERIFY2(f.exists(QLatin1String(done)), done);
        QVERIFY(!f.exists("Import/a.CDL"));
        QVERIFY(f.exists("Import/c.CDL"));
        QCOMPARE(f.entries(f.window.File1), QStringList({"c.CDL"}));
        QCOMPARE(f.entries(f.window.File2), QStringList({"a.CDL", "b.CDL"}));
        QVERIFY(f.entries(f.window.List1).contains(QStringLiteral("Project:  a.CDL")));
        QVERIFY(f.entries(f.window.List1).contains(QStringLiteral("Project:  b.CDL")));
        QCOMPARE(f.window.picProg->text(), QString()); // cleared after the batch
        QVERIFY(f.window.File1->isEnabled());
        QVERIFY(f.window.cmdConvertSingleAll[0]->isEnabled());
        QVERIFY(!f.window.picProg->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The last project's values, its pictures now in CaseProjects.
        QCOMPARE(f.window.txt[28]->text(), f.dir.filePath("CaseProjects/b_E.tlp"));
        // One "saved.wav" plays per converted project.
        QCOMPARE(f.player.names(), QStringList({"saved.wav", "saved.wav"}));
    }

    void convertWithTheSaveDialog()
    {
        Fixture f;
        f.project("a.CDL");
        f.start();
        f.window.File1->selectAll();
        // An empty file name from the scripted dialog counts as a cancel. The project stays in
        // Import, and the report logs the cancel against its first picture.
        f.dialogs.files << QString(); // cancelled
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QCOMPARE(f.dialogs.calls.size(), 1);
        QCOMPARE(f.dialogs.calls[0].file.title,
                 QStringLiteral("Save Import file to Caseprojects folder"));
        QVERIFY(f.exists("Import/a.CDL"));
        QVERIFY(f.entries(f.window.List1)
                    .contains(QStringLiteral(" File > a_T.tlp < Conversion Operation Canceled")));

        f.window.File1->selectAll();
        // The second run answers with a path, so the project moves and the list empties.
        f.dialogs.files << f.dir.filePath("CaseProjects/a.CDL");
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QVERIFY(f.exists("CaseProjects/a.CDL"));
        QVERIFY(!f.exists("Import/a.CDL"));
        QCOMPARE(f.entries(f.window.File1), QStringList());
    }

    void closingDuringABatchWaitsForIt_data()
    {
        QTest::addColumn<bool>("zippedKind");
        QTest::newRow("case projects") << false;
        QTest::newRow("zipped projects") << true;
    }
    void closingDuringABatchWaitsForIt()
    {
        QFETCH(bool, zippedKind);
        Fixture f;
        if (zippedKind) {
            f.zippedProject("a.CTZ", "a.CDL");
            f.zippedProject("b.CTZ", "b.CDL");
        } else {
            f.project("a.CDL");
            f.project("b.CDL");
        }
        f.settings.SaveSuiteSetting("CColors", "autoIP", "True");
        f.start();
        if (zippedKind) {
            f.window.mnuCasOrTmp[3]->trigger(); // "Zipped Projects"
            QCOMPARE(f.entries(f.window.File1), (QStringList{"a.CTZ", "b.CTZ"}));
        }
        QSignalSpy closed(&f.window, &frmBringover::closed);
        bool asked = false, closedDuring = false, zipBarSeen = false;
        // The first time events run, the window is asked to close. It must stay visible and emit
        // no closed signal until the batch is done. For the zipped kind the archive progress bar
        // must show at some point.
        f.duringEvents = [&] {
            if (!asked) {
                asked = true;
                f.window.close();
            }
            closedDuring = closedDuring || !closed.isEmpty() || !f.window.isVisible();
            zipBarSeen = zipBarSeen || f.window.ZProgBar->isVisible();
        };
        f.window.File1->selectAll();
        Fixture::click(f.window.cmdConvertSingleAll[0], Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(!closedDuring);
        QCOMPARE(zipBarSeen, zippedKind);
        QVERIFY(!f.window.ZProgBar->isVisible());
        // Both projects of the batch were converted before the window closed.
        QVERIFY(f.exists("CaseProjects/a.CDL"));
        QVERIFY(f.exists("CaseProjects/b.CDL"));
        // The zipped batch extracts each archive once; case projects need no extraction.
        QCOMPARE(f.extractor.calls.size(), zippedKind ? 2 : 0);
        // The close completes after the batch, so the signal is awaited.
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(f.player.names().last(), QStringLiteral("closesec.wav"));
    }

    void closeSavesTheCheckMarksAndWaitsForTheSound()
    {
        Fixture f;
        f.start();
        // Minimizing and restoring play their sounds in order.
        f.window.showMinimized();
        f.window.showNormal();
        QCOMPARE(f.player.names(), QStringList({"minwin.wav", "resup.wav"}));
        f.window.mnuCasOrTmp[5]->trigger();
        f.window.mnuCasOrTmp[10]->trigger();
        QVERIFY(f.core.AutoSave);
        // The check marks change only in memory and are saved when the window closes.
        QVERIFY(!f.settings.hasSetting("CColors", "autoIP")); // written only when closing
        f.window.close();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "autoIP"), QStringLiteral("True"));
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "autoIPDZ"), QStringLiteral("True"));
        QVERIFY(!f.player.played.isEmpty());
        QCOMPARE(f.player.names().last(), QStringLiteral("closesec.wav"));
        // The closing sound is played with its wait flag set, so the close waits for it to finish.
        QVERIFY(f.player.played.last().wait);
    }

    void soundsSwitch()
    {
        Fixture f;
        f.start();
        f.window.mnuCasOrTmp[17]->trigger();
        // Turning sounds off saves "False" at once. Afterwards neither minimizing nor closing
        // plays anything, and closing still saves the check marks.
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
        // A left click on the icon shows the about message.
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
        // Choosing icon 7 saves it as zII and sets that picture on the window and on the
        // application.
        f.window.mnuCI[7]->trigger();
        f.closeMenus();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "zII"), QStringLiteral("7"));
        QCOMPARE(f.window.iconChoice(), 7);
        QCOMPARE(
            f.window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            iconPicture(107).convertToFormat(QImage::Format_ARGB32));
        // Equal cache keys show the application uses the same icon as the window.
        QCOMPARE(QApplication::windowIcon().cacheKey(), f.window.windowIcon().cacheKey());
    }

    void f1OpensTheImportTopic()
    {
        Fixture f;
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "/opt/help/TLHelp.chm");
        f.start();
        f.window.File1->setFocus();
        // F1 uses the topic helpFile holds, built from the saved dfHlpF path.
        QTest::keyClick(f.window.File1, Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QCOMPARE(f.help.requests[0].file, QStringLiteral("/opt/help/TLHIPt.chm::/import.htm"));
        // The window reads the shared helpFile at each F1, so a topic set elsewhere applies to the
        // next press.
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
        // A null answer is a cancel, while empty text, a slash, a backslash or ".." are refused.
        // In each of these cases no save dialog opens and the project stays in Import.
        QTest::newRow("cancel") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("dot dot") << ".." << false;
    }
    void rename()
    {
        QFETCH(QString, answer);
        QFETCH(bool, runs);
        Fixture f;
        f.project("old.CDL");
        f.start();
        Fixture::click(f.window.File1->viewport(), Qt::LeftButton, f.itemPos(0));
        Fixture::click(f.window.File1->viewport(), Qt::RightButton, f.itemPos(0));
        QVERIFY(f.window.mnuRename->isEnabled());
        f.prompter.inputs << answer;
        // The dialog answer is queued for every row but is used only when the rename goes ahead.
        f.dialogs.files << f.dir.filePath("CaseProjects/Neu.CDL");
        f.window.mnuRename->trigger();
        f.closeMenus();
        QCOMPARE(f.prompter.inputAsked.size(), 1);
        QCOMPARE(f.prompter.inputAsked[0].title, QStringLiteral("Rename project"));
        QCOMPARE(f.dialogs.calls.size(), runs ? 1 : 0);
        QCOMPARE(f.exists("Import/old.CDL"), !runs);
        // The pictures take the new base name as well, so Neu_T.tlp appears in CaseProjects.
        QCOMPARE(f.exists("CaseProjects/Neu_T.tlp"), runs);
        QCOMPARE(f.exists("CaseProjects/Neu.CDL"), runs);
        if (runs)
            QVERIFY(f.entries(f.window.List1).contains(QStringLiteral("Project:  Neu.CDL")));
        QCOMPARE(f.entries(f.window.File1), runs ? QStringList() : QStringList({"old.CDL"}));
    }

    void deleteAsksFirst()
    {
        Fixture f;
        f.project("old.CDL");
        f.start();
        f.window.File1->selectAll();
        // updateFileMenu sets the enabled states from the selection, as a right click would.
        f.window.updateFileMenu();
        // Answering No leaves the project and its pictures in Import.
        f.prompter.answers.push_back(Prompter::Answer::No);
        f.window.mnuCasOrTmp[12]->trigger();
        QVERIFY(f.exists("Import/old.CDL"));
        QVERIFY(f.exists("Import/old_T.tlp"));
        const Prompter::Message &m = f.prompter.asked.last();
        QCOMPARE(m.text, QStringLiteral("Delete the file(s) from your Import folder?"));
        QCOMPARE(m.title, QStringLiteral("Please confirm deletion of file(s)"));
        QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m.defaultButton, 1);
        // Answering Yes deletes the project with its pictures and restores the cursor.
        f.prompter.answers.push_back(Prompter::Answer::Yes);
        f.window.mnuCasOrTmp[12]->trigger();
        QVERIFY(!f.exists("Import/old.CDL"));
        QVERIFY(!f.exists("Import/old_T.tlp"));
        QCOMPARE(f.window.File1->count(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void listReport()
    {
        Fixture f;
        f.start();
        f.core.addReportLines({QStringLiteral(" "), QStringLiteral("Project:  \u00e9.CDL"),
                               QStringLiteral(" Conversion Succesful")});
        QCOMPARE(f.window.List1->count(), 3);
        // Cancelled: nothing written.
        f.window.updateFileMenu();
        f.window.mnuCasOrTmp[7]->trigger();
        QCOMPARE(f.dialogs.calls.size(), 1);
        const auto &r = f.dialogs.calls[0].file;
        // The flags, file name, filter and initial folder are passed through to the dialog
        // unchanged.
        QCOMPARE(r.flags, 34830);
        QCOMPARE(r.fileName, QStringLiteral("IPDetails"));
        QCOMPARE(r.filter, QStringLiteral("ImportListDetails (*.txt)|*.txt|"));
        QCOMPARE(QDir(r.initDir), QDir(f.dir.path()));
        // After the cancel, no .txt file was written.
        QCOMPARE(QDir(f.dir.path()).entryList(QStringList{"*.txt"}), QStringList());

        const QString target = f.dir.filePath("IPDetails.txt");
        f.dialogs.files << target;
        f.window.mnuCasOrTmp[7]->trigger();
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The report is written one line per row with CRLF endings and é as the single byte 0xE9,
        // that is, in Latin-1.
        QCOMPARE(file.readAll(),
                 QByteArray(" \r\nProject:  \xe9.CDL\r\n Conversion Succesful\r\n"));
        file.close();

        // Clearing empties both the list and the core's report, which then disables save and
        // clear.
        f.window.mnuCasOrTmp[8]->trigger();
        QCOMPARE(f.window.List1->count(), 0);
        QVERIFY(f.core.listReport().isEmpty());
        f.window.updateFileMenu();
        QVERIFY(!f.window.mnuCasOrTmp[7]->isEnabled());
        QVERIFY(!f.window.mnuCasOrTmp[8]->isEnabled());
    }

    void integrityEntries()
    {
        Fixture f;
        f.start();
        f.window.mnuCasOrTmp[14]->trigger();
        f.window.mnuCasOrTmp[15]->trigger();
        // Index 14 runs the integrity check as not shelled, and 15 shows the options once.
        QCOMPARE(f.integrity.runs, QList<bool>({false}));
        QCOMPARE(f.optionsShown, 1);
    }

    void shelledRuns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<int>("checks");
        // Only "/pa" converts both projects without dialogs, "/p" opens one save dialog per
        // project and "/pt" runs the integrity check once. The uppercase "/P", "/ta" and "/pa"
        // with an extra word do nothing.
        QTest::newRow("/pa") << "/pa" << true << 0 << 0;
        QTest::newRow("/p") << "/p" << false << 2 << 0;
        QTest::newRow("/ta") << "/ta" << false << 0 << 0;
        QTest::newRow("/pt") << "/pt" << false << 0 << 1;
        QTest::newRow("/P") << "/P" << false << 0 << 0;
        QTest::newRow("/pa x") << "/pa x" << false << 0 << 0;
    }
    void shelledRuns()
    {
        QFETCH(QString, line);
        QFETCH(bool, converted);
        Fixture f;
        f.project("a.CDL");
        f.project("b.CDL");
        f.start();
        QSignalSpy closed(&f.window, &frmBringover::closed);
        f.window.runCommandLine(line);
        QCOMPARE(f.exists("CaseProjects/a.CDL"), converted);
        QCOMPARE(f.exists("CaseProjects/b.CDL"), converted);
        QCOMPARE(f.exists("Import/a.CDL"), !converted);
        QTEST(int(f.dialogs.calls.size()), "saveDialogs");
        QTEST(int(f.integrity.runs.size()), "checks");
        // After any command line the button stays visible, AutoSave is off and a 700 ms timer
        // closes the window within the wait.
        QVERIFY(f.window.cmdConvertSingleAll[0]->isVisibleTo(&f.window));
        QVERIFY(!f.core.AutoSave);
        QVERIFY(f.window.tmrUnLo->isActive());
        QCOMPARE(f.window.tmrUnLo->interval(), 700);
        QVERIFY(closed.wait(3000));
    }

    void shelledRunWithProblemsAndCleanUp()
    {
        Fixture f;
        f.project("a.CDL");
        QVERIFY(QFile::remove(f.dir.filePath("Import/a_B.tlp")));
        f.touch("Import/loose.txt");
        QDir(f.dir.path()).mkpath("Import/keep");
        // With shllprA set to "1", the missing a_B.tlp yields one problem message. a.CDL is
        // removed from Import but never reaches CaseProjects.
        f.settings.SaveSuiteSetting("CColors", "shllprA", "1");
        f.start();
        f.window.runCommandLine(QStringLiteral("/pa"));
        QCOMPARE(f.prompter.asked.size(), 1);
        QVERIFY(f.prompter.asked[0].text.startsWith(
            QStringLiteral("Some Templates were missing files or had the same name")));
        QCOMPARE(f.prompter.asked[0].title, QStringLiteral("Bringover"));
        QVERIFY(!f.exists("Import/a.CDL"));
        // Loose files in Import are removed and subfolders are kept.
        QVERIFY(!f.exists("Import/loose.txt"));
        QVERIFY(QFileInfo(f.dir.filePath("Import/keep")).isDir());
        QVERIFY(!f.exists("CaseProjects/a.CDL"));
    }

    void emptyCommandLineWaitsForTheUser()
    {
        Fixture f;
        f.start();
        f.window.runCommandLine(QString());
        // An empty command line starts no closing timer and leaves File3 on the Import folder for
        // the user.
        QVERIFY(!f.window.tmrUnLo->isActive());
        QCOMPARE(QDir(f.window.File3->path()), QDir(f.dir.filePath("Import")));
    }
};

QTEST_MAIN(tst_frmBringover)
#include "tst_frmbringover.moc"
