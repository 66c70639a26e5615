// The editor window's themes, background tiles and image effects, driven through the real
// window offscreen: the theme at start and from the "Settings" menu, the tile grid, the
// "Effects" menu and panel, "Save Tile" and the tile viewer.

#include "BackgroundTiles.h"
#include "CardPreview.h"
#include "SuiteFakes.h"
#include "ThemeSettings.h"
#include "TileWidgets.h"
#include "frmITV.h"
#include "frmTrackcard.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {
QImage plain(QRgb color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

struct Desk
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    RecordingHelpViewer help;
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};

    Desk()
    {
        QFile f(dir.filePath("Trayline.exe"));
        f.open(QIODevice::WriteOnly);
    }
    QString pictures(const QString &name = {}) const
    {
        return dir.filePath(QStringLiteral("Pictures/") + name);
    }
    void theme(const QString &key, const QString &value)
    {
        settings.SaveSuiteSetting("CColors", key, value);
    }
};

// A started window on a desk; several may be started one after the other on one desk.
struct Window
{
    explicit Window(Desk &d)
        : desk(d),
          w({InstallFolder(d.dir.path()), d.settings, d.prompter, d.dialogs, d.sounds, d.help})
    {
        started = w.startUp(false);
    }
    Desk &desk;
    frmTrackcard w;
    bool started = false;
};

// A family of the font list other than the one selected.
QString anotherFamily(frmTrackcard &w)
{
    for (int i = 0; i < w.List2->count(); ++i)
        if (w.List2->item(i)->text() != w.document().fields().fontName)
            return w.List2->item(i)->text();
    return {};
}
} // namespace

class tst_ThemesTiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noThemeSaved()
    {
        Desk desk;
        Window win(desk);
        QVERIFY(win.started);
        frmTrackcard &w = win.w;
        const TableListDocument &d = w.document().fields();
        QCOMPARE(d.fontName, QString("Arial"));
        QCOMPARE(d.fontSize, 8);
        QCOMPARE(w.checkedFontSize(), 8);
        QVERIFY(!d.bold && !d.italic && !d.underline);
        QCOMPARE(d.fontColor, 0);
        QCOMPARE(d.backgroundColor, 16777215);
        QCOMPARE(w.HScroll1->value(), 100);
        QCOMPARE(w.VScroll2->value(), 0);
        QVERIFY(w.mnuShowMarker->isChecked() && w.mnuShowSplit->isChecked());
        QVERIFY(!w.WLChkBI5->isChecked());
        QVERIFY(!w.picTDBlit->isVisibleTo(&w));
        QCOMPARE(w.tiles().number(), 101);
        QCOMPARE(w.tilePicture(), rgb32(Tiles::builtIn(101)));
        QCOMPARE(w.Text1->text(), QString("Arial"));
        QVERIFY(!w.PRJ_CHANGE());
        QVERIFY(!w.document().isLoading());
    }

    void storedThemeAtStart()
    {
        Desk desk;
        desk.theme("ISL2", "True");
        desk.theme("ISL4", "1");
        desk.theme("ISL5", "14");
        desk.theme("ISL6", "255");
        desk.theme("ISL7", "65280");
        desk.theme("ISL8", "False");
        desk.theme("ISL9", "False");
        desk.theme("ISL10", "50"); // out of range: 100
        desk.theme("ISL11", "300");
        desk.theme("ISL12", "1");
        desk.theme("ISL13", "137");
        Window win(desk);
        frmTrackcard &w = win.w;
        QVERIFY(w.mnuBold->isChecked() && !w.mnuItalic->isChecked() && w.mnuUnderline->isChecked());
        QVERIFY(w.lblDumDum[0]->font().bold());
        QCOMPARE(w.checkedFontSize(), 14);
        QCOMPARE(w.lblDumDum[4]->text(), QString("14"));
        QCOMPARE(w.document().fields().fontColor, 255);
        QCOMPARE(w.lblDumDum[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w.WLcmdbackColor->property("colorNumber").toInt(), 65280);
        QVERIFY(!w.mnuShowMarker->isChecked() && !w.picScalPre->markerVisible());
        QVERIFY(!w.mnuShowSplit->isChecked() && !w.document().fields().showSplitLine);
        QCOMPARE(w.HScroll1->value(), 100);
        QCOMPARE(w.lblDumDum[8]->text(), QString("300"));
        QVERIFY(w.WLChkBI5->isChecked() && w.picTDBlit->isVisibleTo(&w));
        QCOMPARE(w.tiles().number(), 137);
        QCOMPARE(w.tilePicture(), rgb32(Tiles::builtIn(137)));
        QCOMPARE(w.tiles().source(), TileSource::BuiltIn);
        QVERIFY(!w.PRJ_CHANGE());
        // The preview was drawn on the tile.
        QCOMPARE(w.card().picTList().pixel(3, 3), rgb32(Tiles::builtIn(137)).pixel(3, 3));
    }

    void defaultThemeRoundTrips()
    {
        Desk desk;
        QString family;
        {
            Window first(desk);
            frmTrackcard &w = first.w;
            family = anotherFamily(w);
            w.List2->setCurrentItem(w.List2->findItems(family, Qt::MatchExactly).first());
            w.mnuSize[11]->trigger();
            w.mnuItalic->trigger();
            desk.dialogs.colors = {0x123456, 0xEEDDCC};
            w.WLColor->click();
            w.WLcmdbackColor->click();
            w.HScroll1->setValue(1000);
            w.VScroll2->setValue(150);
            w.mnuShowMarker->trigger();
            w.WLChkBI5->click();
            QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
            QTest::mouseClick(w.tileGrid, Qt::LeftButton, {}, QPoint(60, 220)); // tile 147
            w.setPRJ_CHANGE(false);
            w.mnuSetTheme->trigger();
            QVERIFY(!w.PRJ_CHANGE()); // saving the theme is not an edit
        }
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL1"), family);
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL3"), QString("True"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL5"), QString("11"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL8"), QString("False"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL13"), QString("147"));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL14"), QString("0"));

        Window second(desk);
        frmTrackcard &w = second.w;
        const TableListDocument &d = w.document().fields();
        QCOMPARE(d.fontName, family);
        QCOMPARE(w.List2->currentItem()->text(), family);
        QCOMPARE(d.fontSize, 11);
        QVERIFY(d.italic && !d.bold);
        QCOMPARE(d.fontColor, 0x123456);
        QCOMPARE(d.backgroundColor, 0xEEDDCC);
        QCOMPARE(d.leftOffset, 1000);
        QCOMPARE(d.verticalSpacing, 150);
        QVERIFY(!w.mnuShowMarker->isChecked());
        QVERIFY(w.WLChkBI5->isChecked());
        QCOMPARE(w.tiles().number(), 147);
        QCOMPARE(w.tilePicture(), rgb32(Tiles::builtIn(147)));
        QVERIFY(!w.PRJ_CHANGE());
    }

    void applyThemeFromTheMenu()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        // Marks the document changed even when nothing differs.
        const int redraws = w.previewRedraws();
        w.mnuApplyTheme->trigger();
        QVERIFY(w.PRJ_CHANGE());
        QVERIFY(w.previewRedraws() > redraws);

        // A font chosen in the list meanwhile stays: the search box holds the theme's name
        // already, so nothing is selected anew.
        const QString other = anotherFamily(w);
        w.List2->setCurrentItem(w.List2->findItems(other, Qt::MatchExactly).first());
        QCOMPARE(w.Text1->text(), QString("Arial"));
        w.mnuBold->trigger();
        w.mnuApplyTheme->trigger();
        QCOMPARE(w.document().fields().fontName, other);
        QVERIFY(!w.document().fields().bold); // the rest of the theme is applied

        // A theme font that is not installed leaves the font as it was.
        desk.theme("ISL1", "No Such Font Family");
        w.mnuApplyTheme->trigger();
        QCOMPARE(w.Text1->text(), QString("No Such Font Family"));
        QCOMPARE(w.document().fields().fontName, other);
        QCOMPARE(w.List2->currentItem()->text(), other);
    }

    void missingDefaultTileFile()
    {
        Desk desk;
        desk.theme("ISL12", "1");
        desk.theme("ISL13", "160");
        desk.theme("ISL14", "1");
        {
            QDir().mkpath(desk.pictures());
            QVERIFY(Tiles::writeTileFile(desk.pictures("DILT.itl"), plain(qRgb(0, 90, 0))).ok);
            Window win(desk);
            QCOMPARE(win.w.tilePicture().pixel(0, 0), qRgb(0, 90, 0));
            QCOMPARE(win.w.tiles().source(), TileSource::DefaultFile);
        }
        QVERIFY(QFile::remove(desk.pictures("DILT.itl")));
        Window win(desk);
        QCOMPARE(win.w.tilePicture(), rgb32(Tiles::builtIn(160)));
        QCOMPARE(win.w.tiles().source(), TileSource::BuiltIn);
        win.w.mnuSetTheme->trigger();
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL14"), QString("0"));
    }

    void tileGrid()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        w.WLText1->setPlainText("One");
        w.WLcmdAdd->click();
        w.setPRJ_CHANGE(false);
        w.WLChkBI5->click();
        w.setTilePicture(plain(qRgb(1, 2, 3)));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
        QVERIFY(w.tileGridOpen() && w.picTilePics->isVisible());
        QCOMPARE(w.tileGrid->picture(), Tiles::gridPicture());
        QCOMPARE(w.tilePicture(), rgb32(Tiles::builtIn(181))); // the last tile painted
        // While the grid is open the document buttons and "Add" do nothing.
        w.WLcmdPrint[3]->click(); // New
        w.WLcmdAdd->click();
        QCOMPARE(w.List1->count(), 1);
        // A second click on the tile box keeps the saved tile.
        QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
        // The right button puts the saved tile back; the grid stays open.
        QTest::mouseClick(w.tileGrid, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(1, 2, 3));
        QVERIFY(w.tileGridOpen());
        // Escape closes it without a choice.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.tileGridOpen() && !w.picTilePics->isVisible());
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(1, 2, 3));

        // A left click chooses: row 2, column 1 is tile 110.
        w.tiles().setSource(TileSource::DefaultFile);
        QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
        const int redraws = w.previewRedraws();
        QTest::mouseClick(w.tileGrid, Qt::LeftButton, {}, QPoint(5, 41));
        QVERIFY(!w.tileGridOpen());
        QVERIFY(w.tileGrid->picture().isNull());
        QCOMPARE(w.tiles().number(), 110);
        QCOMPARE(w.tiles().source(), TileSource::BuiltIn);
        QCOMPARE(w.tilePicture(), rgb32(Tiles::builtIn(110)));
        QVERIFY(w.previewRedraws() > redraws);
        QCOMPARE(w.card().picTList().pixel(45, 7), rgb32(Tiles::builtIn(110)).pixel(5, 7));
        QVERIFY(!w.PRJ_CHANGE()); // choosing a tile is not an edit
        w.WLcmdPrint[3]->click(); // New works again
        QCOMPARE(w.List1->count(), 0);
    }

    void effectsFromTheMenu()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        w.setTilePicture(plain(qRgb(250, 100, 200)));
        QVERIFY(!w.WLChkBI5->isChecked());
        const int redraws = w.previewRedraws();
        w.mnuEffect[1]->trigger(); // Lighten, with "Add background" unchecked
        QVERIFY(w.WLChkBI5->isChecked() && w.picTDBlit->isVisibleTo(&w));
        QCOMPARE(w.tilePicture().pixel(9, 9), qRgb(255, 110, 210));
        QVERIFY(w.PRJ_CHANGE());
        QVERIFY(w.previewRedraws() >= redraws + 2); // for "Add background" and after the effect
        QCOMPARE(w.card().picTList().pixel(9, 9), qRgb(255, 110, 210));
        QCOMPARE(w.pbProg->scale(), 0); // the progress is cleared

        w.mnuEffect[4]->trigger(); // Invert
        QCOMPARE(w.tilePicture().pixel(9, 9), qRgb(0, 145, 45));
        QVERIFY(!QFileInfo::exists(desk.dir.filePath("IVT.tmp")));
        w.mnuEffect[7]->trigger(); // GrayScale: 145 + 0
        QCOMPARE(w.tilePicture().pixel(9, 9), qRgb(145, 145, 145));

        // The right button on the tile box hands the tile to Image1 and opens "Effects".
        QVERIFY(w.tiles().beforeEffects() != w.tilePicture());
        QTest::mouseClick(w.picTDBlit, Qt::RightButton);
        QCOMPARE(w.tiles().beforeEffects(), w.tilePicture());
        QVERIFY(w.mnuEffects->isVisible());
        w.mnuEffects->hide();
    }

    void effectsPanel()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.WLChkBI5->click();
        w.setTilePicture(plain(qRgb(100, 50, 20)));
        w.openMenu(0); // " Effects ": Image1 receives the tile
        w.mnuEffects->hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.tiles().beforeEffects().pixel(0, 0), qRgb(100, 50, 20));
        w.mnuMoreEffects->trigger();
        QVERIFY(w.effectsPanelOpen() && w.picBoxE->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.WLcmdEffects[2]);
        QCOMPARE(w.WLcmdEffects[3]->toolTip(), QString("Lighten"));
        QCOMPARE(w.WLcmdEffects[10]->toolTip(), QString("Blur"));

        // A colour slider at 100 doubles its channel; the preview is not redrawn and the
        // document not marked.
        w.setPRJ_CHANGE(false);
        const int redraws = w.previewRedraws();
        w.sldRGB[0]->setValue(100);
        QCOMPARE(w.lblDat[0]->text(), QString("100"));
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(200, 50, 20));
        // Without "Revert" the next slider works on that result, with all three values.
        w.sldRGB[1]->setValue(100);
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(255, 100, 20));
        // With "Revert" each change starts from the tile before effects.
        w.WLRBP->setChecked(true);
        w.sldRGB[0]->setValue(0);
        w.sldRGB[1]->setValue(0);
        w.sldBN->setValue(50);
        w.sldBN->setValue(60);
        QCOMPARE(w.lblDat[3]->text(), QString("60"));
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(160, 110, 80));
        QCOMPARE(w.previewRedraws(), redraws);
        QVERIFY(!w.PRJ_CHANGE());

        // An effect button: the preview waits for "Apply"; the focus goes to "Apply".
        w.WLcmdEffects[5]->click();                                // Dk
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(155, 107, 78)); // 155.2, 106.7, 77.6
        QCOMPARE(w.previewRedraws(), redraws);
        QVERIFY(w.PRJ_CHANGE());
        QCOMPARE(QApplication::focusWidget(), w.WLcmdEffects[2]);

        // "Revert" puts Image1 back; "Apply" stores DILT.itl and redraws.
        w.WLcmdEffects[1]->click();
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(100, 50, 20));
        w.WLcmdEffects[3]->click(); // Ln
        w.WLcmdEffects[2]->click();
        QVERIFY(w.previewRedraws() > redraws);
        QCOMPARE(w.card().picTList().pixel(0, 0), qRgb(110, 60, 30));
        QCOMPARE(Tiles::readTileFile(desk.pictures("DILT.itl")).pixel(0, 0), qRgb(110, 60, 30));
        QCOMPARE(w.tiles().source(), TileSource::DefaultFile);
        QCOMPARE(w.tiles().beforeEffects().pixel(0, 0), qRgb(100, 50, 20)); // Apply keeps Image1

        // A built-in tile chosen while the panel is open goes into Image1 too.
        QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
        QVERIFY(w.tileGridOpen());
        QTest::mouseClick(w.tileGrid, Qt::LeftButton, {},
                          QPoint(1, 1)); // (0, 0) would be the middle
        QCOMPARE(w.tiles().beforeEffects(), rgb32(Tiles::builtIn(101)));

        // "Close": the focus goes to the entry box.
        w.WLcmdEffects[0]->click();
        QVERIFY(!w.effectsPanelOpen() && !w.picBoxE->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.WLText1);

        // "Apply" that cannot write DILT.itl says so and leaves the marker.
        QVERIFY(QFile::remove(desk.pictures("DILT.itl")));
        QVERIFY(QDir().mkdir(desk.pictures("DILT.itl")));
        w.WLcmdEffects[2]->click();
        QCOMPARE(desk.prompter.asked.size(), 1);
        QCOMPARE(desk.prompter.asked[0].title, QString("Apply"));
        QCOMPARE(w.tiles().source(), TileSource::BuiltIn);
    }

    void saveTile()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        for (const char *name : {"Tile3.itl", "Tile12.itl", "Sky.itl"})
            QVERIFY(Tiles::writeTileFile(desk.pictures(name), plain(qRgb(9, 9, 9))).ok);
        w.setTilePicture(plain(qRgb(12, 34, 56)));
        desk.dialogs.files = {desk.pictures("Tile13")};
        w.mnuSaveTile->trigger();
        const ScriptedDialogs::Call call = desk.dialogs.calls.last();
        QCOMPARE(call.kind, QString("save"));
        QCOMPARE(call.file.initDir, desk.pictures().chopped(1));
        QCOMPARE(call.file.filter, QString("Insert Tiles (*.itl)|*.itl|"));
        QCOMPARE(call.file.fileName, QString("Tile13"));
        QCOMPARE(call.flags, 34830);
        // Saved under the name as typed, as a 40 x 40 bitmap.
        const QImage saved = Tiles::readTileFile(desk.pictures("Tile13"));
        QCOMPARE(saved.size(), QSize(40, 40));
        QCOMPARE(saved.pixel(39, 39), qRgb(12, 34, 56));
        // Cancelled: nothing saved.
        w.mnuSaveTile->trigger();
        QCOMPARE(desk.dialogs.calls.last().file.fileName, QString("Tile13")); // Tile13 has no .itl
        QCOMPARE(QDir(desk.pictures()).count(), uint(2 + 4));
    }

    void tileViewer()
    {
        Desk desk;
        desk.theme("ISL19", "1");
        Window win(desk);
        frmTrackcard &w = win.w;
        QVERIFY(Tiles::writeTileFile(desk.pictures("A.itl"), plain(qRgb(200, 0, 0))).ok);
        QVERIFY(Tiles::writeTileFile(desk.pictures("B.itl"), plain(qRgb(0, 200, 0))).ok);
        QVERIFY(Tiles::writeTileFile(desk.pictures("mydilt.itl"), plain(qRgb(1, 1, 1))).ok);
        QVERIFY(Tiles::writeTileFile(desk.pictures("DILT.itl"), plain(qRgb(2, 2, 2))).ok);
        QFile broken(desk.pictures("C.itl"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        bool ran = false;
        w.setTileViewerHook([&](frmITV &viewer) {
            ran = true;
            QCOMPARE(viewer.windowTitle(), QString("Tile pics"));
            viewer.show();
            QTRY_COMPARE(viewer.imageCount(), 2); // mydilt.itl, DILT.itl and C.itl left out
            QCOMPARE(viewer.progressShown(), 5);
            QCOMPARE(viewer.imgT[1]->property("path").toString(), desk.pictures("B.itl"));
            QVERIFY(viewer.ckCls->isChecked() && viewer.ckCls->isEnabled());
            // F1 on a control of the viewer asks for its help topic.
            QVERIFY(QTest::qWaitForWindowActive(&viewer));
            viewer.ckCls->setFocus();
            QTest::keyClick(viewer.ckCls, Qt::Key_F1);
            QCOMPARE(desk.help.requests.size(), 1);
            QCOMPARE(desk.help.requests.last().context, 21035);
            // A click takes the tile, stores it as DILT.itl and closes the viewer.
            QTest::mouseClick(viewer.imgT[1], Qt::LeftButton);
            QVERIFY(!viewer.isVisible());
        });
        w.mnuOpenTiles->trigger();
        QVERIFY(ran);
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(0, 200, 0));
        QCOMPARE(w.tiles().beforeEffects().pixel(0, 0), qRgb(0, 200, 0));
        QCOMPARE(w.tiles().source(), TileSource::DefaultFile);
        QCOMPARE(Tiles::readTileFile(desk.pictures("DILT.itl")).pixel(0, 0), qRgb(0, 200, 0));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL19"), QString("1"));

        // With the effects panel open: "Close on selection" is disabled, DILT.itl is not
        // written and the viewer stays open.
        w.mnuMoreEffects->trigger();
        w.setTileViewerHook([&](frmITV &viewer) {
            viewer.show();
            QTRY_COMPARE(viewer.imageCount(), 2);
            QVERIFY(!viewer.ckCls->isEnabled());
            viewer.clickImage(0);
            QVERIFY(viewer.isVisible());
            viewer.close();
        });
        w.mnuOpenTiles->trigger();
        QCOMPARE(w.tilePicture().pixel(0, 0), qRgb(200, 0, 0));
        QCOMPARE(w.tiles().beforeEffects().pixel(0, 0), qRgb(200, 0, 0));
        QCOMPARE(Tiles::readTileFile(desk.pictures("DILT.itl")).pixel(0, 0), qRgb(0, 200, 0));
    }

    void tileViewerPlaceAndSize()
    {
        Desk desk;
        QDir().mkpath(desk.pictures());
        desk.theme("ISL15", "1500");
        desk.theme("ISL16", "750");
        desk.theme("ISL17", "1500"); // 100 x 80 pixels: below the minimum
        desk.theme("ISL18", "1200");
        for (int i = 0; i < 30; ++i)
            QVERIFY(Tiles::writeTileFile(desk.pictures(QStringLiteral("T%1.itl").arg(i)),
                                         plain(qRgb(i, i, i)))
                        .ok);
        TileViewerContext context{InstallFolder(desk.dir.path()), desk.settings, desk.help,
                                  [] { return false; },
                                  [](const QString &) { return TileBench::ViewerChoice::Ignored; }};
        {
            frmITV viewer(context);
            viewer.show();
            QTRY_COMPARE(viewer.imageCount(), 30);
            QCOMPARE(viewer.size(), QSize(186, 127));
            QCOMPARE(viewer.pos(), QPoint(100, 50));
            // Int((186 - bar) / 40) = 4 columns, 8 rows: the bar scrolls.
            QCOMPARE(viewer.imgT[5]->pos(), QPoint(40, 40));
            QCOMPARE(viewer.picBack->height(), 8 * 40);
            QVERIFY(viewer.vScrl->isEnabled());
            QCOMPARE(viewer.vScrl->maximum(), 8 * 40 - viewer.picHold->height());
            viewer.vScrl->setValue(40);
            QCOMPARE(viewer.picBack->y(), -40);
            // The name label shows the file under the pointer.
            QTest::mouseMove(viewer.imgT[6]);                  // the second row, now at the top
            QCOMPARE(viewer.lblN->text(), QString("T14.itl")); // sorted by name: T0, T1, T10 ...
            QTest::mouseMove(viewer.lblN);
            QCOMPARE(viewer.lblN->text(), QString());
            viewer.resize(400, 300);
            QTRY_COMPARE(viewer.width(), 400);
            viewer.close();
        }
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL17"), QString::number(400 * 15));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL18"), QString::number(300 * 15));
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL19"), QString("0"));
    }

    // Stored places and sizes written by hand or left by a larger screen: the viewer opens
    // within the screen, at least at its minimum size, and keeps that when it closes.
    void tileViewerStaysOnTheScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // ISL15 to ISL18
        QTest::newRow("normal") << QStringList{"1500", "750", "3390", "3105"};
        QTest::newRow("zero") << QStringList{"0", "0", "0", "0"};
        QTest::newRow("negative") << QStringList{"-4500", "-3000", "-3390", "-1"};
        QTest::newRow("huge size") << QStringList{"0", "0", "999999999", "999999999"};
        QTest::newRow("off screen") << QStringList{"300000", "0", "3390", "3105"};
        QTest::newRow("far off screen, huge")
            << QStringList{"-999999999", "999999999", "999999999", "999999999"};
    }
    void tileViewerStaysOnTheScreen()
    {
        QFETCH(QStringList, stored);
        Desk desk;
        QDir().mkpath(desk.pictures());
        for (int i = 0; i < 4; ++i)
            desk.theme(QStringLiteral("ISL%1").arg(15 + i), stored[i]);
        TileViewerContext context{InstallFolder(desk.dir.path()), desk.settings, desk.help,
                                  [] { return false; },
                                  [](const QString &) { return TileBench::ViewerChoice::Ignored; }};
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect shown;
        {
            frmITV viewer(context);
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            shown = viewer.geometry();
            const QRect frame = viewer.frameGeometry();
            QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(frame.x())
                                                            .arg(frame.y())
                                                            .arg(frame.width())
                                                            .arg(frame.height())));
            QVERIFY(shown.width() >= 186 && shown.height() >= 127);
            if (QTest::currentDataTag() == QLatin1String("normal")) {
                QCOMPARE(viewer.pos(), QPoint(100, 50));
                QCOMPARE(viewer.size(), QSize(226, 207));
            }
            viewer.close();
        }
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL17").toInt() / 15, shown.width());
        QCOMPARE(desk.settings.GetSuiteSetting("CColors", "ISL18").toInt() / 15, shown.height());
    }

    // A user picks a built-in tile, alters it with every effect, applies it, prints the
    // card on it, saves it as a tile and finds it again in the viewer.
    void pickAlterApplyPrintSaveFind()
    {
        Desk desk;
        Window win(desk);
        frmTrackcard &w = win.w;
        w.WLText1->setPlainText("1. Overture");
        w.WLcmdAdd->click();
        w.WLChkBI5->click();
        QTest::mouseClick(w.picTDBlit, Qt::LeftButton);
        QTest::mouseClick(w.tileGrid, Qt::LeftButton, {}, QPoint(130, 10)); // tile 104
        w.mnuMoreEffects->trigger();
        for (int i = 3; i <= 10; ++i)
            w.WLcmdEffects[i]->click();
        w.WLcmdEffects[2]->click(); // Apply
        const QImage altered = w.tilePicture();
        QVERIFY(altered != rgb32(Tiles::builtIn(104)));
        QCOMPARE(rgb32(Tiles::readTileFile(desk.pictures("DILT.itl"))), altered);

        const QString pdf = desk.dir.filePath("card.pdf");
        w.printer().setOutputFormat(QPrinter::PdfFormat);
        w.printer().setOutputFileName(pdf);
        desk.dialogs.printers = {true};
        w.WLcmdPrint[0]->click();
        QProcess p;
        p.start("pdftoppm", {"-r", "144", "-png", "-singlefile", pdf, pdf + "-page"});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        const QImage page = QImage(pdf + "-page.png").convertToFormat(QImage::Format_RGB32);
        // 144 dpi: the card's box starts at 20 pixels; far below the text the page shows
        // the tile, not white.
        int tiled = 0;
        for (int y = 1200; y < 1300; ++y)
            for (int x = 40; x < 600; ++x)
                tiled += page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(tiled > 50000);

        desk.dialogs.files = {desk.pictures("Tile1.itl")};
        w.mnuSaveTile->trigger();
        w.setTileViewerHook([&](frmITV &viewer) {
            viewer.show();
            QTRY_COMPARE(viewer.imageCount(), 1);
            QCOMPARE(viewer.imgT[0]->property("path").toString(), desk.pictures("Tile1.itl"));
            QCOMPARE(viewer.imgT[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                     altered);
            viewer.close();
        });
        w.mnuOpenTiles->trigger();
    }
};

QTEST_MAIN(tst_ThemesTiles)
#include "tst_themestiles.moc"
