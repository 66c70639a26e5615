// The left-over pictures window offscreen, driven with real presses and keys.
#include "FakeDriveList.h"
#include "ImporterStrings.h"
#include "IntegrityChecker.h"
#include "SuiteFakes.h"
#include "frmLeftOvers.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Bringover;

namespace {

// A press and a release; between them, what the user does next (queued as events).
void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton,
           const std::function<void()> &meanwhile = {})
{
    const QPoint at = w->rect().center();
    QTest::mousePress(w, button, {}, at);
    QTest::qWait(10);
    if (meanwhile)
        meanwhile();
    QTest::mouseRelease(w, button, {}, at);
}

QByteArray picture()
{
    QImage image(9, 6, QImage::Format_RGB32);
    image.fill(0xff204080);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Drives from a table; whenever the search asks for them, onList runs first.
struct HookedDrives : FakeDriveList
{
    std::function<void()> onList;
    QList<Drives::Drive> drives() const override
    {
        if (onList)
            onList();
        return FakeDriveList::drives();
    }
};

struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    EventSounds sounds{settings, QStringLiteral("IPTevtsnds"), InstallFolder(dir.path()), player};
    HookedDrives drives;
    BringoverCore core{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds,
                        [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }, [] {}}};
    ImporterHelp helpFile{[this] { return dir.filePath("TLHelp.chm"); }};
    LeftOversContext context{help, helpFile, drives};

    Fixture()
    {
        for (const char *f : {"Import", "CaseProjects", "Templates", "Pictures", "drive"})
            QDir().mkpath(dir.filePath(QLatin1String(f)));
        drives.mounts << Drives::MountEntry{"/dev/sda1", dir.filePath("drive"), "ext4"};
    }
    void put(const QString &relative, const QByteArray &bytes = picture())
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile f(dir.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(dir.filePath(relative)); }
    QStringList listed(const frmLeftOvers &w) const
    {
        QStringList out;
        for (int i = 0; i < w.File1->count(); ++i)
            out << w.File1->item(i)->text();
        return out;
    }
    void select(frmLeftOvers &w, const QString &name)
    {
        const auto items = w.File1->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        const QRect r = w.File1->visualItemRect(items.first());
        QTest::mouseClick(w.File1->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

class tst_frmleftovers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // dorp 0 restores and dorp 1 deletes without showing the window; anything else shows it.
    void dorp_data()
    {
        QTest::addColumn<QString>("dorp");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0 restores") << "0" << false;
        QTest::newRow("1 deletes") << "1" << false;
        QTest::newRow("2 shows") << "2" << true;
        QTest::newRow("-1 shows") << "-1" << true;
        QTest::newRow("7 shows") << "7" << true;
        QTest::newRow("text shows") << "many" << true;
    }
    void dorp()
    {
        QFETCH(QString, dorp);
        QFETCH(bool, shown);
        Fixture f;
        f.settings.SaveSuiteSetting("CColors", "dorp", dorp);
        f.put("Import/a.tlp");
        f.put("Import/b.tlp");
        f.put("CaseProjects/b.tlp", "theirs");
        f.put("Import/t.tlptmp");
        frmLeftOvers w(f.core, f.context);
        QCOMPARE(w.Form_Load(), shown);
        QVERIFY(!w.isVisible());
        QVERIFY(f.prompter.asked.isEmpty());
        if (dorp == "0") {
            QVERIFY(f.exists("CaseProjects/a.tlp") && f.exists("Templates/t.tlptmp"));
            QCOMPARE(w.rules().entries(), QStringList{"b.tlp"});
            QVERIFY(f.helpFile.f1File().endsWith("::/import.htm"));
        } else if (dorp == "1") {
            QVERIFY(!f.exists("Import/a.tlp") && !f.exists("Import/b.tlp") &&
                    !f.exists("Import/t.tlptmp"));
            QVERIFY(f.helpFile.f1File().endsWith("::/import.htm"));
        } else {
            QCOMPARE(w.windowTitle(),
                     QStringLiteral("Integrity check file       Press F1 for more help."));
            QCOMPARE(f.listed(w), (QStringList{"a.tlp", "b.tlp", "t.tlptmp"}));
            for (int i = 0; i < 4; ++i)
                QVERIFY(w.cmdWTD[i]->isEnabled());
            QCOMPARE(w.size(), QSize(507, 320));
            QVERIFY(f.helpFile.f1File().endsWith("TLHIPt.chm::/project_integrity_checker.htm"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.cmdWTD[3]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QCOMPARE(f.help.requests.size(), 1);
            QVERIFY(f.help.requests.at(0).file.endsWith("::/project_integrity_checker.htm"));
            // Esc with no search does nothing.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QCOMPARE(w.cmdWTD[1]->toolTip(),
                     QStringLiteral("To restore all dorphin files right click."));
        }
    }

    // The integrity check's seam runs the window modally with the main window as owner and
    // returns when it has closed; with dorp 0 it returns without showing anything.
    void seam()
    {
        Fixture f;
        QWidget owner;
        owner.show();
        LeftOversWindow seam(f.context);
        seam.setOwner(&owner);
        f.put("Import/a.tlp");
        f.settings.SaveSuiteSetting("CColors", "dorp", "0");
        bool shownAtAll = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto *w = qobject_cast<frmLeftOvers *>(QApplication::activeModalWidget())) {
                shownAtAll = true;
                QCOMPARE(w->parentWidget(), &owner);
                press(w->cmdWTD[4]);
            }
        });
        guard.start(50);
        seam.showLeftOvers(f.core);
        QVERIFY(!shownAtAll);
        QVERIFY(f.exists("CaseProjects/a.tlp"));

        f.put("Import/b.tlp");
        f.settings.SaveSuiteSetting("CColors", "dorp", "-3");
        seam.showLeftOvers(f.core);
        QVERIFY(shownAtAll);
        QVERIFY(f.exists("Import/b.tlp"));
        QVERIFY(f.helpFile.f1File().endsWith("::/import.htm"));
    }

    // Restore one (left press), restore all (right press), delete, save; the preview and
    // its failure.
    void buttons()
    {
        Fixture f;
        f.put("Import/a.tlp");
        f.put("Import/b.tlp");
        f.put("Import/c.tlp");
        f.put("Import/d.tlptmp");
        f.put("Import/junk.tlp", "no picture");
        f.put("CaseProjects/c.tlp", "theirs");
        frmLeftOvers w(f.core, f.context);
        QVERIFY(w.Form_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        f.select(w, "junk.tlp");
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(
            f.prompter.asked.at(0).text,
            QStringLiteral("481\nInvalid picture\n\nRecommendation - is to delete this file."));
        QVERIFY(!w.cmdWTD[1]->isEnabled() && !w.cmdWTD[2]->isEnabled());
        press(w.cmdWTD[3]); // delete
        QVERIFY(!f.exists("Import/junk.tlp"));

        f.select(w, "a.tlp");
        QVERIFY(!w.picLO->pixmap().isNull());
        QCOMPARE(w.picLO->pixmap().size(), QSize(9, 6));
        QCOMPARE(w.picLO->size(), QSize(9, 6));
        w.cmdWTD[1]->setEnabled(true); // as after a reload
        w.cmdWTD[2]->setEnabled(true);
        press(w.cmdWTD[1]);
        QVERIFY(f.exists("CaseProjects/a.tlp"));
        QVERIFY(w.picLO->pixmap().isNull());
        QCOMPARE(f.listed(w), (QStringList{"b.tlp", "c.tlp", "d.tlptmp"}));

        f.select(w, "d.tlptmp");
        f.dialogs.files << f.dir.filePath("Pictures/d.bmp");
        press(w.cmdWTD[2]);
        QVERIFY(f.exists("Pictures/d.bmp"));
        QVERIFY(!f.exists("Import/d.tlptmp"));
        // The list is refreshed and the preview kept; with nothing selected, the picture
        // still shown cannot be saved or deleted again.
        QVERIFY(!w.picLO->pixmap().isNull());
        QVERIFY(w.File1->selectedItems().isEmpty());
        const auto dialogsBefore = f.dialogs.calls.size();
        press(w.cmdWTD[2]);
        press(w.cmdWTD[3]);
        QCOMPARE(f.dialogs.calls.size(), dialogsBefore);
        QCOMPARE(f.listed(w), (QStringList{"b.tlp", "c.tlp"}));

        press(w.cmdWTD[1], Qt::RightButton); // restore all
        QVERIFY(f.exists("CaseProjects/b.tlp"));
        QCOMPARE(f.prompter.asked.size(), 2);
        QVERIFY(f.prompter.asked.at(1).text.startsWith("The file:  c.tlp\n"));
        QCOMPARE(f.listed(w), QStringList{"c.tlp"});
        f.select(w, "c.tlp");
        press(w.cmdWTD[3]);
        QCOMPARE(f.listed(w), QStringList());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w.cmdWTD[i]->isEnabled());
        press(w.cmdWTD[4]);
        QVERIFY(!w.isVisible());
    }

    // The search through the window: the panel with the results; Cancel hides the panel,
    // the search button shows the same results again; the drives menu's check marks.
    void search()
    {
        Fixture f;
        f.put("Import/bottom.tlp");
        f.put("drive/p/one.CDL",
              "[CDL_FILE]\r\ncrums18=C:\\x\\top.tlp\r\ncrums19=C:\\x\\bottom.tlp\r\n"
              "crums20=C:\\x\\end.tlp\r\n");
        f.settings.SaveSuiteSetting("DRVS", "0", "True");
        frmLeftOvers w(f.core, f.context);
        QVERIFY(w.Form_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.mnuDriveSkips[0]->isChecked());
        QVERIFY(!w.mnuDriveSkips[1]->isChecked());

        // While the search runs: the animation plays from the program's resources, the
        // buttons and the list are disabled, the panel asks to wait.
        bool playing = false, disabled = false;
        QString wait;
        f.drives.onList = [&] {
            playing = w.Animation1->isVisible() && w.Animation1->movie() &&
                      w.Animation1->movie()->state() == QMovie::Running &&
                      w.Animation1->movie()->frameCount() == 12;
            disabled = !w.cmdWTD[0]->isEnabled() && !w.cmdWTD[3]->isEnabled() &&
                       !w.File1->isEnabled() && w.cmdWTD[4]->isEnabled();
            wait = w.picSPMWait->text();
        };
        press(w.cmdWTD[0]);
        QVERIFY(playing);
        QVERIFY(disabled);
        QCOMPARE(wait, QStringLiteral("Please Wait...\nPress Esc to Quit"));
        QVERIFY(!w.Animation1->isVisible());
        QVERIFY(!QFileInfo::exists(f.dir.filePath("Filefind.avi")));
        f.drives.onList = {};
        QVERIFY(w.panelShown());
        const QString path = f.dir.filePath("drive/p/one.CDL");
        QCOMPARE(
            w.txtRCM->toPlainText(),
            QStringLiteral("------\nA match was found in project:\n") + path +
                "\nfor the file:  bottom.tlp\nRecommendation search for the other two project "
                "files named:\ntop.tlp  &  end.tlp\nIf they can be found you should restore the "
                "file.\n------");
        QCOMPARE(w.List1->count(), 1);
        QVERIFY(w.cmdWTD[0]->isEnabled() && w.File1->isEnabled());
        press(w.cmdWTD[4]);
        QVERIFY(!w.panelShown());
        f.put("drive/q/two.CDL", "[CDL_FILE]\r\n");
        press(w.cmdWTD[0]);
        QVERIFY(w.panelShown());
        QCOMPARE(w.List1->count(), 1); // no second search

        // The drives menu: a right release over Image3; an entry toggles its mark.
        press(w.Image3, Qt::RightButton);
        QTRY_VERIFY(w.mnuDrives->isVisible());
        QCOMPARE(w.mnuDriveSkip[0]->text(), QStringLiteral("Skip drives of this type on - Search"));
        QVERIFY(!w.mnuDriveSkip[0]->isEnabled());
        w.mnuDrives->setActiveAction(w.mnuDriveSkips[1]);
        QTest::keyClick(w.mnuDrives, Qt::Key_Return);
        QVERIFY(w.mnuDriveSkips[1]->isChecked());
        // Esc closes the menu without choosing.
        press(w.Image3, Qt::RightButton);
        QTRY_VERIFY(w.mnuDrives->isVisible());
        QTest::keyClick(w.mnuDrives, Qt::Key_Escape);
        QTRY_VERIFY(!w.mnuDrives->isVisible());
        QVERIFY(w.mnuDriveSkips[1]->isChecked());
        QTRY_VERIFY(!w.mnuDrives->isVisible());
        QVERIFY(w.panelShown());
        QTest::qWait(100); // past the double-click time of the last press
        QCOMPARE(f.settings.GetSuiteSetting("DRVS", "1", "absent"), QStringLiteral("absent"));
        press(w.cmdWTD[4]);
        QVERIFY(!w.panelShown());
        press(w.cmdWTD[4]);
        QVERIFY(!w.isVisible());
    }

    // The animation made at build time: twelve frames of a folder, pages and a magnifier.
    void animation()
    {
        QImageReader reader(QStringLiteral(":/leftovers/filefind.gif"));
        QCOMPARE(reader.imageCount(), 12);
        QList<QImage> frames;
        for (int i = 0; i < 12; ++i) {
            QImage image;
            QVERIFY(reader.read(&image));
            frames << image.convertToFormat(QImage::Format_RGB32);
        }
        QCOMPARE(frames.at(0).size(), QSize(96, 48));
        QCOMPARE(frames.at(0).pixel(15, 27), qRgb(0xff, 0xd7, 0x00)); // the folder
        QCOMPARE(frames.at(0).pixel(90, 5), qRgb(0xc0, 0xc0, 0xc0));
        QVERIFY(frames.at(0) != frames.at(3)); // the magnifier moves
        QCOMPARE(frames.at(2), frames.at(10));
    }

    // Every kind skipped: nothing searched.
    void searchNothing()
    {
        Fixture f;
        f.put("Import/a.tlp");
        for (int i = 0; i < 5; ++i)
            f.settings.SaveSuiteSetting("DRVS", QString::number(i), "True");
        frmLeftOvers w(f.core, f.context);
        QVERIFY(w.Form_Load());
        w.show();
        press(w.cmdWTD[0]);
        QCOMPARE(w.txtRCM->toPlainText(),
                 QStringLiteral("0 - project files were searched no matches found\n"
                                "Recommendation - is to delete the remaining files."));
    }

    // Esc during the search stops it; closing the window during the search stops it and
    // the window closes once the walk has unwound.
    void stopped()
    {
        Fixture f;
        f.put("Import/a.tlp");
        f.put("drive/p/one.CDL", "[CDL_FILE]\r\n");
        {
            frmLeftOvers w(f.core, f.context);
            QVERIFY(w.Form_Load());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            f.drives.onList = [&] {
                QCoreApplication::postEvent(w.cmdWTD[0],
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
            };
            press(w.cmdWTD[0]);
            QCOMPARE(w.txtRCM->toPlainText(),
                     QStringLiteral("0 - project files were searched.\n"
                                    "Recommendation - None, Search was interupted."));
            QVERIFY(w.isVisible());
        }
        {
            frmLeftOvers w(f.core, f.context);
            QVERIFY(w.Form_Load());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            f.drives.onList = [&] { QCoreApplication::postEvent(&w, new QCloseEvent); };
            press(w.cmdWTD[0]);
            QVERIFY(w.closedAfterSearch());
            QVERIFY(!w.isVisible());
            QVERIFY(w.txtRCM->toPlainText().endsWith("Search was interupted."));
        }
        {
            // Closed while the search starts, before the walk: no walk at all.
            frmLeftOvers w(f.core, f.context);
            QVERIFY(w.Form_Load());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            bool walked = false;
            f.drives.onList = [&] { walked = true; };
            press(w.cmdWTD[0], Qt::LeftButton,
                  [&] { QCoreApplication::postEvent(&w, new QCloseEvent); });
            QVERIFY(!w.isVisible());
            QVERIFY(!walked);
        }
    }

    // The integrity check through the window's seam: a case project missing its bottom
    // picture stays in Import, and its two other pictures are restored (dorp 0) or
    // deleted (dorp 1) without the window showing.
    void afterIntegrityCheck_data()
    {
        QTest::addColumn<QString>("dorp");
        QTest::addColumn<QStringList>("caseProjects");
        QTest::newRow("restore") << "0" << QStringList{"bad_E.tlp", "bad_T.tlp"};
        QTest::newRow("delete") << "1" << QStringList{};
    }
    void afterIntegrityCheck()
    {
        QFETCH(QString, dorp);
        QFETCH(QStringList, caseProjects);
        Fixture f;
        f.put("CaseProjects/bad.CDL", "[CDL_FILE]\r\ncrums1=Title\r\ncrums18=C:\\x\\bad_T.tlp\r\n"
                                      "crums19=C:\\x\\bad_B.tlp\r\ncrums20=C:\\x\\bad_E.tlp\r\n");
        f.put("CaseProjects/bad_T.tlp");
        f.put("CaseProjects/bad_E.tlp");
        f.settings.SaveSuiteSetting("CColors", "dorp", dorp);
        LeftOversWindow seam(f.context);
        BringoverEnv env = f.core.env();
        env.leftOvers = &seam;
        BringoverCore core(env);
        core.Form_Load();
        bool shown = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto *w = qobject_cast<frmLeftOvers *>(QApplication::activeModalWidget())) {
                shown = true;
                w->close();
            }
        });
        guard.start(50);
        IntegrityChecker().RunIntegrityCheck(core, true);
        QVERIFY(!shown);
        QCOMPARE(f.prompter.asked.size(), 1); // the problems message
        const auto files = [&](const char *folder) {
            return QDir(f.dir.filePath(QLatin1String(folder))).entryList(QDir::Files, QDir::Name);
        };
        QCOMPARE(files("Import"), QStringList{"bad.CDL"});
        QCOMPARE(files("CaseProjects"), caseProjects);
    }

    // Minimising, restoring and maximising play the main window's sounds, none waiting; a
    // maximised window goes back to its normal state.
    void windowSounds()
    {
        Fixture f;
        f.put("Import/a.tlp");
        frmLeftOvers w(f.core, f.context);
        QVERIFY(w.Form_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        f.player.played.clear();
        // Events run after each change, as between a user's clicks, so that the window
        // system's own report of each state arrives before the next change.
        w.showMinimized();
        QTest::qWait(50);
        w.showNormal();
        QTest::qWait(50);
        QCOMPARE(f.player.names(), QStringList({"minwin.wav", "resup.wav"}));
        w.showMaximized();
        QTRY_COMPARE(w.windowState(), Qt::WindowNoState);
        QTest::qWait(50);
        // Maximised, then normal: "resup.wav" each time (the window system's late report
        // of the maximised state can make it one round more).
        const QStringList after = f.player.names().mid(2);
        QVERIFY(after.size() >= 2);
        QCOMPARE(after.count("resup.wav"), after.size());
        for (const auto &p : f.player.played)
            QVERIFY(!p.wait);
    }
};

QTEST_MAIN(tst_frmleftovers)
#include "tst_frmleftovers.moc"
