/*
 * Checks the theme kept in the "CColors" section of the suite settings file: its defaults, which
 * stored values are accepted, how a Theme round-trips through readTheme and writeTheme, and the
 * viewer's own settings. ThemeDesk wires a temporary settings file, an EditorDocument, a TileBench
 * and a RecordingThemeWindow into one ThemeCommands. The window logs each call together with the
 * document's loading flag and the commands' applying flag at that moment. From that log the cases
 * check the order in which applyTheme shows fields, sets the tile and searches the font, and that
 * setAsDefaultTheme writes what the window shows without calling it. The font list's sorting and
 * filtering is checked on its own.
 */
#include "BackgroundTiles.h"
#include "EditorDocument.h"
#include "FontList.h"
#include "SuiteSettings.h"
#include "ThemeCommands.h"
#include "ThemeSettings.h"
#include "TileBench.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// The window as the theme commands see it: what it shows, and each call with the
// document's loading flag and the theme flag at that moment.
struct RecordingThemeWindow : ThemeWindow
{
    // Both pointers must be set before the commands call the window, because record dereferences
    // them.
    const EditorDocument *document = nullptr;
    const ThemeCommands *commands = nullptr;
    Theme look;
    QStringList calls;

    // Captures both flags at the moment of each call, so a case can see which steps run while the
    // document is loading and which run after.
    void record(const QString &call)
    {
        calls << QStringLiteral("%1 loading=%2 theme=%3")
                     .arg(call)
                     .arg(document->isLoading())
                     .arg(commands->applying());
    }
    // setAsDefaultTheme reads the look to save from here, so a case sets look directly.
    Theme shownLook() const override { return look; }
    void beforeThemeFields() override { record("beforeThemeFields"); }
    void showLastItemMarker(bool shown) override { record(QStringLiteral("marker %1").arg(shown)); }
    void setAddBackground(bool on) override { record(QStringLiteral("addBackground %1").arg(on)); }
    void tileChanged() override { record("tileChanged"); }
    void searchFont(const QString &faceName) override { record("searchFont " + faceName); }
    void redrawPreview() override { record("redraw"); }
};

// Members are built in declaration order: dir comes first because settings and tiles take its
// path, and commands comes last because it takes references to all the others.
struct ThemeDesk
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    EditorDocument document;
    TileBench tiles{InstallFolder(dir.path())};
    RecordingThemeWindow window;
    ThemeCommands commands{settings, InstallFolder(dir.path()), document, tiles, window};

    // The window's pointers are filled in only after commands exists; record needs both.
    ThemeDesk()
    {
        window.document = &document;
        window.commands = &commands;
    }
    // Stores the raw text, so a case can put values in the file that writeTheme would never
    // produce.
    void store(const char *key, const char *value)
    {
        settings.SaveSuiteSetting("CColors", key, value);
    }
};
} // namespace

class tst_ThemeSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty settings file reads back equal to a default-built Theme, and the listed values are
    // those defaults.
    void noThemeSavedGivesTheDefaults()
    {
        QTemporaryDir dir;
        const SuiteSettings settings(dir.filePath("Trayline.ini"));
        const Theme t = readTheme(settings);
        QCOMPARE(t, Theme{});
        QCOMPARE(t.fontName, QString("Arial"));
        QCOMPARE(t.fontSize, 8);
        QCOMPARE(t.backgroundColor, 16777215);
        QVERIFY(t.showLastItemMarker && t.showSplitLine && !t.addBackground);
        QCOMPARE(t.tileNumber, 101);
        QCOMPARE(t.tileSource, TileSource::BuiltIn);
    }

    // Each row stores a raw value and expects what EditorKeys::read returns for it. ISL5 accepts
    // 24 but not 30 or 25, and takes no fractions. Out-of-range ISL6, ISL7, ISL10, ISL11, ISL12
    // and ISL13 values give each key's default, and blanks around " 45 " are trimmed. For truth
    // values, "2" falls back to ISL2's default False, while "-1", "yes" and empty fall back to the
    // True default of ISL8 and ISL9.
    void storedValuesOutsideWhatIsAccepted_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reads");
        // Numbers in range count, bounds included; anything else gives the default.
        QTest::newRow("ISL5 30") << "ISL5"
                                 << "30"
                                 << "8";
        QTest::newRow("ISL5 24") << "ISL5"
                                 << "24"
                                 << "24";
        QTest::newRow("ISL5 25 (no size checked)") << "ISL5"
                                                   << "25"
                                                   << "8";
        QTest::newRow("ISL5 not a number") << "ISL5"
                                           << "large"
                                           << "8";
        QTest::newRow("ISL5 with a fraction") << "ISL5"
                                              << "9.5"
                                              << "8";
        QTest::newRow("ISL6 -1") << "ISL6"
                                 << "-1"
                                 << "0";
        QTest::newRow("ISL7 16777216") << "ISL7"
                                       << "16777216"
                                       << "16777215";
        QTest::newRow("ISL7 0") << "ISL7"
                                << "0"
                                << "0";
        QTest::newRow("ISL10 50") << "ISL10"
                                  << "50"
                                  << "100";
        QTest::newRow("ISL10 6700") << "ISL10"
                                    << "6700"
                                    << "6700";
        QTest::newRow("ISL11 1001") << "ISL11"
                                    << "1001"
                                    << "0";
        QTest::newRow("ISL11 with blanks") << "ISL11"
                                           << " 45 "
                                           << "45";
        QTest::newRow("ISL12 2") << "ISL12"
                                 << "2"
                                 << "0";
        QTest::newRow("ISL13 200") << "ISL13"
                                   << "200"
                                   << "101";
        QTest::newRow("ISL13 182 (the unused tile)") << "ISL13"
                                                     << "182"
                                                     << "101";
        QTest::newRow("ISL13 181") << "ISL13"
                                   << "181"
                                   << "181";
        // The tile source: 1 is the default tile file, anything else the built-in tile.
        QTest::newRow("ISL14 1") << "ISL14"
                                 << "1"
                                 << "1";
        QTest::newRow("ISL14 7") << "ISL14"
                                 << "7"
                                 << "0";
        QTest::newRow("ISL14 text") << "ISL14"
                                    << "True"
                                    << "0";
        // Truth values: True/False in any case, or a number from 0 to 1.
        QTest::newRow("ISL2 True") << "ISL2"
                                   << "True"
                                   << "True";
        QTest::newRow("ISL2 1") << "ISL2"
                                << "1"
                                << "True";
        QTest::newRow("ISL2 true") << "ISL2"
                                   << "true"
                                   << "True";
        QTest::newRow("ISL2 2") << "ISL2"
                                << "2"
                                << "False";
        QTest::newRow("ISL8 0") << "ISL8"
                                << "0"
                                << "False";
        QTest::newRow("ISL8 -1") << "ISL8"
                                 << "-1"
                                 << "True";
        QTest::newRow("ISL8 yes") << "ISL8"
                                  << "yes"
                                  << "True";
        QTest::newRow("ISL9 empty") << "ISL9"
                                    << ""
                                    << "True";
        // Any text is a font name.
        QTest::newRow("ISL1") << "ISL1"
                              << "Liberation Serif"
                              << "Liberation Serif";
        QTest::newRow("ISL1 empty") << "ISL1"
                                    << ""
                                    << "";
        // The tile viewer.
        QTest::newRow("ISL17 any number") << "ISL17"
                                          << "-40"
                                          << "-40";
        QTest::newRow("ISL18 not a number") << "ISL18"
                                            << "tall"
                                            << "3105";
        QTest::newRow("ISL19 5") << "ISL19"
                                 << "5"
                                 << "0";
    }
    void storedValuesOutsideWhatIsAccepted()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, reads);
        QTemporaryDir dir;
        SuiteSettings settings(dir.filePath("Trayline.ini"));
        settings.SaveSuiteSetting("CColors", key, stored);
        // The name is looked up first in ThemeKeys, then among the viewer keys ISL15 to ISL19,
        // which that list is not relied on to hold. A later match replaces an earlier one, and an
        // unknown name fails the check below.
        const EditorKeys::Key *found = nullptr;
        static constexpr EditorKeys::Key viewer[] = {EditorKeys::ISL15, EditorKeys::ISL16,
                                                     EditorKeys::ISL17, EditorKeys::ISL18,
                                                     EditorKeys::ISL19};
        for (const EditorKeys::Key &k : EditorKeys::ThemeKeys)
            if (key == QLatin1String(k.name))
                found = &k;
        for (const EditorKeys::Key &k : viewer)
            if (key == QLatin1String(k.name))
                found = &k;
        QVERIFY(found);
        QCOMPARE(EditorKeys::read(settings, *found), reads);
    }

    void themeRoundTripsThroughTheStore()
    {
        QTemporaryDir dir;
        SuiteSettings settings(dir.filePath("Trayline.ini"));
        Theme t;
        t.fontName = "Liberation Mono";
        t.bold = true;
        t.underline = true;
        t.fontSize = 14;
        t.fontColor = 0x0000FF;
        t.backgroundColor = 0xCCFFEE;
        t.showLastItemMarker = false;
        t.showSplitLine = false;
        t.leftOffset = 450;
        t.verticalSpacing = 90;
        t.addBackground = true;
        t.tileNumber = 137;
        t.tileSource = TileSource::DefaultFile;
        // Every field set here must survive both writeTheme and readTheme for the two Themes to
        // compare equal.
        QVERIFY(writeTheme(settings, t));
        QCOMPARE(readTheme(settings), t);
        // Stored as the other programs of the suite read them.
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL2"), QString("True"));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL3"), QString("False"));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL6"), QString("255"));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL12"), QString("1"));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL14"), QString("1"));

        // A size of 25 (no size checked) is written as found and reads back as 8.
        t.fontSize = 25;
        // writeTheme does not check the size, so 25 reaches the file; readTheme rejects it and
        // gives the default 8.
        QVERIFY(writeTheme(settings, t));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL5"), QString("25"));
        QCOMPARE(readTheme(settings).fontSize, 8);
    }

    void applyingTheThemeRunsItsStepsInOrder()
    {
        ThemeDesk desk;
        desk.store("ISL1", "Liberation Mono");
        desk.store("ISL2", "True");
        desk.store("ISL5", "14");
        desk.store("ISL6", "255");
        desk.store("ISL8", "False");
        desk.store("ISL10", "450");
        desk.store("ISL12", "1");
        desk.store("ISL13", "137");
        // With ISL12 "1" and ISL13 "137" the bench should end on built-in tile 137 even though the
        // stored source is the default tile file.
        desk.store("ISL14", "1"); // no DILT.itl: the built-in tile 137
        // The document gets an item and a cleared PRJ_CHANGE first, so the case can show that
        // applyTheme keeps the items and does not mark the document changed.
        desk.document.edit([](TableListDocument &d) { d.items = {"One"}; });
        desk.document.setPRJ_CHANGE(false);
        int fieldsShown = 0;
        // The fields are shown exactly once, and only while the document is loading and the theme
        // is applying.
        QObject::connect(&desk.document, &EditorDocument::fieldsChanged, [&] {
            QVERIFY(desk.document.isLoading() && desk.commands.applying());
            ++fieldsShown;
        });

        desk.commands.applyTheme();
        // Fields, marker, background and tile are all set while loading. The font search comes
        // after loading ends but while the theme is still applying. "marker 0" follows the stored
        // ISL8 "False".
        QCOMPARE(desk.window.calls,
                 (QStringList{"beforeThemeFields loading=1 theme=1", "marker 0 loading=1 theme=1",
                              "addBackground 1 loading=1 theme=1", "tileChanged loading=1 theme=1",
                              "searchFont Liberation Mono loading=0 theme=1"}));
        QCOMPARE(fieldsShown, 1);
        // Both flags are cleared once applyTheme returns.
        QVERIFY(!desk.commands.applying() && !desk.document.isLoading());
        QVERIFY(!desk.document.PRJ_CHANGE());
        const TableListDocument &d = desk.document.fields();
        QVERIFY(d.bold && !d.italic);
        QCOMPARE(d.fontSize, 14);
        QCOMPARE(d.fontColor, 255);
        QCOMPARE(d.leftOffset, 450);
        QCOMPARE(d.items, QStringList{"One"}); // the theme leaves the items alone
        QCOMPARE(desk.tiles.number(), 137);
        QCOMPARE(desk.tiles.source(), TileSource::BuiltIn);
        QCOMPARE(desk.tiles.picture().convertToFormat(QImage::Format_RGB32),
                 Tiles::builtIn(137).convertToFormat(QImage::Format_RGB32));

        // "Apply theme" marks the document changed and redraws, even when nothing differs.
        desk.window.calls.clear();
        // Unlike applyTheme, the menu handler ends with a redraw made with both flags off, and it
        // sets PRJ_CHANGE.
        desk.commands.mnuApplyTheme_Click();
        QCOMPARE(desk.window.calls.last(), QString("redraw loading=0 theme=0"));
        QVERIFY(desk.document.PRJ_CHANGE());
    }

    // The font, italic flag, size 25 and spacing 90 are written exactly as the window shows them.
    // The tile number and source come from the bench instead: 121, and DefaultFile written as "1".
    // The window sees no calls, and PRJ_CHANGE stays clear.
    void setAsDefaultThemeWritesWhatTheWindowShows()
    {
        ThemeDesk desk;
        desk.window.look.fontName = "DejaVu Serif";
        desk.window.look.italic = true;
        desk.window.look.fontSize = 25; // no size checked: written as found
        desk.window.look.verticalSpacing = 90;
        desk.window.look.tileNumber = 150; // the tile comes from the bench, not the window
        desk.tiles.setNumber(121);
        desk.tiles.setSource(TileSource::DefaultFile);
        desk.document.setPRJ_CHANGE(false);
        QVERIFY(desk.commands.setAsDefaultTheme());
        QVERIFY(desk.window.calls.isEmpty());
        QVERIFY(!desk.document.PRJ_CHANGE());
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL1"), QString("DejaVu Serif"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL3"), QString("True"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL5"), QString("25"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL11"), QString("90"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL13"), QString("121"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL14"), QString("1"));
    }

    // Entries are ordered without regard to case, with "Arial" placed before "arial". The name
    // holding a NUL character is left out, and "DejaVu Sans" appears only once.
    void fontListSortsIgnoringCase()
    {
        const QString withNul = QStringLiteral("DejaVu Sans") + QChar(0) + QStringLiteral("Book");
        QCOMPARE(FontList::entries({"arial", "Zapf Dingbats", "bitstream Vera", "Arial", withNul,
                                    "DejaVu Sans", "Andale Mono", "cmr10"}),
                 (QStringList{"Andale Mono", "Arial", "arial", "bitstream Vera", "cmr10",
                              "DejaVu Sans", "Zapf Dingbats"}));
    }

    // Defaults with nothing stored: left 0, width 3390, height 3105, closeOnSelection off.
    void viewerSettings()
    {
        QTemporaryDir dir;
        SuiteSettings settings(dir.filePath("Trayline.ini"));
        TileViewerSettings v = readTileViewerSettings(settings);
        QCOMPARE(v.left, 0);
        QCOMPARE(v.width, 3390);
        QCOMPARE(v.height, 3105);
        QVERIFY(!v.closeOnSelection);
        // Set in the order left, top, width, height, closeOnSelection. The flag is stored as "1",
        // not as "True" like the theme's truth values.
        v = {1500, 900, 4000, 3600, true};
        QVERIFY(writeTileViewerSettings(settings, v));
        QCOMPARE(settings.GetSuiteSetting("CColors", "ISL19"), QString("1"));
        const TileViewerSettings back = readTileViewerSettings(settings);
        QCOMPARE(back.top, 900);
        QCOMPARE(back.height, 3600);
        QVERIFY(back.closeOnSelection);
    }
};

QTEST_GUILESS_MAIN(tst_ThemeSettings)
#include "tst_themesettings.moc"
