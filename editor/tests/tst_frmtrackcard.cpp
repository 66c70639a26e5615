/*
 * Qt Test cases that drive the frmTrackcard card editor through its buttons, menus, keys and mouse
 * events, then check the window's document, its list widgets, the changed flag and what the
 * scripted fakes recorded. Each test builds its own WindowFixture. The fixture wires a temporary
 * install folder, a settings file in it, and recording prompter, dialog, sound and help objects
 * into one window. The fakes answer from queues the test fills in advance (answers, files, colors,
 * printers), and an empty queue reads as a refusal or a cancel. Most tests call start() first, so
 * they begin from a started, unchanged window.
 */
#include "CardPreview.h"
#include "MenuBarStrip.h"
#include "SuiteFakes.h"
#include "frmTrackcard.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Members are built in declaration order and destroyed in reverse. dir must come before the
// settings, sounds and window that use its path. The window comes last and is destroyed first,
// before the objects it was given.
struct WindowFixture
{
    QTemporaryDir dir;
    // The settings file lives inside the temporary folder, so no setting survives from one test to
    // the next.
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    // The sounds object is given the "ISLevtsnds" key, the same CColors key that the sounds-switch
    // tests write before start-up.
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};
    frmTrackcard window{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds, help}};

    // startUp(false) fails unless this file exists, as missingMainProgramClosesAfterTheMessage
    // shows. An empty file is enough.
    void addMainProgram()
    {
        QFile f(dir.filePath("Trayline.exe"));
        // A failed QVERIFY here returns from this helper only. The calling test goes on running.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A started window holding items, unchanged.
    void start(const QStringList &items = {})
    {
        // Each item is typed into the entry box and added through the Add button, the same path a
        // user takes.
        addMainProgram();
        QVERIFY(window.startUp(false));
        for (const QString &item : items) {
            window.WLText1->setPlainText(item);
            window.WLcmdAdd->click();
        }
        // Adding items sets the changed flag, so it is cleared here and every test begins
        // unchanged.
        window.setPRJ_CHANGE(false);
    }
    // Example: selectRows({0, 2, 3}, 2) selects rows 0, 2 and 3 with row 2 current. NoUpdate moves
    // the current row without selecting it, so only the listed rows end up selected.
    void selectRows(std::initializer_list<int> rows, int current)
    {
        // Clearing first drops any selection left by an earlier step.
        window.List1->clearSelection();
        window.List1->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        for (int r : rows)
            window.List1->item(r)->setSelected(true);
    }
    // Reads the stored document, not List1. Checks on this value prove the data changed, not just
    // the view.
    QStringList items() { return window.document().fields().items; }
};

class tst_frmTrackcard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // WLcmdPrint[0] prints and WLcmdPrint[4] opens the edit panel. Both are used in later tests.
    void windowShape()
    {
        WindowFixture f;
        QCOMPARE(f.window.windowTitle(), QString("Cardwright"));
        QCOMPARE(f.window.size(), QSize(607, 381));
        QCOMPARE(f.window.WLcmdPrint[1]->text(), QString("Open"));
        QCOMPARE(f.window.WLcmdPrint[2]->text(), QString("Save-As"));
        QCOMPARE(f.window.WLcmdPrint[3]->text(), QString("New"));
    }

    // QSignalSpy::wait needs a new emission, so closed must arrive after startUp has returned. One
    // message is shown, and no sound is played or folder made before closing.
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

    // The popup help file is taken from the dfHlpF setting. Example: "C:\Trayline\TLHelp.chm"
    // becomes "C:\Trayline\TLHIm.chm::/CWpops.txt", which keeps the folder, uses the other file
    // name and adds the topic suffix.
    void startUpCreatesFoldersAndRegistersHelp()
    {
        WindowFixture f;
        f.addMainProgram();
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "C:\\Trayline\\TLHelp.chm");
        QVERIFY(f.window.startUp(false));
        QVERIFY(QFileInfo(f.dir.filePath("CaseProjects")).isDir());
        QVERIFY(QFileInfo(f.dir.filePath("Pictures")).isDir());
        QCOMPARE(f.window.popupHelpFile(), QString("C:\\Trayline\\TLHIm.chm::/CWpops.txt"));
    }

    // F1 pressed on any control of the window asks for the window's help topic, once.
    void f1AsksForHelpFromEveryControl_data()
    {
        // Each row names a control by object name, found with findChild at run time.
        QTest::addColumn<QString>("control");
        QTest::newRow("font search box") << "Text1";
        QTest::newRow("font list") << "List2";
        QTest::newRow("item list") << "List1";
        QTest::newRow("entry box") << "WLText1";
        QTest::newRow("Add") << "WLcmdAdd";
    }
    // The window must be active before setFocus takes effect, so the test waits for that and
    // checks focusWidget. The press makes exactly one request and the release adds none. The
    // target is the help folder's TLHIm.chm with the window topic appended.
    void f1AsksForHelpFromEveryControl()
    {
        QFETCH(QString, control);
        WindowFixture f;
        f.settings.SaveSuiteSetting("CColors", "dfHlpF", "C:\\Trayline\\TLHelp.chm");
        f.start({"One"});
        f.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *widget = f.window.findChild<QWidget *>(control);
        QVERIFY(widget);
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);
        QTest::keyPress(widget, Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QTest::keyRelease(widget, Qt::Key_F1);
        QCOMPARE(f.help.requests.size(), 1);
        QCOMPARE(f.help.requests[0].target, QString("C:\\Trayline\\TLHIm.chm>CWPANE"));
        QCOMPARE(f.help.requests[0].context, 21034);
    }

    // With true, startUp returns false and closes the window even though the main program exists,
    // and asks nothing.
    void secondInstanceClosesSilently()
    {
        WindowFixture f;
        f.addMainProgram();
        QSignalSpy closed(&f.window, &frmTrackcard::closed);
        QVERIFY(!f.window.startUp(true));
        QVERIFY(closed.wait(1000));
        QVERIFY(f.prompter.asked.isEmpty());
    }

    // Editing the document refreshes List1 at once. Save-As takes its file name from the dialogs
    // queue and clears the changed flag. New then asks nothing and empties the list, and Open
    // reloads both items. One sound is played per command, in order.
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

    // The remaining slots are declared here and defined below the class.
    void searchBoxSelectsTheFirstMatchingFamily();
    void fontClickWithoutSizeTakes25();
    void changedFlag_data();
    void changedFlag();
    void optionsAndControlsReachTheDocument();
    void soundsSwitchAtStartSetsTheEntry_data();
    void soundsSwitchAtStartSetsTheEntry();
    void itemOfTwoLinesIsStoredWithOneLineFeed();
    void fileMenuStateAndCaptions();
    void editPanelUpdateAndStaleIndex();
    void moveKeepsThePreviewUntilRefresh();
    void moveKeepsWhatTheUserTyped_data();
    void moveKeepsWhatTheUserTyped();
    void focusStaysInTheEditPanel();
    void panelButtonsTakeARealPressAndRelease_data();
    void panelButtonsTakeARealPressAndRelease();
    void tabOntoRemoveThenSpace();
    void horizontalScrollRange();
    void menuBarFrameAndMenus();
    void previewAndPrintFromTheWindow();

    // "Save changes?" answered Yes and the save fails: New and closing stop, the work stays.
    void failedSaveStopsNewAndClosing()
    {
        // The document path points into a folder that does not exist, so the save behind Yes must
        // fail.
        WindowFixture f;
        f.start({"One", "Two"});
        f.window.show();
        f.window.document().setDocumentPath(f.dir.filePath("Gone/old.crdx")); // folder missing
        f.window.document().edit([](TableListDocument &d) { d.items << "Three"; });
        f.prompter.answers = {Prompter::Answer::Yes};
        QPushButton *newButton = f.window.WLcmdPrint[3];
        // A real press, a pause and a release, not click(), so that New runs through the same
        // event path a user triggers.
        QTest::mousePress(newButton, Qt::LeftButton, {}, newButton->rect().center());
        QTest::qWait(100);
        QTest::mouseRelease(newButton, Qt::LeftButton, {}, newButton->rect().center());
        // The failure is reported through the prompter, and New stops: the items, the list and the
        // changed flag stay, and the delete sound never plays.
        QCOMPARE(f.prompter.asked.size(), 2); // the question, then the save error
        QVERIFY(f.prompter.asked.last().text.startsWith("Save fail error: 76"));
        QCOMPARE(f.items(), (QStringList{"One", "Two", "Three"}));
        QCOMPARE(f.window.List1->count(), 3);
        QVERIFY(f.window.document().PRJ_CHANGE());
        QVERIFY(!f.player.names().contains("deleted.wav"));

        // The path was emptied by the failure: Yes now asks for a name; a refused save
        // (a text the file cannot hold) keeps the window open when closed by the user.
        f.window.document().edit(
            [](TableListDocument &d) { d.items << QString::fromUtf8("交響曲"); });
        // Yes again, but the path is now empty, so a file name is taken from the dialogs queue.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.dialogs.files = {f.dir.filePath("new.crdx")};
        // closeCheck(true) returns false when closing must not go on. No file is written, and all
        // four items stay in the list.
        QCOMPARE(f.window.commands().closeCheck(true), false);
        QVERIFY(f.window.isVisible());
        QVERIFY(!QFile::exists(f.dir.filePath("new.crdx")));
        QCOMPARE(f.window.List1->count(), 4);
    }

    // Answering No lets close() return true after exactly one question.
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
        // The closing sound comes from the install folder's ASounds folder and is played with wait
        // set. The list is emptied on close.
        QCOMPARE(f.player.played.last().file, f.dir.filePath("ASounds/closesec.wav"));
        QVERIFY(f.player.played.last().wait);
        QCOMPARE(f.window.List1->count(), 0);
    }
};

// Example: if the last family is "Xyz", typed is "xY". A family earlier in the list that also
// begins with "xy" in any case wins over the last one.
void tst_frmTrackcard::searchBoxSelectsTheFirstMatchingFamily()
{
    WindowFixture f;
    f.start();
    QVERIFY(f.window.List2->count() > 0);
    // Two letters of the last family in swapped case; the first family, in list order,
    // that begins with them is chosen.
    const QString last = f.window.List2->item(f.window.List2->count() - 1)->text();
    QString typed = last.left(2);
    for (QChar &c : typed)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    QString expected;
    // The loop stops at the first match because expected is no longer empty.
    for (int i = 0; i < f.window.List2->count() && expected.isEmpty(); ++i)
        if (f.window.List2->item(i)->text().startsWith(typed, Qt::CaseInsensitive))
            expected = f.window.List2->item(i)->text();
    f.window.Text1->clear(); // the theme put its font name there at the start
    QTest::keyClicks(f.window.Text1, typed);
    // One match updates the font list, the name label, the sample label's font and the document's
    // fontName, and marks the document changed.
    QCOMPARE(f.window.List2->currentItem()->text(), expected);
    QCOMPARE(f.window.lblDumDum[3]->text(), expected);
    QCOMPARE(f.window.lblDumDum[0]->font().family(), QFont(expected).family());
    QCOMPARE(f.window.document().fields().fontName, expected);
    QVERIFY(f.window.PRJ_CHANGE());

    // A text that matches nothing leaves the selection as it was.
    f.window.Text1->setText("zzzz-no-such-font");
    QCOMPARE(f.window.List2->currentItem()->text(), expected);
}

// mnuSize is indexed by point size. With every size from 5 to 24 unchecked, choosing a font falls
// back to 25 points.
void tst_frmTrackcard::fontClickWithoutSizeTakes25()
{
    WindowFixture f;
    f.start();
    for (int s = 5; s <= 24; ++s)
        f.window.mnuSize[s]->setChecked(false);
    QVERIFY(f.window.List2->count() > 0);
    f.window.List2->setCurrentRow(0);
    QCOMPARE(f.window.lblDumDum[0]->font().pointSize(), 25);
    // Saved as the largest size the file holds, so that it reads back.
    f.dialogs.files = {f.dir.filePath("CaseProjects/s.crdx")};
    f.window.WLcmdPrint[2]->click();
    // The save raises no message, so 25 is accepted by the save.
    QVERIFY(f.prompter.asked.isEmpty());
    QVERIFY(QFileInfo::exists(f.dir.filePath("CaseProjects/s.crdx")));
}

void tst_frmTrackcard::changedFlag_data()
{
    // action picks a case in changedFlag's switch. marks is the expected PRJ_CHANGE afterwards.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("marks");
    QTest::newRow("font chosen in the list") << 0 << true;
    QTest::newRow("font size") << 1 << true;
    QTest::newRow("bold") << 2 << true;
    QTest::newRow("italic") << 3 << true;
    QTest::newRow("underline") << 4 << true;
    QTest::newRow("font colour") << 5 << true;
    QTest::newRow("background colour") << 6 << true;
    // A cancelled colour dialog leaves the flag unset. Display options, the sounds switch, the
    // background box, moves that cannot happen and Refresh also leave it unset.
    QTest::newRow("colour dialog cancelled") << 7 << false;
    QTest::newRow("left offset") << 8 << true;
    QTest::newRow("spacing") << 9 << true;
    QTest::newRow("item added") << 10 << true;
    QTest::newRow("item updated") << 11 << true;
    QTest::newRow("item removed") << 12 << true;
    QTest::newRow("item moved down") << 13 << true;
    QTest::newRow("show last item marker") << 14 << false;
    QTest::newRow("show split line") << 15 << false;
    QTest::newRow("sounds on/off") << 16 << false;
    QTest::newRow("add background") << 17 << false;
    QTest::newRow("move up on the first item") << 18 << false;
    QTest::newRow("move down on the last item") << 19 << false;
    QTest::newRow("refresh") << 20 << false;
}

void tst_frmTrackcard::changedFlag()
{
    QFETCH(int, action);
    WindowFixture f;
    f.start({"One", "Two"});
    // Row 0 is selected so that Update, Remove and Down act on "One".
    f.selectRows({0}, 0);
    // The flag is cleared again after selecting, so only the action under test can set it.
    f.window.setPRJ_CHANGE(false);
    // Taken before the action so that case 7 can prove a cancelled colour dialog causes no redraw.
    const int redrawsBefore = f.window.previewRedraws();
    auto &w = f.window;
    switch (action) {
    case 0:
        w.List2->setCurrentRow(1);
        break;
    case 1:
        w.mnuSize[12]->trigger();
        break;
    case 2:
        w.mnuBold->trigger();
        break;
    case 3:
        w.mnuItalic->trigger();
        break;
    case 4:
        w.mnuUnderline->trigger();
        break;
    case 5:
        f.dialogs.colors = {255};
        w.WLColor->click();
        break;
    case 6:
        f.dialogs.colors = {65280};
        w.WLcmdbackColor->click();
        break;
    case 7:
        // The colors queue is left empty here, so the colour dialog reports a cancel.
        w.WLColor->click();
        break;
    case 8:
        w.HScroll1->setValue(1000);
        break;
    case 9:
        w.VScroll2->setValue(300);
        break;
    case 10:
        w.WLcmdAdd->click();
        break;
    case 11:
        // Opens the edit panel, replaces the text and presses Update (cmdEditItem[0]).
        w.WLcmdPrint[4]->click();
        w.txtEditItem->setPlainText("Uno");
        w.cmdEditItem[0]->click();
        break;
    case 12:
        w.mnuRemove->trigger();
        break;
    case 13:
        w.cmdDown->click();
        break;
    case 14:
        w.mnuShowMarker->trigger();
        break;
    case 15:
        w.mnuShowSplit->trigger();
        break;
    case 16:
        w.mnuSounds->trigger();
        break;
    case 17:
        w.WLChkBI5->click();
        break;
    case 18:
        // Row 0 is current, so Up has nowhere to go.
        w.cmdUp->click();
        break;
    case 19:
        // Row 1 is the last of the two items, so Down has nowhere to go.
        f.selectRows({1}, 1);
        w.cmdDown->click();
        break;
    case 20:
        w.cmdRefresh->click();
        break;
    }
    // QTEST compares against the "marks" column of the current data row.
    QTEST(w.PRJ_CHANGE(), "marks");
    if (action == 7)
        QCOMPARE(w.previewRedraws(), redrawsBefore);
}

void tst_frmTrackcard::optionsAndControlsReachTheDocument()
{
    WindowFixture f;
    f.start({"One"});
    auto &w = f.window;
    // One size entry sets the document's fontSize, the size label and the checked entry together.
    w.mnuSize[14]->trigger();
    QCOMPARE(w.document().fields().fontSize, 14);
    QCOMPARE(w.lblDumDum[4]->text(), QString("14"));
    QCOMPARE(w.checkedFontSize(), 14);
    // The split line is on after start-up, so one trigger turns it off.
    w.mnuShowSplit->trigger();
    QVERIFY(!w.document().fields().showSplitLine);
    w.mnuSounds->trigger();
    // Turning the sounds off is stored as the text "False" under the key the sounds object reads.
    QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLevtsnds"), QString("False"));
    f.dialogs.colors = {0x0000FF};
    w.WLColor->click();
    // The dialog is opened with the current colour, 0, and flags 3.
    QCOMPARE(f.dialogs.calls.last().color, 0);
    QCOMPARE(f.dialogs.calls.last().flags, 3);
    QCOMPARE(w.document().fields().fontColor, 0x0000FF);
    // The stored value 0x0000FF is shown as red, so the low byte holds the red part.
    QCOMPARE(w.lblDumDum[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    w.WLChkBI5->click();
    // Checking the background box shows picTDBlit inside the window.
    QVERIFY(w.picTDBlit->isVisibleTo(&w));
    // Dragging the thumb moves the label only; the value set redraws.
    const int redraws = w.previewRedraws();
    // While the slider is held down, only the offset label follows the position. The document and
    // the preview wait until the slider is released.
    w.HScroll1->setSliderDown(true);
    w.HScroll1->setSliderPosition(2000);
    QCOMPARE(w.lblDumDum[7]->text(), QString("2000"));
    QCOMPARE(w.previewRedraws(), redraws);
    w.HScroll1->setSliderDown(false);
    QCOMPARE(w.document().fields().leftOffset, 2000);
    QVERIFY(w.previewRedraws() > redraws);
}

void tst_frmTrackcard::soundsSwitchAtStartSetsTheEntry_data()
{
    // A null string means the key is never written. An empty string writes the key with no text.
    QTest::addColumn<QString>("stored"); // null: no key
    QTest::addColumn<bool>("on");
    // Only a missing key, "true" and "1" turn the sounds on. Every other stored text in these rows
    // turns them off.
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("False") << QString("False") << false;
    QTest::newRow("true") << QString("true") << true;
    QTest::newRow("1") << QString("1") << true;
    QTest::newRow("0") << QString("0") << false;
    QTest::newRow("maybe") << QString("maybe") << false;
    QTest::newRow("empty") << QString("") << false;
}

// The check mark shows what the sounds do.
void tst_frmTrackcard::soundsSwitchAtStartSetsTheEntry()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    WindowFixture f;
    if (!stored.isNull())
        f.settings.SaveSuiteSetting("CColors", "ISLevtsnds", stored);
    f.start();
    QCOMPARE(f.window.mnuSounds->isChecked(), on);
    // PlayEventSound returns nonzero exactly when it plays. In these rows that matches the check
    // mark.
    QCOMPARE(f.sounds.PlayEventSound("ASounds\\saved.wav", false) != 0, on);
}

void tst_frmTrackcard::itemOfTwoLinesIsStoredWithOneLineFeed()
{
    WindowFixture f;
    f.start();
    f.window.WLText1->setFocus();
    QTest::keyClicks(f.window.WLText1, "Title");
    // Return inside the entry box inserts a line break, and the item is stored with a single "\n"
    // between the lines.
    QTest::keyClick(f.window.WLText1, Qt::Key_Return);
    QTest::keyClicks(f.window.WLText1, "Artist");
    f.window.WLcmdAdd->click();
    QCOMPARE(f.items(), QStringList{"Title\nArtist"});
    QCOMPARE(f.window.WLText1->toPlainText(), QString("Title\nArtist")); // not emptied
    // A click shows it again in the boxes; Add then appends a duplicate.
    f.window.WLText1->clear();
    // Selecting a row copies its text back into the entry box. Add makes no duplicate check, so
    // the count becomes 2.
    f.selectRows({0}, 0);
    QCOMPARE(f.window.WLText1->toPlainText(), QString("Title\nArtist"));
    f.window.WLcmdAdd->click();
    QCOMPARE(f.items().size(), 2);
}

void tst_frmTrackcard::fileMenuStateAndCaptions()
{
    WindowFixture f;
    f.start({"A", "B", "C", "D"});
    auto &w = f.window;
    // With nothing selected, the Edit menu entry is disabled.
    QVERIFY(!w.mnuEditItem->isEnabled());

    f.selectRows({0, 2, 3}, 2);
    // The file menu opens at a global point. The test hides it again before checking the entries
    // it enabled.
    w.openFileMenu(w.mapToGlobal(QPoint(300, 250)));
    QVERIFY(w.mnuFile->isVisible());
    w.mnuFile->hide();
    QVERIFY(w.mnuRemove->isEnabled() && w.mnuEditItem->isEnabled() && w.WLcmdPrint[4]->isEnabled());
    // With more than one row selected, the Remove caption in the menu and in the panel both gain
    // "(*)".
    QCOMPARE(w.mnuRemove->text(), QString("Remove(*)"));
    QCOMPARE(w.cmdEditItem[3]->text(), QString("Remove(*)"));

    // Help line texts follow the caption.
    w.WLcmdPrint[4]->click();
    QVERIFY(w.editPanelOpen());
    const char *several[] = {"You have multible items selected from the list this will only update "
                             "the current item in the list.",
                             "Closes the edit textbox without making changes.",
                             "Clears the item in the edit textbox.",
                             "You have multible items selected from the list this will remove and "
                             "delete all the items from the list."};
    // An Enter event on each panel button sets the help line to that button's text, in panel
    // order: Update, Cancel, Clear, Remove.
    for (int i = 0; i < 4; ++i) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w.cmdEditItem[i], &enter);
        QCOMPARE(w.lblWhat->text(), QString(several[i]));
    }
    QEvent enterBox(QEvent::Enter);
    // Entering the edit box's viewport clears the help line.
    QCoreApplication::sendEvent(w.txtEditItem->viewport(), &enterBox);
    QCOMPARE(w.lblWhat->text(), QString());

    // "Remove" removes all three selected items and closes the panel.
    w.cmdEditItem[3]->click();
    QCOMPARE(f.items(), QStringList{"B"});
    QVERIFY(!w.editPanelOpen());

    f.selectRows({0}, 0);
    w.openFileMenu(w.mapToGlobal(QPoint(300, 250)));
    w.mnuFile->hide();
    // With one row selected, the captions and help texts switch to their single-item forms.
    QCOMPARE(w.mnuRemove->text(), QString("Remove"));
    w.WLcmdPrint[4]->click();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w.cmdEditItem[0], &enter);
    QCOMPARE(w.lblWhat->text(),
             QString("Update the changes and put the edited item back in the list."));
    QCoreApplication::sendEvent(w.cmdEditItem[3], &enter);
    QCOMPARE(w.lblWhat->text(), QString("Removes and deletes the item from the list."));

    // Right-clicking an empty list opens no menu.
    w.cmdEditItem[1]->click();
    w.WLcmdPrint[3]->click(); // New
    w.openFileMenu(w.mapToGlobal(QPoint(300, 250)));
    QVERIFY(!w.mnuFile->isVisible());
}

void tst_frmTrackcard::editPanelUpdateAndStaleIndex()
{
    WindowFixture f;
    f.start({"One", "Two", "Three"});
    auto &w = f.window;
    f.selectRows({2}, 2);
    // Edit loads the current row into the panel's edit box.
    w.WLcmdPrint[4]->click();
    QCOMPARE(w.txtEditItem->toPlainText(), QString("Three"));
    w.txtEditItem->setPlainText("3\n4:10");
    // Update writes the text back with its line break and closes the panel.
    w.cmdEditItem[0]->click();
    QCOMPARE(f.items(), (QStringList{"One", "Two", "3\n4:10"}));
    QVERIFY(!w.editPanelOpen());

    // The remembered index no longer names an item: Update changes nothing.
    f.selectRows({2}, 2);
    // The panel remembers row 2 when it opens. Removing rows 1 and 2 leaves only row 0, so that
    // index names no item any more.
    w.WLcmdPrint[4]->click();
    f.selectRows({1, 2}, 1);
    w.mnuRemove->trigger();
    f.window.setPRJ_CHANGE(false);
    w.txtEditItem->setPlainText("changed");
    // Update with the stale index changes no item and leaves the flag clear, but still closes the
    // panel.
    w.cmdEditItem[0]->click();
    QCOMPARE(f.items(), QStringList{"One"});
    QVERIFY(!w.editPanelOpen());
    QVERIFY(!w.PRJ_CHANGE());
}

void tst_frmTrackcard::moveKeepsThePreviewUntilRefresh()
{
    WindowFixture f;
    f.start({"One", "Two", "Three"});
    auto &w = f.window;
    f.selectRows({1}, 1);
    const int redraws = w.previewRedraws();
    // Up swaps row 1 with row 0, and the current row follows the item to 0.
    w.cmdUp->click();
    QCOMPARE(f.items(), (QStringList{"Two", "One", "Three"}));
    QCOMPARE(w.List1->currentRow(), 0);
    // Trace: [Two, One, Three] at row 0, then [One, Two, Three] at row 1, then [One, Three, Two]
    // at row 2. Moves never redraw the preview, and Refresh redraws it exactly once.
    w.cmdDown->click();
    w.cmdDown->click();
    QCOMPARE(f.items(), (QStringList{"One", "Three", "Two"}));
    QCOMPARE(w.previewRedraws(), redraws);
    w.cmdRefresh->click();
    QCOMPARE(w.previewRedraws(), redraws + 1);
}

void tst_frmTrackcard::moveKeepsWhatTheUserTyped_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("move down") << true << QStringList{"One", "Three", "Two"};
    QTest::newRow("move up") << false << QStringList{"Two", "One", "Three"};
}

void tst_frmTrackcard::moveKeepsWhatTheUserTyped()
{
    QFETCH(bool, down);
    WindowFixture f;
    f.start({"One", "Two", "Three"});
    auto &w = f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A real mouse click on row 1 copies "Two" into the entry box.
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                      w.List1->visualItemRect(w.List1->item(1)).center());
    QCOMPARE(w.WLText1->toPlainText(), QString("Two"));
    // The user types a new item, then moves the selected one with a real press and release.
    w.WLText1->setFocus();
    // The typed text replaces the copied item in the entry box and is not added to the list.
    w.WLText1->selectAll();
    QTest::keyClicks(w.WLText1, "Typed");
    QToolButton *button = down ? w.cmdDown : w.cmdUp;
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(100);
    QTest::mouseRelease(button, Qt::LeftButton);
    QTEST(f.items(), "items");
    // The moved item stays current and selected in its new row. The entry box keeps the typed
    // text, while the edit box and the Edit button still follow the moved item.
    QCOMPARE(w.List1->currentRow(), down ? 2 : 0);
    QVERIFY(w.List1->currentItem()->isSelected());
    QCOMPARE(w.WLText1->toPlainText(), QString("Typed"));
    QCOMPARE(w.txtEditItem->toPlainText(), QString("Two"));
    QVERIFY(w.WLcmdPrint[4]->isEnabled());
    // The shown list with an item wider than itself (its scroll bars come and go once).
    w.appendItem("Title: \nTrack: 1    Length: 4:05 and a line much wider than the list box");
    QTest::qWait(20);
    // Once settled, the scroll range is the list's horizontal extent less its viewport width.
    QCOMPARE(w.List1->horizontalScrollBar()->maximum(),
             w.List1->horizontalExtent() - w.List1->viewport()->width());
}

void tst_frmTrackcard::focusStaysInTheEditPanel()
{
    WindowFixture f;
    f.start({"One"});
    auto &w = f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.selectRows({0}, 0);
    w.WLcmdPrint[4]->click();
    // Opening the panel gives the edit box the focus.
    QCOMPARE(QApplication::focusWidget(), w.txtEditItem);
    w.List2->setFocus();
    // QTRY polls, so the focus may return to the edit box after a delay rather than at once.
    QTRY_COMPARE(QApplication::focusWidget(), w.txtEditItem);
    w.HScroll1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.txtEditItem);
    // After Cancel the panel is closed and the rule ends, so the focus stays on List2.
    w.cmdEditItem[1]->click();
    w.List2->setFocus();
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), w.List2);
}

// A press, a pause and a release, as a user clicks: the focus rule must not take the
// focus from the pressed button before the release clicks it.
void tst_frmTrackcard::panelButtonsTakeARealPressAndRelease_data()
{
    // button indexes cmdEditItem: 0 Update, 1 Cancel, 2 Clear, 3 Remove. editBox is the edit box
    // text afterwards.
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("editBox");
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("Update") << 0 << QStringList{"One", "edited"} << "edited" << false;
    QTest::newRow("Cancel") << 1 << QStringList{"One", "Two"} << "edited" << false;
    // Clear empties the edit box and keeps the panel open. The other buttons close the panel and
    // leave the edit box text as it was.
    QTest::newRow("Clear") << 2 << QStringList{"One", "Two"} << "" << true;
    QTest::newRow("Remove") << 3 << QStringList{"One"} << "edited" << false;
}

void tst_frmTrackcard::panelButtonsTakeARealPressAndRelease()
{
    QFETCH(int, button);
    QFETCH(QStringList, items);
    QFETCH(QString, editBox);
    QFETCH(bool, panelOpen);
    WindowFixture f;
    f.start({"One", "Two"});
    auto &w = f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.selectRows({1}, 1);
    // The 100 ms pause between press and release gives a delayed focus move time to run.
    auto pressAndRelease = [](QWidget *target) {
        QTest::mousePress(target, Qt::LeftButton);
        QTest::qWait(100);
        QTest::mouseRelease(target, Qt::LeftButton);
    };
    pressAndRelease(w.WLcmdPrint[4]); // Edit
    QVERIFY(w.editPanelOpen());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtEditItem);
    w.txtEditItem->setPlainText("edited");

    pressAndRelease(w.cmdEditItem[button]);
    QCOMPARE(f.items(), items);
    QCOMPARE(w.txtEditItem->toPlainText(), editBox);
    QCOMPARE(w.editPanelOpen(), panelOpen);
}

void tst_frmTrackcard::tabOntoRemoveThenSpace()
{
    WindowFixture f;
    f.start({"One", "Two"});
    auto &w = f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.selectRows({0}, 0);
    // The panel's buttons must be tab stops for the Tab key to reach them.
    w.WLcmdPrint[4]->click(); // Edit: the panel's buttons are tab stops
    QCOMPARE(QApplication::focusWidget(), w.txtEditItem);
    auto tabTo = [&](QPushButton *target) {
        // Four Tabs from the edit box pass Update, Cancel and Clear and land on Remove.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), target);
    };
    tabTo(w.cmdEditItem[3]);
    // Leaving "Remove" by the keyboard, forward out of the panel or back to "Clear", brings
    // the focus back to the edit box.
    QTest::keyClick(w.cmdEditItem[3], Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtEditItem);
    tabTo(w.cmdEditItem[3]);
    QTest::keyClick(w.cmdEditItem[3], Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), w.txtEditItem);

    tabTo(w.cmdEditItem[3]);
    // Space on the focused Remove button activates it: row 0 is removed and the panel closes.
    QTest::keyClick(w.cmdEditItem[3], Qt::Key_Space);
    QCOMPARE(f.items(), QStringList{"Two"});
    QVERIFY(!w.editPanelOpen());
}

void tst_frmTrackcard::horizontalScrollRange()
{
    WindowFixture f;
    f.start();
    auto &w = f.window;
    const QFontMetricsF fm(w.font());
    // The extent is the rounded advance of the text with two leading spaces, in the window font.
    auto width = [&](const QString &s) { return int(std::lround(fm.horizontalAdvance("  " + s))); };
    w.WLText1->setPlainText("A rather long item that needs more room than the list has");
    w.WLcmdAdd->click();
    w.WLText1->setPlainText("short");
    w.WLcmdAdd->click();
    QCOMPARE(w.List1->horizontalExtent(),
             width("A rather long item that needs more room than the list has"));
    f.selectRows({0}, 0);
    // Removing the widest item shrinks the extent to the widest one left.
    w.mnuRemove->trigger();
    QCOMPARE(w.List1->horizontalExtent(), width("short"));
    // An item of several lines is as wide as its widest line.
    const int shortExtent = w.List1->horizontalExtent();
    w.appendItem("Track: 12    Length: 4:05");
    const int lineExtent = w.List1->horizontalExtent();
    QVERIFY(lineExtent > shortExtent);
    f.selectRows({1}, 1);
    w.mnuRemove->trigger();
    QCOMPARE(w.List1->horizontalExtent(), shortExtent);
    // "\r\n" is measured like "\n": the item is as wide as its "Track" line, the same as the
    // one-line item added before.
    w.WLText1->setPlainText("Title: \r\nTrack: 12    Length: 4:05");
    w.WLcmdAdd->click();
    QCOMPARE(w.List1->horizontalExtent(), lineExtent);
    w.appendItem("A\nTrack: 12    Length: 4:05 and a longer end");
    QVERIFY(w.List1->horizontalExtent() > lineExtent);
    f.selectRows({2}, 2);
    w.mnuRemove->trigger();
    QCOMPARE(w.List1->horizontalExtent(), lineExtent);
    // Widths are the characters' advances; a tab reaches the next stop of 80 pixels, as
    // the list box draws it; text beyond Latin-1 is measured by the font.
    const TextWidthTable table(w.font());
    // TextWidthTable gives the window font's advances, checked here for tabs, digits and text
    // beyond Latin-1.
    for (const QString text : {"  x\ty", "  0123456789\t\t1", "  \u4EA4\u97FF\u66F2 \u2116 9"})
        QCOMPARE(std::lround(table(text)), std::lround(fm.horizontalAdvance(text)));
    // Items are as high as the style makes them, by their number of lines.
    w.appendItem("Three\nlines\nhere");
    QStyleOptionViewItem option;
    option.initFrom(w.List1);
    option.font = w.List1->font();
    option.widget = w.List1;
    QStyledItemDelegate style;
    // Every row's height from the list's delegate matches the default QStyledItemDelegate for the
    // same index, including the three-line item.
    for (int row = 0; row < w.List1->count(); ++row) {
        const QModelIndex index = w.List1->model()->index(row, 0);
        QCOMPARE(w.List1->itemDelegate()->sizeHint(option, index).height(),
                 style.sizeHint(option, index).height());
    }
    // An empty list leaves the extent at the width of the two spaces alone.
    w.WLcmdPrint[3]->click(); // New
    QCOMPARE(w.List1->horizontalExtent(), width(""));
}

void tst_frmTrackcard::menuBarFrameAndMenus()
{
    WindowFixture f;
    f.start();
    auto &w = f.window;
    // Menu captions carry a space on each side.
    QCOMPARE(w.lblMenu[0]->text(), QString(" Effects "));
    QCOMPARE(w.lblMenu[4]->text(), QString(" ? "));
    // Hovering a menu label makes pinMenuBar frame it with four lines.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w.lblMenu[1]->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.lblMenu[1], &move);
    const QRect g = w.lblMenu[1]->geometry();
    const auto lines = w.pinMenuBar->frameLines();
    QCOMPARE(int(lines.size()), 4);
    // Example with geometry (50, 3, 40, 14): the first line runs from (48, 1) to (48, 19), and the
    // last from (92, 1) to (92, 19).
    QCOMPARE(lines[0], QLine(g.x() - 2, g.y() - 2, g.x() - 2, g.height() + 5));
    QCOMPARE(lines[3],
             QLine(g.x() + g.width() + 2, g.y() - 2, g.x() + g.width() + 2, g.height() + 5));
    w.show();
    // A right click opens the options menu at window point (374, 18) and removes the hover frame.
    QTest::mouseClick(w.lblMenu[2], Qt::RightButton);
    QVERIFY(w.mnuOptions->isVisible());
    QVERIFY(w.pinMenuBar->frameLines().empty());
    QCOMPARE(w.mnuOptions->pos(), w.mapToGlobal(QPoint(374, 18)));
    w.mnuOptions->hide();
}

void tst_frmTrackcard::previewAndPrintFromTheWindow()
{
    WindowFixture f;
    f.start({"1. Overture", "2. Finale"});
    auto &w = f.window;
    // The preview shows the card: frame, text, marker below the last item.
    const QImage preview = w.picScalPre->image();
    // The preview is 230 by 460 pixels, with a black frame pixel on its left edge.
    QCOMPARE(preview.size(), QSize(230, 460));
    QCOMPARE(QColor(preview.pixel(0, 100)), QColor(Qt::black));
    int dark = 0;
    // More than 20 dark pixels in the top-left area show that item text was drawn.
    for (int y = 2; y < 40; ++y)
        for (int x = 5; x < 120; ++x)
            dark += qGray(preview.pixel(x, y)) < 128;
    QVERIFY(dark > 20);
    // The marker below the last item sits at the card's Line1Pixel, which is more than 0.
    QCOMPARE(w.picScalPre->markerY(), w.card().Line1Pixel());
    QVERIFY(w.picScalPre->markerY() > 0);

    // Print: cancelled set-up prints nothing; a chosen printer prints a page and plays the sound.
    const QString pdf = f.dir.filePath("card.pdf");
    // The window's printer writes to a PDF file, so the test can check that a page was produced.
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(pdf);
    // The printers queue is empty, so set-up reports a cancel and no file is written.
    w.WLcmdPrint[0]->click();
    QVERIFY(!QFileInfo::exists(pdf));
    // With set-up accepted, a non-empty PDF appears, the printer sound plays, and the dialog got
    // flags 320.
    f.dialogs.printers = {true};
    w.WLcmdPrint[0]->click();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(f.player.names().last(), QString("Printer.wav"));
    QCOMPARE(f.dialogs.calls.last().flags, 320);
}

// QTEST_MAIN makes the application object and runs each private slot. The class has Q_OBJECT and
// lives in this source file, so its moc output is included here.
QTEST_MAIN(tst_frmTrackcard)
#include "tst_frmtrackcard.moc"
