// The capture tool's windows, offscreen, driven with the mouse and the keyboard: the saving
// names dialog, the pop-up menus, F1, a drag on a stand-in screen, and the close.

#include "SuiteFakes.h"
#include "frmGrabzone.h"
#include "frmSavingNames.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A screen that hands back a picture of one colour, or nothing at all.
class FakeScreen : public ScreenSource
{
public:
    // Every rectangle passed to grab, in order; tests check its count and position to learn
    // whether and where the window read the screen.
    QList<QRect> asked;
    // When false, grab returns only the error text with a null image, so a test can follow the
    // failure path.
    bool readable = true;
    Grab grab(const QRect &rect) override
    {
        asked << rect;
        Grab g;
        if (!readable) {
            g.error = QStringLiteral("The screen could not be read.");
            return g;
        }
        // The picture always has the asked size, so a capture's size can be checked against the
        // rectangle, and the fixed colour qRgb(9, 99, 199) lets a test find it again in the
        // capture box.
        g.image = QImage(rect.size(), QImage::Format_RGB32);
        g.image.fill(qRgb(9, 99, 199));
        return g;
    }
};

// Records each rectangle the window outlines and whether an outline is up now, so a test can check
// the last position and that the outline was taken down.
class FakeOutline : public ScreenOutline
{
public:
    QList<QRect> shown;
    bool visible = false;
    void showAt(const QRect &r) override
    {
        shown << r;
        visible = true;
    }
    void hideOutline() override { visible = false; }
    bool outlineShown() const override { return visible; }
};

// Builds the capture stack over one temporary folder; members are declared in the order their
// constructors need, since settings, sounds and core take earlier members by reference.
struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("config/Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds{settings, QStringLiteral("zCoo"), InstallFolder(dir.path()), player};
    GrabframeCore core{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds, {}}};
    RecordingHelpViewer help;
    FakeScreen screen;
    FakeOutline outline;
    // Counts how often the window asks for the saving names dialog, through the callback handed to
    // it in open.
    int namesShown = 0;
    std::unique_ptr<frmGrabzone> window;

    // Creates the window with X11 access, the fake screen and the outline, runs Form_Load and
    // waits for exposure; window stays null until a test calls this.
    void open()
    {
        window = std::make_unique<frmGrabzone>(
            core, Grabframe::WindowContext{
                      help, screen, &outline, ScreenAccess::X11, {}, {}, [this](QWidget *) {
                          ++namesShown;
                      }});
        window->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Reads a key of the CColors section; the "<absent>" default lets a test tell a key never
    // written from one written empty.
    QString get(const char *key) const
    {
        return settings.GetSuiteSetting("CColors", QLatin1String(key), "<absent>");
    }
};

// Null when no popup is active or when the active one is not a QMenu.
QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Closes active popups one after another until none is left.
void closeMenus()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}
} // namespace

class tst_GrabframeForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so a menu left open by a failed check cannot reach the next
    // test.
    void cleanup() { closeMenus(); }

    void savingNamesOkWithReturn()
    {
        Fixture f;
        // A Top name with path separators is stored before the dialog opens; the checks below
        // expect the default Top instead.
        f.settings.SaveSuiteSetting("CColors", "zCnT", "../../evil");
        frmSavingNames dialog(f.core);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.OnTop());
        QCOMPARE(dialog.windowTitle(), QString("Set capture saving names"));
        QCOMPARE(dialog.txtdfnMs[0]->text(), QString("Bot"));
        QCOMPARE(dialog.txtdfnMs[1]->text(), QString("Top")); // the stored name broke the rules
        QCOMPARE(dialog.txtdfnMs[0]->maxLength(), 30);
        // Tab order: Bottom, Top, End, OK.
        dialog.txtdfnMs[0]->setFocus();
        QTRY_VERIFY(dialog.txtdfnMs[0]->hasFocus());
        // Tab goes to whatever widget holds focus, so the dialog's real focus chain is walked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog.txtdfnMs[1]->hasFocus());
        // Selecting first makes the typed text replace the shown name instead of adding to it.
        dialog.txtdfnMs[1]->selectAll();
        QTest::keyClicks(dialog.txtdfnMs[1], "Front side");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog.txtdfnMs[2]->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog.cmdOK->hasFocus());
        // Return in a box is OK.
        dialog.txtdfnMs[2]->setFocus();
        // Return in the End box accepts the whole dialog: the edited Top name is stored, Bottom
        // keeps its default Bot, and the close sound plays with wait set.
        QTest::keyClick(dialog.txtdfnMs[2], Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.get("zCnT"), QString("Front side"));
        QCOMPARE(f.get("zCnB"), QString("Bot"));
        QCOMPARE(f.player.names(), QStringList{"closesec.wav"});
        QVERIFY(f.player.played[0].wait);
        // Released on the way out, without the dialog coming back.
        QVERIFY(!dialog.OnTop());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog.isVisible());
    }

    void savingNamesRefusesBadNames()
    {
        Fixture f;
        frmSavingNames dialog(f.core);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A slash makes the End name invalid; the button is then pressed and released 20 ms apart,
        // as a person clicks.
        dialog.txtdfnMs[2]->setText("a/b");
        QTest::mousePress(dialog.cmdOK, Qt::LeftButton);
        QTest::qWait(20);
        QTest::mouseRelease(dialog.cmdOK, Qt::LeftButton);
        // Exactly one warning with these texts; the dialog stays open, nothing is written under
        // zCnE and no sound plays.
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text,
                 QString("Invalid Characters in name, and can not be blank."));
        QCOMPARE(f.prompter.asked[0].title, QString("Invalid Characters"));
        QCOMPARE(f.prompter.asked[0].icon, Prompter::Icon::Exclamation);
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.get("zCnE"), QString("<absent>"));
        QVERIFY(f.player.played.isEmpty());
    }

    void savingNamesEscapeDiscards()
    {
        Fixture f;
        frmSavingNames dialog(f.core);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.txtdfnMs[0]->setText("Back");
        // Escape rejects the dialog even with an edited box: the edit is not stored, yet the close
        // sound still plays.
        QTest::keyClick(dialog.txtdfnMs[0], Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.get("zCnB"), QString("<absent>"));
        QCOMPARE(f.player.names(), QStringList{"closesec.wav"});
    }

    void popUpMenus()
    {
        Fixture f;
        f.open();
        frmGrabzone &w = *f.window;
        const QPoint background(270, 370);
        // Right clicks on the background choose the menu by modifier: Shift alone gives mnuFC,
        // Shift with Control gives mnuFile.
        QTest::mouseRelease(&w, Qt::RightButton, Qt::ShiftModifier, background);
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu(), w.mnuFC);
        closeMenus();
        QTest::mouseRelease(&w, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                            background);
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu(), w.mnuFile);
        QCOMPARE(w.mnuFiles[16]->isChecked(), true);
        QCOMPARE(w.mnuFiles[14]->isEnabled(), false);
        closeMenus();
        // On Label1, Shift alone gives mnuFile rather than mnuFC as on the background.
        QTest::mouseRelease(w.Label1, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu(), w.mnuFile);
        closeMenus();
        // The capture box shows none.
        w.cmdCopy->setFocus();
        QCOMPARE(w.focusWidget(), w.cmdCopy);
        QTest::mousePress(w.picCap, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w.picCap, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!openMenu());
        // A right click takes no picture but moves the focus to Save As.
        QVERIFY(f.screen.asked.isEmpty());
        QCOMPARE(w.focusWidget(), w.cmdSave);
        QVERIFY(!f.core.PictureUnsaved);
        // Entries through the menu: "Set saving names", an icon.
        w.mnuFiles[12]->trigger();
        QCOMPARE(f.namesShown, 1);
        w.mnuCI[4]->trigger();
        QCOMPARE(f.get("zCI"), QString("4"));
        QCOMPARE(w.iconChoice(), 4);
    }

    void helpOnF1()
    {
        Fixture f;
        // Worked example: from "/opt/help/TLHelp.chm" F1 asks for
        // "/opt/help/TLHcth.chm::/capture_tool.htm", keeping the folder but not the file name of
        // the setting.
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "/opt/help/TLHelp.chm");
        f.open();
        QTest::keyClick(f.window.get(), Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QCOMPARE(f.help.requests[0].file, QString("/opt/help/TLHcth.chm::/capture_tool.htm"));
    }

    void dragOnTheScreen()
    {
        Fixture f;
        f.open();
        frmGrabzone &w = *f.window;
        // optBT[2] picks the thin kind, whose box is 265 by 24.
        QTest::mousePress(w.optBT[2], Qt::LeftButton);
        QTest::mouseRelease(w.optBT[2], Qt::LeftButton);
        QCOMPARE(w.picCap->size(), QSize(265, 24));
        const QPoint boxCorner = w.picCap->mapToGlobal(QPoint(0, 0));
        w.cmdCopy->setFocus();
        QCOMPARE(w.focusWidget(), w.cmdCopy);
        // Press at (10, 10), release at (110, 60): moved by (100, 50), so the grab starts at the
        // box's global corner plus (100, 50); the grab is 270 by 22 while the outline is 265 by
        // 24, so capture and box sizes are separate values.
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(w.picCap, QPoint(40, 30));
        QTest::mouseMove(w.picCap, QPoint(110, 60));
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(110, 60));
        QCOMPARE(f.screen.asked.size(), 1);
        QCOMPARE(f.screen.asked[0], QRect(boxCorner + QPoint(100, 50), QSize(270, 22)));
        QVERIFY(!f.outline.visible);
        // The outline moved at least twice during the drag and is hidden after the release; its
        // last place is the box size shifted by the drag.
        QVERIFY(f.outline.shown.size() >= 2);
        QCOMPARE(f.outline.shown.last(), QRect(boxCorner + QPoint(100, 50), QSize(265, 24)));
        // A grab marks the picture unsaved, shows the fake colour in the box, moves focus to Save
        // As and plays undo.wav.
        QVERIFY(f.core.PictureUnsaved);
        QCOMPARE(f.core.picture().size(), QSize(270, 22));
        QCOMPARE(w.picCap->image().pixel(0, 0), qRgb(9, 99, 199));
        QCOMPARE(w.focusWidget(), w.cmdSave);
        QVERIFY(f.player.names().contains("undo.wav"));
    }

    void unreadableScreenChangesNothing()
    {
        Fixture f;
        f.open();
        frmGrabzone &w = *f.window;
        // Set after open, so only the grab fails; the screen's error text is shown in one prompt
        // and the core keeps a null picture.
        f.screen.readable = false;
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].text, QString("The screen could not be read."));
        QVERIFY(!f.core.PictureUnsaved);
        QVERIFY(f.core.picture().isNull());
    }

    void shrinkModeCollapsesDuringTheDrag()
    {
        Fixture f;
        // With zCs at "1" the window is 379 high at rest, 1 high while the button is down, and
        // whole again on release.
        f.settings.SaveSuiteSetting("CColors", "zCs", "1");
        f.open();
        frmGrabzone &w = *f.window;
        QCOMPARE(w.height(), 379);
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(w.height(), 1);
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(w.height(), 379);
        // A drag whose release never comes: the next move without the button restores.
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        // A move with no button, sent straight to the box, acts as a release that never arrived:
        // it must restore the height, end the drag and hide the outline.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), w.picCap->mapToGlobal(QPointF(30, 30)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.picCap, &move);
        QCOMPARE(w.height(), 379);
        QVERIFY(!w.dragging());
        QVERIFY(!f.outline.visible);
    }

    // Another kind chosen over an unsaved capture, Yes, and the save fails: the capture,
    // its option and its box stay; a second click still works.
    void optionChangeAfterAFailedSave()
    {
        Fixture f;
        // With zCh at True, choosing another kind over an unsaved capture asks a question; Yes
        // leads to Save As, which here returns a file in a folder the test never creates.
        f.settings.SaveSuiteSetting("CColors", "zCh", "True");
        f.open();
        frmGrabzone &w = *f.window;
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        f.prompter.answers.push_back(Prompter::Answer::Yes);
        f.dialogs.files << f.dir.filePath("Pictures/missing/Top1.bmp");
        QTest::mousePress(w.optBT[2], Qt::LeftButton);
        QTest::mouseRelease(w.optBT[2], Qt::LeftButton);
        QCOMPARE(f.prompter.asked.size(), 2); // the question, then the failure
        QVERIFY(w.optBT[1]->isChecked());
        QVERIFY(!w.optBT[2]->isChecked());
        // 272 by 272 is the box of optBT[1], the kind that stays chosen after the failed save.
        QCOMPARE(w.picCap->size(), QSize(272, 272));
        QCOMPARE(w.picCap->image().pixel(0, 0), qRgb(9, 99, 199));
        QVERIFY(f.core.PictureUnsaved);
        // Answering No lets the change go through after one more prompt.
        f.prompter.answers.push_back(Prompter::Answer::No);
        QTest::mousePress(w.optBT[2], Qt::LeftButton);
        QTest::mouseRelease(w.optBT[2], Qt::LeftButton);
        QCOMPARE(f.prompter.asked.size(), 3);
        QVERIFY(w.optBT[2]->isChecked());
        QCOMPARE(w.picCap->size(), QSize(265, 24));
    }

    void closeAsksAndCanBeCancelled()
    {
        Fixture f;
        f.settings.SaveSuiteSetting("CColors", "zCh", "True");
        f.open();
        frmGrabzone &w = *f.window;
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        // Cancel keeps the window open and zCs unwritten; the following No closes it, writing zCu
        // as 16 and zCp as 4, with the close sound last.
        f.prompter.answers.push_back(Prompter::Answer::Cancel);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(f.get("zCs"), QString("<absent>"));
        f.prompter.answers.push_back(Prompter::Answer::No);
        QVERIFY(w.close());
        QCOMPARE(f.get("zCu"), QString("16"));
        QCOMPARE(f.get("zCp"), QString("4"));
        QVERIFY(f.player.names().endsWith("closesec.wav"));
    }

    // Wayland: a click on the box asks the portal, the user places the area on the frozen
    // screenshot; a cancel changes nothing, a missing portal is told.
    void portalCapture_data()
    {
        // Each row: the status the portal returns, whether the user places the area, whether a
        // capture results and whether a warning is shown.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<bool>("told");
        QTest::newRow("taken and placed")
            << int(PortalScreenshot::Status::Taken) << true << true << false;
        QTest::newRow("Escape on the frozen screen")
            << int(PortalScreenshot::Status::Taken) << false << false << false;
        QTest::newRow("portal dialog cancelled")
            << int(PortalScreenshot::Status::Cancelled) << false << false << false;
        QTest::newRow("no portal")
            << int(PortalScreenshot::Status::NoService) << false << false << true;
    }
    void portalCapture()
    {
        QFETCH(int, status);
        QFETCH(bool, picked);
        QFETCH(bool, captured);
        QFETCH(bool, told);
        Fixture f;
        QList<QSize> pickSizes;
        // Portal access with no outline: the first callback returns the row's status and, for
        // Taken, a 640 by 480 image; the second records the size it must place and returns a red
        // picture of it or nothing.
        frmGrabzone w(f.core, Grabframe::WindowContext{
                                  f.help,
                                  f.screen,
                                  nullptr,
                                  ScreenAccess::Portal,
                                  [status] {
                                      PortalScreenshot::Result r;
                                      r.status = PortalScreenshot::Status(status);
                                      if (r.status == PortalScreenshot::Status::Taken)
                                          r.image = QImage(640, 480, QImage::Format_RGB32);
                                      return r;
                                  },
                                  [&](const QImage &, QSize size) -> std::optional<QImage> {
                                      pickSizes << size;
                                      if (!picked)
                                          return std::nullopt;
                                      QImage i(size, QImage::Format_RGB32);
                                      i.fill(Qt::red);
                                      return i;
                                  },
                                  {}});
        w.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A portal capture does not collapse the window and never reads the screen source; with
        // Taken the area to place is 270 by 270, the size of the kind chosen at start.
        QTest::mousePress(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(w.height(), 379);
        QTest::mouseRelease(w.picCap, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(f.screen.asked.isEmpty());
        QCOMPARE(f.core.PictureUnsaved, captured);
        QCOMPARE(f.core.picture().isNull(), !captured);
        if (status == int(PortalScreenshot::Status::Taken))
            QCOMPARE(pickSizes, QList<QSize>{QSize(270, 270)});
        // A warning appears only for NoService, and its text names the missing screenshot portal.
        QCOMPARE(f.prompter.asked.size(), told ? 1 : 0);
        if (told)
            QVERIFY(f.prompter.asked[0].text.contains("no screenshot portal"));
    }

    void maximiseComesBack()
    {
        Fixture f;
        f.open();
        // The window undoes maximising; the test waits until the state clears and checks that
        // resup.wav played.
        f.window->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(!(f.window->windowState() & Qt::WindowMaximized));
        QVERIFY(f.player.names().contains("resup.wav"));
    }
};

QTEST_MAIN(tst_GrabframeForms)
#include "tst_grabframeforms.moc"
