// The capture tool's rules: names, kinds, the drag's geometry, start-up, the questions,
// Save As and the close.

#include "CaptureGeometry.h"
#include "FileLayer.h"
#include "GrabframeCore.h"
#include "SavingNames.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace CaptureGeometry;

namespace {
// Creates an empty file at path, recording a test failure that names the path if it cannot be
// opened for writing.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

QImage picture(QSize size, QRgb color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Each test builds a fresh one: a temporary install folder with its own settings file, scripted
// answers for the prompter and the file dialogs, a sound recorder, and a list that collects every
// image the core puts on the clipboard. dir is declared first because settings, sounds and core
// use its path; core comes last because it holds references to the members above it.
struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("config/Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    // zCoo is the sound key: the start-up rows show that storing False there leaves sounds
    // unticked.
    EventSounds sounds{settings, QStringLiteral("zCoo"), InstallFolder(dir.path()), player};
    QList<QImage> clipboard;
    GrabframeCore core{{InstallFolder(dir.path()), settings, prompter, dialogs, sounds,
                        [this](const QImage &i) { clipboard << i; }}};

    QString pictures() const { return dir.filePath("Pictures"); }
    // All the tool's keys live in the CColors section; "<absent>" as the default tells a key never
    // written apart from one written empty.
    QString get(const char *key) const
    {
        return settings.GetSuiteSetting("CColors", QLatin1String(key), "<absent>");
    }
    void set(const char *key, const QString &value)
    {
        settings.SaveSuiteSetting("CColors", QLatin1String(key), value);
    }
    // A start-up, then a capture of the Top kind.
    void captureTop()
    {
        // startUp runs first so the Pictures folder exists and the menu state is loaded before the
        // kind and the capture are set.
        core.startUp();
        core.SetCaptureKind(CaptureKind::Top);
        core.pictureCaptured(picture({270, 270}, 0xff3366));
    }
};
} // namespace

class tst_GrabframeCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each captured size is its box less two pixels for the one-pixel border (265 - 2 = 263, 272 -
    // 2 = 270), except the End strip's width.
    void kindsAndSizes()
    {
        QCOMPARE(CaptureKinds::boxPixels(CaptureKind::Bottom), QSize(265, 303));
        QCOMPARE(CaptureKinds::boxPixels(CaptureKind::Top), QSize(272, 272));
        QCOMPARE(CaptureKinds::boxPixels(CaptureKind::End), QSize(265, 24));
        QCOMPARE(CaptureKinds::capturedSize(CaptureKind::Bottom), QSize(263, 301));
        QCOMPARE(CaptureKinds::capturedSize(CaptureKind::Top), QSize(270, 270));
        // The End strip is captured wider than its box.
        QCOMPARE(CaptureKinds::capturedSize(CaptureKind::End), QSize(270, 22));
    }

    // Rounding sends exact halves to the even neighbour in both signs: 0.5 gives 0, 2.5 gives 2,
    // -1.5 gives -2; anything off the half goes to the nearer integer.
    void nearestHalvesToEven_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("2.49") << 2.49 << 2.0;
        QTest::newRow("2.51") << 2.51 << 3.0;
        QTest::newRow("-2.6") << -2.6 << -3.0;
    }
    void nearestHalvesToEven()
    {
        QFETCH(double, v);
        QFETCH(double, expected);
        QCOMPARE(nearest(v), expected);
    }

    // Every row uses 15 twips to the pixel on both axes, set at the begin call below.
    void dragGeometry_data()
    {
        QTest::addColumn<QPointF>("press");   // twips, relative to the box's client area
        QTest::addColumn<QPointF>("release"); // twips
        QTest::addColumn<QPoint>("corner");   // pixels
        QTest::addColumn<QRect>("outline");   // left, top, right, bottom
        // The box's outer rectangle is (100, 200) - (372, 472).
        QTest::newRow("no movement") << QPointF(300, 300) << QPointF(300, 300) << QPoint(100, 200)
                                     << QRect(100, 200, 372, 472);
        // The move of (150, -300) twips is (10, -20) pixels, so the corner becomes (110, 180), and
        // right and bottom move with it to 382 and 452.
        QTest::newRow("whole pixels") << QPointF(15, 15) << QPointF(15 + 150, 15 - 300)
                                      << QPoint(110, 180) << QRect(110, 180, 382, 452);
        // A move of -2250 twips is -150 pixels, putting the left edge at -50: the outline is not
        // clamped to the screen.
        QTest::newRow("left of the screen") << QPointF(0, 0) << QPointF(-15 * 150, 0)
                                            << QPoint(-50, 200) << QRect(-50, 200, 222, 472);
        // Half twips go to the even neighbour: 1522.5 -> 1522 (101.47 px), 3007.5 -> 3008.
        QTest::newRow("half twip to even")
            << QPointF(0, 0) << QPointF(22.5, 7.5) << QPoint(101, 201) << QRect(101, 201, 373, 473);
        // Only the move between press and release counts: 30 twips across is 2 pixels and the y
        // move is 0, so the corner is (102, 200).
        QTest::newRow("fractional press rounded") << QPointF(0.4, 0.6) << QPointF(30.4, 0.6)
                                                  << QPoint(102, 200) << QRect(102, 200, 374, 472);
    }
    void dragGeometry()
    {
        QFETCH(QPointF, press);
        QFETCH(QPointF, release);
        QFETCH(QPoint, corner);
        // The QRect only packs the four edges for one comparison; its width and height fields
        // carry right and bottom.
        QFETCH(QRect, outline); // (left, top, right, bottom) stored as x, y, width, height
        Drag d;
        // The box's outer rectangle starts at (100, 200) and is 272 pixels square, giving edges
        // 100, 200, 372, 472.
        d.begin(press, edgesOf(QRect(100, 200, 272, 272)), 15, 15);
        QCOMPARE(d.capturedCorner(release), corner);
        const Edges e = d.outlineAt(release);
        QCOMPARE(QRect(e.left, e.top, e.right, e.bottom), outline);
        // The outline keeps the box's outer size, and its corner is the captured corner.
        QCOMPARE(e.right - e.left, 272);
        QCOMPARE(QPoint(e.left, e.top), corner);
    }

    // Here the half pixel lands on 100.5 across and 101.5 down, which round to the even 100 and
    // 102; the outline keeps its 10-pixel size.
    void halfPixelGoesToEven()
    {
        // On a screen of 12 twips to the pixel, 6 twips are half a pixel.
        Drag d;
        d.begin(QPointF(0, 0), edgesOf(QRect(100, 101, 10, 10)), 12, 12);
        QCOMPARE(d.capturedCorner(QPointF(6, 6)), QPoint(100, 102));
        const Edges e = d.outlineAt(QPointF(6, 6));
        QCOMPARE(e, (Edges{100, 102, 110, 112}));
    }

    // Each row lists the files already in the folder and the next name expected; the folder is
    // scanned for names that start with the given name, whatever the letter case, and end in .bmp.
    void nextSaveName_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << "Top"
                              << "Top1";
        QTest::newRow("Top Top1 Top7") << QStringList{"Top.bmp", "Top1.bmp", "Top7.bmp"} << "Top"
                                       << "Top8";
        // The rows expect only the digits at the end of the stem to count: Top007 gives 8, Topaz3
        // gives 4, Top-7 gives 8, Top 12 gives 13 and Top2.9 gives 10, while Top7a, with no end
        // digits, gives 1.
        QTest::newRow("Top007") << QStringList{"Top007.bmp"} << "Top"
                                << "Top8";
        QTest::newRow("Top0") << QStringList{"Top0.bmp"} << "Top"
                              << "Top1";
        QTest::newRow("Top7a") << QStringList{"Top7a.bmp"} << "Top"
                               << "Top1";
        QTest::newRow("Topaz3") << QStringList{"Topaz3.bmp"} << "Top"
                                << "Top4";
        QTest::newRow("letter case ignored") << QStringList{"TOP4.BMP"} << "Top"
                                             << "Top5";
        // Top9.png and Top9.bmp.txt do not end in .bmp, so nothing is counted and the answer is 1.
        QTest::newRow("other extension") << QStringList{"Top9.png", "Top9.bmp.txt"} << "Top"
                                         << "Top1";
        QTest::newRow("other name") << QStringList{"Bot5.bmp", "xTop5.bmp"} << "Top"
                                    << "Top1";
        // The given name is matched as plain text: Top14.bmp does not start with "Top[1]", and
        // Top3.bmp does not start with "T*".
        QTest::newRow("brackets are literal")
            << QStringList{"Top[1]4.bmp", "Top14.bmp", "Topx.bmp"} << "Top[1]"
            << "Top[1]5";
        QTest::newRow("star is literal") << QStringList{"Top3.bmp"} << "T*"
                                         << "T*1";
        QTest::newRow("signed suffix") << QStringList{"Top-7.bmp"} << "Top"
                                       << "Top8";
        QTest::newRow("blank before number") << QStringList{"Top 12.bmp"} << "Top"
                                             << "Top13";
        QTest::newRow("decimal point") << QStringList{"Top2.9.bmp"} << "Top"
                                       << "Top10";
    }
    void nextSaveName()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A fresh empty folder per row, so no file from another row is counted.
        QTemporaryDir dir;
        for (const QString &f : files)
            touch(dir.filePath(f));
        QCOMPARE(SavingNames::NextSaveName(name, dir.path()), expected);
    }

    // A folder named Top9.bmp and a dangling link named Top8.bmp are passed over; only the regular
    // file Top2.bmp counts, giving Top3, and a folder that does not exist gives 1.
    void nextSaveNameCountsRegularFilesOnly()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Top9.bmp"));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("Top8.bmp")));
        touch(dir.filePath("Top2.bmp"));
        QCOMPARE(SavingNames::NextSaveName("Top", dir.path()), QString("Top3"));
        QCOMPARE(SavingNames::NextSaveName("Top", dir.filePath("missing")), QString("Top1"));
    }

    // A name is blank when empty or made only of blanks; a blank inside a name is allowed, and so
    // is a 30-character name.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("plain") << "Top" << false << false;
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("blanks") << "   " << true << false;
        QTest::newRow("inner blank") << "My top" << false << false;
        QTest::newRow("30 characters") << QString(30, 'x') << false << false;
        const QString bad = SavingNames::invalidCharacters();
        // Checked while building the rows, so the nine rows below cover every character in the
        // invalid set, one per row.
        QCOMPARE(bad.size(), 9);
        for (const QChar c : bad)
            QTest::addRow("with %c", c.toLatin1()) << QString("a") + c + "b" << false << true;
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, blank);
        QFETCH(bool, invalid);
        QCOMPARE(SavingNames::IsBlankName(name), blank);
        QCOMPARE(SavingNames::HasInvalidFileChars(name), invalid);
        // The tested name sits between two good ones, so validation of all three passes only when
        // this one is neither blank nor holds an invalid character.
        QCOMPARE(SavingNames::ValidateSavingNames({"Bot", name, "End"}), !blank && !invalid);
    }

    // A stored name that is blank, 31 characters long, holds a control character or points at
    // another folder is read back as the default, Top.
    void storedNamesBreakingTheRulesReadAsDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("used");
        QTest::newRow("good") << "Front"
                              << "Front";
        QTest::newRow("path out") << "../../evil"
                                  << "Top";
        QTest::newRow("absolute") << "/tmp/x"
                                  << "Top";
        QTest::newRow("blank") << "  "
                               << "Top";
        QTest::newRow("too long") << QString(31, 'x') << "Top";
        QTest::newRow("control") << "a\tb"
                                 << "Top";
    }
    void storedNamesBreakingTheRulesReadAsDefault()
    {
        QFETCH(QString, stored);
        QFETCH(QString, used);
        Fixture f;
        // zCnT holds the Top kind's saving name, as zCnB holds the Bottom one.
        f.set("zCnT", stored);
        QCOMPARE(f.core.savingName(CaptureKind::Top), used);
        // The dialog proposes a name inside Pictures only.
        f.core.startUp();
        f.core.SetCaptureKind(CaptureKind::Top);
        f.core.SavePictureAs();
        QCOMPARE(f.dialogs.calls.size(), 1);
        // The proposal is the name that was read back plus 1, since Pictures is still empty; the
        // starting folder is Pictures.
        QCOMPARE(f.dialogs.calls[0].file.fileName, used + "1.bmp");
        QCOMPARE(f.dialogs.calls[0].file.initDir, f.pictures());
    }

    // Stored keys: zCs for the mode (entries 0 to 1), zCp for the window place (4 to 7), zCu for
    // the starting kind (15 to 17), zCh for "warn for change" and zCoo for sounds. kind is the
    // option button index: 0 Bottom, 1 Top, 2 End. effects lists the entries whose effect startUp
    // hands back, in order.
    void startUpIndexRules_data()
    {
        QTest::addColumn<QStringList>("stored"); // key=value
        QTest::addColumn<int>("mode");           // ticked of 0-1
        QTest::addColumn<int>("position");       // ticked of 4-7
        QTest::addColumn<int>("startKind");      // ticked of 15-17
        QTest::addColumn<int>("kind");           // optBT index selected
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<QList<int>>("effects"); // menu indexes with an effect
        QTest::newRow("defaults") << QStringList{} << 0 << 4 << 16 << 1 << false << true
                                  << QList<int>{4};
        QTest::newRow("all stored")
            << QStringList{"zCs=1", "zCp=7", "zCu=17", "zCh=True", "zCoo=False"} << 1 << 7 << 17
            << 2 << true << false << QList<int>{7};
        QTest::newRow("bottom") << QStringList{"zCu=15"} << 0 << 4 << 15 << 0 << false << true
                                << QList<int>{4};
        QTest::newRow("kind not a number")
            << QStringList{"zCu=top"} << 0 << 4 << 16 << 1 << false << true << QList<int>{4};
        // Another entry's index runs that entry; the kind falls back to Top.
        QTest::newRow("kind index of a position")
            << QStringList{"zCu=6"} << 0 << 6 << 16 << 1 << false << true << QList<int>{4, 6};
        QTest::newRow("kind index of the heading")
            << QStringList{"zCu=14"} << 0 << 4 << 16 << 1 << false << true << QList<int>{4};
        QTest::newRow("kind out of range")
            << QStringList{"zCu=99"} << 0 << 4 << 16 << 1 << false << true << QList<int>{4};
        QTest::newRow("mode of a separator")
            << QStringList{"zCs=3"} << 0 << 4 << 16 << 1 << false << true << QList<int>{4};
        // A negative place runs no entry: place 4 stays ticked yet no effect comes back.
        QTest::newRow("position negative")
            << QStringList{"zCp=-1"} << 0 << 4 << 16 << 1 << false << true << QList<int>{};
        // zCs=12 is an entry index too: the names dialog's effect comes back first, ahead of the
        // place effect 4.
        QTest::newRow("mode opens the names dialog")
            << QStringList{"zCs=12"} << 0 << 4 << 16 << 1 << false << true << QList<int>{12, 4};
        // Any value other than True reads as sounds off.
        QTest::newRow("sounds not true")
            << QStringList{"zCoo=maybe"} << 0 << 4 << 16 << 1 << false << false << QList<int>{4};
    }
    void startUpIndexRules()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, mode);
        QFETCH(int, position);
        QFETCH(int, startKind);
        QFETCH(int, kind);
        QFETCH(bool, warn);
        QFETCH(bool, sounds);
        QFETCH(QList<int>, effects);
        Fixture f;
        // Each string is split at its first '=' into the key and the value, written before startUp
        // reads them.
        for (const QString &s : stored)
            f.set(s.section('=', 0, 0).toLatin1().constData(), s.section('=', 1));
        const GrabframeCore::StartUp s = f.core.startUp();
        QCOMPARE(f.core.ticked(0, 1), mode);
        QCOMPARE(f.core.ticked(4, 7), position);
        QCOMPARE(f.core.ticked(15, 17), startKind);
        QCOMPARE(CaptureKinds::optionIndex(s.kind), kind);
        QCOMPARE(f.core.warnForChange(), warn);
        QCOMPARE(f.core.soundsTicked(), sounds);
        QList<int> got;
        for (const auto &e : s.effects)
            got << e.first;
        QCOMPARE(got, effects);
        // startUp creates the Pictures folder when it is missing.
        QVERIFY(QFileInfo(f.pictures()).isDir());
    }

    // Only 1 to 10 are kept; an absent, out-of-range or non-numeric value reads as icon 1.
    void iconNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("icon");
        QTest::newRow("absent") << QString() << 1;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("12") << "12" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("text") << "seven" << 1;
    }
    void iconNumber()
    {
        QFETCH(QString, stored);
        QFETCH(int, icon);
        Fixture f;
        if (!stored.isNull())
            f.set("zCI", stored);
        QCOMPARE(f.core.iconNumber(), icon);
        // Choosing an icon writes its number to zCI straight away.
        f.core.chooseIcon(3);
        QCOMPARE(f.get("zCI"), QString("3"));
    }

    // For a 1280 x 1024 screen and a 286 x 410 window: entry 4 is the top right corner less one
    // pixel, (993, 1); entry 5 is centred across the top, 497; entry 6 is the top left; entry 7 is
    // centred both ways, ((1280 - 286) / 2, (1024 - 410) / 2) = (497, 307).
    void windowPlaces()
    {
        const QSize screen(1280, 1024), window(286, 410);
        QCOMPARE(GrabMenu::windowPlace(4, screen, window), QPoint(1280 - 286 - 1, 1));
        QCOMPARE(GrabMenu::windowPlace(5, screen, window), QPoint((1280 - 286) / 2, 0));
        QCOMPARE(GrabMenu::windowPlace(6, screen, window), QPoint(0, 0));
        QCOMPARE(GrabMenu::windowPlace(7, screen, window), QPoint(497, 307));
    }

    void menuEntries()
    {
        Fixture f;
        f.core.startUp();
        using GrabMenu::Effect;
        // Entry 1 ticks the shrink mode and needs no work from the window, so it returns None.
        QCOMPARE(f.core.mnuFiles_Click(1), Effect::None);
        QCOMPARE(f.core.ticked(0, 1), 1);
        QVERIFY(f.core.shrinkMode());
        QCOMPARE(f.core.mnuFiles_Click(2), Effect::FullHeight);
        // Ticking place 5 clears the check on 4, as the places are one choice.
        QCOMPARE(f.core.mnuFiles_Click(5), Effect::PlaceWindow);
        QCOMPARE(f.core.ticked(4, 7), 5);
        QVERIFY(!f.core.checked(4));
        QCOMPARE(f.core.mnuFiles_Click(12), Effect::ShowSavingNames);
        QCOMPARE(f.core.mnuFiles_Click(17), Effect::None);
        QCOMPARE(f.core.ticked(15, 17), 17);
        // Separators, the heading, 18 and -1 return None and leave the ticks alone, so the shrink
        // mode from entry 1 is still ticked.
        for (int i : {3, 8, 11, 13, 14, 18, -1})
            QCOMPARE(f.core.mnuFiles_Click(i), Effect::None);
        QCOMPARE(f.core.ticked(0, 1), 1);
        // "Warn for change" switched off forgets the unsaved capture, for good.
        f.core.mnuFiles_Click(9);
        f.core.pictureCaptured(picture({270, 270}, 0));
        f.core.mnuFiles_Click(9);
        QVERIFY(!f.core.PictureUnsaved);
        f.core.mnuFiles_Click(9);
        QVERIFY(!f.core.PictureUnsaved);
    }

    // The option click with an unsaved capture: Yes and No only; the kind changes unless
    // the save on Yes failed, which keeps the capture, unsaved, for the close to ask about.
    void optionClickAsks_data()
    {
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("answer"); // -1 none asked, 0 No, 1 Yes (save cancelled)
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("warning off") << false << -1 << 0 << false;
        QTest::newRow("No") << true << 0 << 0 << false;
        QTest::newRow("Yes") << true << 1 << 1 << false;
        QTest::newRow("Yes, save fails") << true << 1 << 1 << true;
    }
    void optionClickAsks()
    {
        QFETCH(bool, warn);
        QFETCH(int, answer);
        QFETCH(int, saveDialogs);
        QFETCH(bool, saveFails);
        Fixture f;
        f.set("zCh", warn ? "True" : "False");
        f.captureTop();
        // The prompter answers from this queue, so a row that should not be asked leaves it empty.
        if (answer >= 0)
            f.prompter.answers.push_back(answer ? Prompter::Answer::Yes : Prompter::Answer::No);
        // The Save As dialog returns a path inside a folder that does not exist, so the write
        // fails.
        if (saveFails)
            f.dialogs.files << f.pictures() + "/missing/Top1.bmp";
        // The click returns whether the kind changed: it stays put only when the save on Yes
        // failed.
        QCOMPARE(f.core.optBT_Click(CaptureKind::End), !saveFails);
        // A failed save adds a second message telling of the failure.
        QCOMPARE(f.prompter.asked.size(), answer < 0 ? 0 : saveFails ? 2 : 1);
        if (answer >= 0) {
            const Prompter::Message &m = f.prompter.asked[0];
            QCOMPARE(m.text, QString("The picture has not been saved.\n\nSave to file now?"));
            QCOMPARE(m.title, QString("Save?"));
            QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
            QCOMPARE(m.icon, Prompter::Icon::Information);
            QCOMPARE(m.defaultButton, 1);
            QCOMPARE(f.core.PictureUnsaved, saveFails);
        }
        QCOMPARE(f.dialogs.calls.size(), saveDialogs);
        if (saveFails) {
            QVERIFY(f.prompter.asked[1].text.startsWith("The picture could not be saved as\n"));
            // The old Top capture is kept pixel for pixel.
            QCOMPARE(f.core.kind(), std::optional(CaptureKind::Top));
            QCOMPARE(f.core.boxImage().size(), QSize(270, 270));
            QCOMPARE(f.core.boxImage().pixel(0, 0), qRgb(0xff, 0x33, 0x66));
            // The close still asks about it.
            f.prompter.answers.push_back(Prompter::Answer::Cancel);
            QVERIFY(!f.core.QueryUnload());
            QCOMPARE(f.prompter.asked.size(), 3);
            QCOMPARE(f.prompter.asked[2].buttons, Prompter::Buttons::YesNoCancel);
            return;
        }
        // After the change the box holds an empty white picture of the End box's size less its
        // border, 263 x 22.
        QCOMPARE(f.core.kind(), std::optional(CaptureKind::End));
        QCOMPARE(f.core.boxImage().size(), QSize(263, 22));
        QCOMPARE(f.core.boxImage().pixel(0, 0), qRgb(255, 255, 255));
    }

    void saveAsWritesTheWholeCapture()
    {
        Fixture f;
        f.core.startUp();
        // End3.bmp already exists, so the proposal is End4.bmp.
        touch(f.pictures() + "/End3.bmp");
        f.core.SetCaptureKind(CaptureKind::End);
        f.core.pictureCaptured(picture({270, 22}, 0x123456));
        const QString path = f.pictures() + "/End4.bmp";
        f.dialogs.files << path;
        QCOMPARE(f.core.SavePictureAs(), GrabframeCore::SaveResult::Saved);
        const CommonDialogs::FileRequest &r = f.dialogs.calls[0].file;
        QCOMPARE(r.flags, 34830);
        QCOMPARE(r.initDir, f.pictures());
        QCOMPARE(r.fileName, QString("End4.bmp"));
        // The filter is in the description|pattern| form, and files without an extension get bmp.
        QCOMPARE(r.filter, QString("Bitmap Files (*.bmp)|*.bmp|"));
        QCOMPARE(r.defaultSuffix, QString("bmp"));
        QVERIFY(!f.core.PictureUnsaved);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A BMP file starts with the bytes BM.
        QCOMPARE(file.peek(2), QByteArray("BM"));
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(270, 22)); // nothing cut to the box's width
        QCOMPARE(saved.pixel(269, 21), qRgb(0x12, 0x34, 0x56));
        // The next proposal counts on.
        f.core.pictureCaptured(picture({270, 22}, 0));
        // End4.bmp now exists, so the count runs on to End5.
        f.core.SavePictureAs();
        QCOMPARE(f.dialogs.calls[1].file.fileName, QString("End5.bmp"));
    }

    // A failed write is told, keeps the capture unsaved and the old file as it was.
    void saveFailureKeepsTheCaptureUnsaved_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("open") << "open";
        QTest::newRow("write") << "write";
        QTest::newRow("commit") << "commit";
    }
    void saveFailureKeepsTheCaptureUnsaved()
    {
        QFETCH(QString, step);
        Fixture f;
        f.captureTop();
        const QString path = f.pictures() + "/Top1.bmp";
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old picture");
        }
        // The hook is asked before each step by name and returns false for the one under test,
        // making that step fail; it is removed right after the save so no other test sees it.
        FileLayer::setFaultHook([step](const char *s, const QString &) { return step != s; });
        f.dialogs.files << path;
        const GrabframeCore::SaveResult r = f.core.SavePictureAs();
        FileLayer::setFaultHook({});
        QCOMPARE(r, GrabframeCore::SaveResult::Failed);
        QVERIFY(f.core.PictureUnsaved);
        QCOMPARE(f.prompter.asked.size(), 1);
        QVERIFY(f.prompter.asked[0].text.startsWith("The picture could not be saved as\n"));
        QCOMPARE(f.prompter.asked[0].icon, Prompter::Icon::Exclamation);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old file's bytes are unchanged and no other file was left behind in Pictures.
        QCOMPARE(old.readAll(), QByteArray("old picture"));
        QCOMPARE(QDir(f.pictures()).entryList(QDir::Files), QStringList{"Top1.bmp"});
    }

    void saveIntoAFolderFails()
    {
        Fixture f;
        f.captureTop();
        // A folder already standing at the chosen path makes the save fail.
        QVERIFY(QDir().mkpath(f.pictures() + "/Top1.bmp"));
        f.dialogs.files << f.pictures() + "/Top1.bmp";
        QCOMPARE(f.core.SavePictureAs(), GrabframeCore::SaveResult::Failed);
        QVERIFY(f.core.PictureUnsaved);
    }

    void cancelledSaveClearsUnsaved()
    {
        Fixture f;
        f.set("zCh", "True");
        f.captureTop();
        // No file is queued, so the dialog is cancelled; cancelling clears the unsaved state.
        QCOMPARE(f.core.SavePictureAs(), GrabframeCore::SaveResult::Cancelled);
        QVERIFY(!f.core.PictureUnsaved);
        // So the close does not ask.
        QVERIFY(f.core.QueryUnload());
        QVERIFY(f.prompter.asked.isEmpty());
    }

    // The close: the question (Yes, No, Cancel), the settings, the closing sound.
    void closeFlows_data()
    {
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("answer"); // Yes / No / Cancel / "" (not asked)
        QTest::addColumn<QString>("saveTo"); // "ok", "cancel", "fail"
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("unsavedAfter");
        QTest::newRow("warning off") << false << ""
                                     << "" << true << true;
        QTest::newRow("No") << true << "No"
                            << "" << true << false;
        QTest::newRow("Cancel") << true << "Cancel"
                                << "" << false << true;
        QTest::newRow("Yes saved") << true << "Yes"
                                   << "ok" << true << false;
        QTest::newRow("Yes cancelled") << true << "Yes"
                                       << "cancel" << true << false;
        QTest::newRow("Yes failed") << true << "Yes"
                                    << "fail" << false << true;
    }
    void closeFlows()
    {
        QFETCH(bool, warn);
        QFETCH(QString, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, closes);
        QFETCH(bool, unsavedAfter);
        Fixture f;
        f.set("zCh", warn ? "True" : "False");
        f.captureTop();
        // Ticks mode 1, place 6, starting kind 15 and turns sounds off; a close that goes through
        // writes these to zCs, zCp, zCu and zCoo.
        f.core.mnuFiles_Click(1);
        f.core.mnuFiles_Click(6);
        f.core.mnuFiles_Click(15);
        f.core.mnuFiles_Click(10); // sounds off
        if (answer == "Yes")
            f.prompter.answers.push_back(Prompter::Answer::Yes);
        else if (answer == "No")
            f.prompter.answers.push_back(Prompter::Answer::No);
        else if (answer == "Cancel")
            f.prompter.answers.push_back(Prompter::Answer::Cancel);
        if (saveTo == "ok")
            f.dialogs.files << f.pictures() + "/Top1.bmp";
        else if (saveTo == "fail")
            f.dialogs.files << f.pictures() + "/missing/Top1.bmp";
        QCOMPARE(f.core.QueryUnload(), closes);
        QCOMPARE(f.core.PictureUnsaved, unsavedAfter);
        if (!answer.isEmpty()) {
            QCOMPARE(f.prompter.asked[0].buttons, Prompter::Buttons::YesNoCancel);
            QCOMPARE(f.prompter.asked[0].defaultButton, 1);
        } else {
            QVERIFY(f.prompter.asked.isEmpty());
        }
        // Only a successful save leaves Top1.bmp behind.
        QCOMPARE(QFile::exists(f.pictures() + "/Top1.bmp"), saveTo == "ok");
        if (closes) {
            QCOMPARE(f.get("zCs"), QString("1"));
            QCOMPARE(f.get("zCp"), QString("6"));
            QCOMPARE(f.get("zCu"), QString("15"));
            QCOMPARE(f.get("zCh"), warn ? QString("True") : QString("False"));
            QCOMPARE(f.get("zCoo"), QString("False"));
            // The closing sound follows the key just written: off.
            QVERIFY(!f.player.names().contains("closesec.wav"));
        } else {
            // A refused close writes none of the menu keys.
            for (const char *key : {"zCs", "zCp", "zCu", "zCoo"})
                QCOMPARE(f.get(key), QString("<absent>"));
        }
    }

    // With default settings the close plays closesec.wav and waits for it to end.
    void closingSoundWaits()
    {
        Fixture f;
        f.core.startUp();
        QVERIFY(f.core.QueryUnload());
        QCOMPARE(f.player.names(), QStringList{"closesec.wav"});
        QVERIFY(f.player.played[0].wait);
    }

    void releaseSoundFollowsTheCheckMark()
    {
        Fixture f;
        f.core.startUp();
        // Sounds start ticked, so this release plays undo.wav; once entry 10 unticks them, the
        // second release and the restore play nothing.
        f.core.boxReleased();
        f.core.mnuFiles_Click(10);
        f.core.boxReleased();
        f.core.windowNormalAfterResize();
        // Minimise follows the stored key, still on.
        f.core.windowMinimised();
        QCOMPARE(f.player.names(), (QStringList{"undo.wav", "minwin.wav"}));
    }

    // Copy hands the whole 270 x 270 capture to the clipboard callback and does not count as
    // saving, so the capture stays unsaved.
    void copyPutsThePictureOnTheClipboard()
    {
        Fixture f;
        f.captureTop();
        f.core.CopyPicture();
        QCOMPARE(f.clipboard.size(), 1);
        QCOMPARE(f.clipboard[0].size(), QSize(270, 270));
        QVERIFY(f.core.PictureUnsaved);
    }

    // After startUp, a null picture leaves the box empty yet still marks the capture unsaved.
    void noKindCaptureEmptiesTheBox()
    {
        Fixture f;
        f.core.startUp();
        f.core.pictureCaptured(QImage());
        QVERIFY(f.core.picture().isNull());
        QVERIFY(f.core.PictureUnsaved);
    }

    void savingNamesAndHelp()
    {
        Fixture f;
        // The three names go to Bottom, Top and End in that order, stored under zCnB and its
        // siblings.
        f.core.saveSavingNames({"Back", "Front side", "Spine"});
        QCOMPARE(f.get("zCnB"), QString("Back"));
        QCOMPARE(f.core.savingName(CaptureKind::Top), QString("Front side"));
        // Without dfHlpF the help file sits in the install folder; with it, the stored path keeps
        // its folder, backslashes included, and the file name becomes TLHcth.chm.
        QCOMPARE(f.core.helpFile(), f.dir.path() + "/TLHcth.chm");
        f.set("dfHlpF", "C:\\Help\\TLHelp.chm");
        QCOMPARE(f.core.helpFile(), QString("C:\\Help\\TLHcth.chm"));
    }

    void strings()
    {
        // Text 105 keeps its leading blank, and 113 lies beyond the table, so it comes back empty.
        QCOMPARE(GrabframeStrings::text(105), QString(" End"));
        QVERIFY(GrabframeStrings::text(112).endsWith(
            "your name         \"   *  <  >  /  \\  :  ?    |"));
        QVERIFY(GrabframeStrings::text(113).isEmpty());
    }
};

// The tests need no windows, so they run under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_GrabframeCore)
#include "tst_grabframecore.moc"
