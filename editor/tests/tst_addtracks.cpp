// "Add tracks from files..." in the editor window, from the File menu and from a right
// click of "...", and Trkcrd FILE at start.

#include "SuiteFakes.h"
#include "TrackFixtures.h"
#include "TrackSources.h"
#include "frmTrackcard.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TrackFixtures;

// Members are built in declaration order, so dir comes first: the settings file and both
// InstallFolder values come from it. The window comes last, built from the fakes above it, and is
// destroyed first.
struct AddFixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};
    frmTrackcard window{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds, help}};
    // chosen is what the fake track dialog returns; asked counts how often it was called.
    QStringList chosen;
    int asked = 0;

    // start writes an empty Trayline.exe into dir before startUp, which must pass with no other
    // instance running.
    void start()
    {
        QFile f(dir.filePath("Trayline.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The real dialog is replaced, so an empty chosen acts as a cancelled dialog.
        window.setTrackFilesDialog([this](QWidget &) {
            ++asked;
            return chosen;
        });
        QVERIFY(window.startUp(false));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the document's items, not the list widget; the tests check both.
    QStringList items() { return window.document().fields().items; }
    // A right press and a right release 50 ms apart on "...", the button named cmdCDContent.
    void rightClickCdButton()
    {
        QPushButton *button = window.cmdCDContent;
        QTest::mousePress(button, Qt::RightButton, {}, button->rect().center());
        QTest::qWait(50);
        QTest::mouseRelease(button, Qt::RightButton, {}, button->rect().center());
    }
};

class tst_AddTracks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rightClickOfTheCdButtonWithAnEmptyList()
    {
        AddFixture f;
        QVERIFY(QDir(f.dir.path()).mkdir("album"));
        QVERIFY(writeWav(f.dir.filePath("album/b.wav"), 2));
        QVERIFY(tag(f.dir.filePath("album/b.wav"), "Two", "Band", 2));
        QVERIFY(writeFlac(f.dir.filePath("album/a.flac"), 65));
        QVERIFY(tag(f.dir.filePath("album/a.flac"), "One", "Band", 1));
        // c.wav holds plain text, giving one source that yields no track.
        QVERIFY(writeBytes(f.dir.filePath("album/c.wav"), "not audio at all"));
        f.settings.SaveSuiteSetting("CColors", "ISLCDMAT", "1");
        // The dialog returns the folder, so one add reads all three files in it.
        f.chosen = {f.dir.filePath("album")};
        f.start();
        QVERIFY(f.items().isEmpty());
        QVERIFY(!f.window.PRJ_CHANGE());
        const int redraws = f.window.previewRedraws();

        f.rightClickCdButton();
        // No album artist: the artist is the track's own performer.
        QTRY_COMPARE(f.items(), QStringList({"Title: One / Band\nTrack: 1\nLength: 1:05",
                                             "Title: Two / Band\nTrack: 2\nLength: 0:02"}));
        QCOMPARE(f.asked, 1);
        QCOMPARE(f.window.List1->count(), 2);
        QVERIFY(f.window.PRJ_CHANGE());
        QVERIFY(f.window.previewRedraws() > redraws);
        // The file that gave no track is told once, at the end.
        QCOMPARE(f.prompter.asked.size(), 1);
        QVERIFY(f.prompter.asked[0].text.contains(f.dir.filePath("album/c.wav") +
                                                  ": not an audio file"));
    }

    // The most one add takes, in one go, with a message of bounded length.
    void aBigAddStaysQuick()
    {
        // hundred.cue holds 100 titled tracks. huge.cue holds those 100 and then 250000 untitled
        // ones, and the dialog returns it first and hundred.cue 101 times.
        AddFixture f;
        QByteArray hundred;
        for (int i = 1; i <= 100; ++i)
            hundred += "TRACK " + QByteArray::number(i) + " AUDIO\nTITLE \"Song\"\n";
        QVERIFY(writeBytes(f.dir.filePath("hundred.cue"), hundred));
        QVERIFY(writeBytes(f.dir.filePath("huge.cue"),
                           hundred + QByteArray("TRACK 01 AUDIO\n").repeated(250000)));
        f.chosen = QStringList{f.dir.filePath("huge.cue")} +
                   QStringList(101, f.dir.filePath("hundred.cue"));
        f.start();
        QElapsedTimer clock;
        clock.start();
        f.rightClickCdButton();
        // The add stops at TrackSources::MaxTracksPerAdd items. The wait allows 120 s, but the
        // time check below asks for under 60 s.
        QTRY_COMPARE_WITH_TIMEOUT(f.items().size(), TrackSources::MaxTracksPerAdd, 120000);
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.items().last(), QString("Title: Song\nTrack: 99    Length: N/A"));
        QCOMPARE(f.window.List1->count(), TrackSources::MaxTracksPerAdd);
        QVERIFY(f.window.PRJ_CHANGE());
        QCOMPARE(f.prompter.asked.size(), 1);
        const QString text = f.prompter.asked[0].text;
        // The expected count fits a limit of 99: 100 + 250000 = 250100 tracks in huge.cue, minus
        // the 99 taken, leaves 250001.
        QVERIFY2(text.contains(f.dir.filePath("huge.cue") + ": 250001 tracks after the 99th") &&
                     text.contains(f.dir.filePath("hundred.cue") + ": not read") &&
                     text.endsWith("\nand 81 more"),
                 qPrintable(text));
    }

    void fileMenuEntryAndACancelledDialog()
    {
        AddFixture f;
        QVERIFY(writeWav(f.dir.filePath("x.wav"), 3));
        // Tagged with no artist and track 0; the expected item below still reads Track: 1.
        QVERIFY(tag(f.dir.filePath("x.wav"), "Extra", "", 0));
        f.start();
        f.window.WLText1->setPlainText("Typed");
        QTest::mousePress(f.window.WLcmdAdd, Qt::LeftButton);
        QTest::qWait(20);
        QTest::mouseRelease(f.window.WLcmdAdd, Qt::LeftButton);
        QCOMPARE(f.items(), QStringList({"Typed"}));
        // Cleared after the typed item, so the cancelled add can be seen to leave it false.
        f.window.setPRJ_CHANGE(false);

        // Cancelled: nothing changes.
        const auto fromMenu = [&f] {
            // Clicks the first item, right-clicks it, waits for mnuFile to pop up, then clicks its
            // "Add tracks" entry.
            QListWidget *list = f.window.List1;
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
            QTRY_VERIFY(f.window.mnuFile->isVisible());
            QMenu *menu = f.window.mnuFile;
            const QPoint entry = menu->actionGeometry(f.window.mnuAddTracks).center();
            QTest::mouseMove(menu, entry);
            QTest::mousePress(menu, Qt::LeftButton, {}, entry);
            QTest::qWait(20);
            QTest::mouseRelease(menu, Qt::LeftButton, {}, entry);
        };
        // chosen is still empty here, so the dialog acts as cancelled.
        fromMenu();
        QTRY_COMPARE(f.asked, 1);
        QCOMPARE(f.items(), QStringList({"Typed"}));
        QVERIFY(!f.window.PRJ_CHANGE());

        f.chosen = {f.dir.filePath("x.wav")};
        fromMenu();
        QTRY_COMPARE(f.items(), QStringList({"Typed", "Title: Extra\nTrack: 1    Length: 0:03"}));
        QVERIFY(f.window.PRJ_CHANGE());
        QVERIFY(f.prompter.asked.isEmpty());
    }

    void documentNamedAtStart()
    {
        AddFixture f;
        // A document saved in quoted, CRLF-separated fields; the last two lines are its items.
        QVERIFY(writeBytes(
            f.dir.filePath("card.crdx"),
            "\"Arial\"\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n10\r\n100\r\n0\r\n0\r\n"
            "16777215\r\n\"One\"\r\n\"Two\"\r\n"));
        f.start();
        QVERIFY(f.window.openDocumentFile(f.dir.filePath("card.crdx")));
        QCOMPARE(f.items(), QStringList({"One", "Two"}));
        QCOMPARE(f.window.document().DocumentPath(), f.dir.filePath("card.crdx"));
        QVERIFY(!f.window.PRJ_CHANGE());

        // An unreadable file behaves as Open with it: nothing of it, untitled and changed.
        AddFixture g;
        g.start();
        // The result is not checked; only the window state that follows is.
        g.window.openDocumentFile(g.dir.filePath("missing.crdx"));
        QVERIFY(g.items().isEmpty());
        QVERIFY(g.window.document().DocumentPath().isEmpty());
        QVERIFY(g.window.PRJ_CHANGE());
    }
};

QTEST_MAIN(tst_AddTracks)
#include "tst_addtracks.moc"
