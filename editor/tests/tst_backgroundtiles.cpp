/*
 * Tests the background tiles: the built-in 40 x 40 palette tiles and how their edges join, that
 * the generator program rebuilds the kept bitmaps byte for byte, and how pixels of the 360 x 360
 * picker grid map to tile numbers. It also covers naming, listing, reading and writing of .itl
 * tile files, how a theme picks its tile, and the TileBench workflow of saved copy, effects and
 * stores. It ends with the export drawing the theme tile and the tile viewer's size, layout and
 * text helpers. Each test that touches disk builds its own temporary folder, usually with a
 * Pictures subfolder. The anonymous helpers give a seam measure, small fixture files and
 * solid-colour pictures.
 */
#include "BackgroundTiles.h"
#include "CardPainter.h"
#include "ExportCommand.h"
#include "InstallFolder.h"
#include "SuiteSettings.h"
#include "TileBench.h"
#include "TileViewerRules.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
// Mean difference of the three channels between column (or row) a and b of image.
double lineDifference(const QImage &image, int a, int b, bool columns)
{
    // Sums the absolute red, green and blue differences over the first 40 pixels of the two lines
    // and divides by 40, so the result runs from 0 to 765. For example, a black line beside a
    // white one gives 765, and two equal lines give 0. The image must be at least 40 pixels along
    // the other axis, and a and b must be valid lines.
    double sum = 0;
    // The count is fixed at 40 because every tile measured here is 40 x 40.
    for (int i = 0; i < 40; ++i) {
        const QRgb p = columns ? image.pixel(a, i) : image.pixel(i, a);
        const QRgb q = columns ? image.pixel(b, i) : image.pixel(i, b);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    }
    return sum / 40;
}

// Writes bytes to path; the default one-byte content gives a non-empty file for listing and read
// tests.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A solid RGB32 picture, 40 x 40 by default, which is the size a tile file is written at.
QImage plain(QRgb color, QSize size = {40, 40})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
} // namespace

// Each slot is one test; a slot ending in _data supplies the rows that QTest feeds to the slot of
// the same name without the suffix.
class tst_BackgroundTiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builtInTiles()
    {
        // Every number from First through Unused must give a 40 x 40 8-bit indexed image with a
        // full 256-entry palette.
        for (int n = Tiles::First; n <= Tiles::Unused; ++n) {
            const QImage tile = Tiles::builtIn(n);
            QVERIFY2(!tile.isNull(), qPrintable(QString::number(n)));
            QCOMPARE(tile.size(), QSize(40, 40));
            QCOMPARE(tile.format(), QImage::Format_Indexed8);
            QCOMPARE(tile.colorCount(), 256);
        }
        // Numbers 100 and 183 give a null image rather than some other tile.
        QVERIFY(Tiles::builtIn(100).isNull());
        QVERIFY(Tiles::builtIn(183).isNull());

        // Tile 101, the default, is a plain light texture.
        const QImage first = Tiles::builtIn(101).convertToFormat(QImage::Format_RGB32);
        // Tracks the lowest grey level over all 1600 pixels; since qGray runs from 0 to 255, a
        // value above 225 means no pixel is darker than a light grey.
        int darkest = 255;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                darkest = std::min(darkest, qGray(first.pixel(x, y)));
        QVERIFY(darkest > 225);
    }

    // Where the tile meets its next copy (column 39 beside column 0, row 39 above row 0)
    // the picture changes hardly more than it does anywhere inside it (a crack of the ice
    // may run along the edge as well as anywhere else).
    void builtInTilesHaveNoSeam()
    {
        // Only tiles up to Last are checked here, so tiles after Last up to Unused have no seam
        // requirement.
        for (int n = Tiles::First; n <= Tiles::Last; ++n) {
            const QImage tile = Tiles::builtIn(n).convertToFormat(QImage::Format_RGB32);
            // With columns true the left and right edges are compared, and with false the top and
            // bottom edges.
            for (const bool columns : {true, false}) {
                double inside = 0;
                // inside becomes the largest difference between any two neighbouring lines, 0
                // beside 1 up to 38 beside 39.
                for (int i = 0; i < 39; ++i)
                    inside = std::max(inside, lineDifference(tile, i, i + 1, columns));
                const double seam = lineDifference(tile, 39, 0, columns);
                // Allows the seam a quarter more than the roughest inner step plus one level. For
                // example, inside 8 lets the seam reach 11, while a flat tile with inside 0 still
                // allows a seam of 1.
                QVERIFY2(seam <= 1.25 * inside + 1.0,
                         qPrintable(QStringLiteral("tile %1 %2: seam %3, inside at most %4")
                                        .arg(n)
                                        .arg(columns ? "left/right" : "top/bottom")
                                        .arg(seam)
                                        .arg(inside)));
            }
        }
    }

    // MAKETILES_PATH and TILES_DIR are set at build time; the generator writes tileN.bmp files
    // into the given folder.
    void tilesAreMadeByTheGenerator()
    {
        QTemporaryDir dir;
        QProcess maketiles;
        maketiles.start(QStringLiteral(MAKETILES_PATH), {dir.path()});
        // Fails on a 60-second timeout as well as when the process cannot start.
        QVERIFY(maketiles.waitForFinished(60000));
        QCOMPARE(maketiles.exitCode(), 0);
        for (int n = Tiles::First; n <= Tiles::Unused; ++n) {
            const QString name = QStringLiteral("tile%1.bmp").arg(n);
            QFile made(dir.filePath(name)), kept(QStringLiteral(TILES_DIR "/") + name);
            QVERIFY(made.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
            // The comparison is byte for byte, so even a header change in a generated bitmap fails
            // the test.
            QVERIFY2(made.readAll() == kept.readAll(), qPrintable(name));
        }
    }

    // Tiles are laid nine to a row in 40-pixel cells, and a pixel on a cell's right or lower
    // border still belongs to that cell. So the column is x / 40 rounded up, at least 1 and at
    // most 9: x 40 gives column 1, while x 41 gives 2. The tile is 100 + (row - 1) * 9 + column,
    // so (359, 359) gives row 9, column 9, which is 181, and 360 stays at 181.
    void gridMapping_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("tile");
        QTest::newRow("x 0") << QPoint(0, 0) << 101;
        QTest::newRow("x 40 is column 1") << QPoint(40, 10) << 101;
        QTest::newRow("x 41 is column 2") << QPoint(41, 10) << 102;
        QTest::newRow("x 81 is column 3") << QPoint(81, 10) << 103;
        QTest::newRow("row 2, column 1") << QPoint(5, 41) << 110;
        QTest::newRow("y 40 is row 1") << QPoint(5, 40) << 101;
        QTest::newRow("column 9 from 321") << QPoint(321, 0) << 109;
        QTest::newRow("x 320 is column 8") << QPoint(320, 0) << 108;
        QTest::newRow("bottom right") << QPoint(359, 359) << 181;
        QTest::newRow("the far edge 360") << QPoint(360, 360) << 181;
    }
    void gridMapping()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, tile);
        QCOMPARE(Tiles::tileAt(pixel), tile);
    }

    // gridPosition gives the top-left corner of a tile's cell: 110 is row 2, column 1, at (0, 40),
    // and 181 is row 9, column 9, at (320, 320).
    void gridPicture()
    {
        QCOMPARE(Tiles::gridPosition(101), QPoint(0, 0));
        QCOMPARE(Tiles::gridPosition(110), QPoint(0, 40));
        QCOMPARE(Tiles::gridPosition(181), QPoint(320, 320));
        const QImage grid = Tiles::gridPicture();
        QCOMPARE(grid.size(), QSize(360, 360));
        for (int n : {101, 117, 150, 181}) {
            const QImage tile = Tiles::builtIn(n).convertToFormat(QImage::Format_RGB32);
            const QPoint at = Tiles::gridPosition(n);
            // The tile is converted to RGB32 before comparing, so the grid picture must hold
            // exactly those colours in that format.
            QCOMPARE(grid.copy(at.x(), at.y(), 40, 40), tile);
        }
    }

    // The rows expect "Tile" plus one more than the largest number that ends any file name once
    // its last extension is cut, or Tile1 with no such number. Tile3 and Tile12 give Tile13, x.y5
    // gives Tile6 and Tile007 gives Tile8. Digits inside a name (a7b) do not count. Any prefix
    // counts and the extension's case does not matter, so Blue99.ITL gives Tile100.
    void nextFreeTileName_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("Tile3, Tile12, Sky")
            << QStringList{"Tile3.itl", "Tile12.itl", "Sky.itl"} << "Tile13";
        QTest::newRow("none") << QStringList{} << "Tile1";
        QTest::newRow("no numbered file") << QStringList{"Sky.itl", "DILT.itl"} << "Tile1";
        QTest::newRow("Tile0") << QStringList{"Tile0.itl"} << "Tile1";
        QTest::newRow("number inside the name") << QStringList{"a7b.itl"} << "Tile1";
        QTest::newRow("only the extension is cut") << QStringList{"x.y5.itl"} << "Tile6";
        QTest::newRow("a name that is a number") << QStringList{"41.itl"} << "Tile42";
        QTest::newRow("leading zeros") << QStringList{"Tile007.itl"} << "Tile8";
        QTest::newRow("any name") << QStringList{"Blue99.ITL", "Tile4.itl"} << "Tile100";
    }
    void nextFreeTileName()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, proposed);
        QCOMPARE(Tiles::nextFreeTileName(files), proposed);
    }

    // Every file gets the same one-byte content, so only names and kinds tell them apart.
    void tileFilesOfTheFolder()
    {
        QTemporaryDir dir;
        for (const char *name : {"b.itl", "A.ITL", "c.bmp", "DILT.itl", "mydilt.itl", "Tile2.itl"})
            touch(dir.filePath(name));
        QVERIFY(QDir(dir.path()).mkdir("folder.itl"));
        // Only regular files ending in .itl in any case are listed, and they are sorted without
        // regard to case; c.bmp and the folder folder.itl are left out. Hidden names such as
        // DILT.itl are still listed.
        QCOMPARE(Tiles::tileFileNames(dir.path()),
                 (QStringList{"A.ITL", "b.itl", "DILT.itl", "mydilt.itl", "Tile2.itl"}));
        // A path is hidden when its file name ends in dilt.itl in any case, whether the separators
        // are slashes or backslashes; dilt.itl.bak does not end that way.
        QVERIFY(Tiles::hiddenFromViewer(dir.filePath("DILT.itl")));
        QVERIFY(Tiles::hiddenFromViewer(dir.filePath("mydilt.itl")));
        QVERIFY(Tiles::hiddenFromViewer("C:\\Trayline\\Pictures\\MYDILT.ITL"));
        QVERIFY(!Tiles::hiddenFromViewer(dir.filePath("Tile2.itl")));
        QVERIFY(!Tiles::hiddenFromViewer("dilt.itl.bak"));
        // Folder and name are joined with exactly one slash whether or not the folder already ends
        // in one.
        QCOMPARE(Tiles::viewerPath("/a/Pictures", "x.itl"), QString("/a/Pictures/x.itl"));
        QCOMPARE(Tiles::viewerPath("/a/Pictures/", "x.itl"), QString("/a/Pictures/x.itl"));
    }

    // Covers reading and writing of .itl files.
    void tileFilesReadAnyFormatAndAreWrittenAsBitmaps()
    {
        QTemporaryDir dir;
        // A PNG named .itl is read by its content.
        QImage big = plain(qRgb(10, 20, 30), {64, 50});
        // A single marked corner pixel shows later whether the crop kept the top-left of the
        // picture.
        big.setPixel(0, 0, qRgb(200, 100, 50));
        QVERIFY(big.save(dir.filePath("big.itl"), "PNG"));
        // Reading goes by content and keeps the full 64 x 50 size; cropping happens only on
        // writing.
        const QImage read = Tiles::readTileFile(dir.filePath("big.itl"));
        QCOMPARE(read.size(), QSize(64, 50));
        touch(dir.filePath("broken.itl"), "not a picture");
        // Unreadable content and a missing file both give a null image.
        QVERIFY(Tiles::readTileFile(dir.filePath("broken.itl")).isNull());
        QVERIFY(Tiles::readTileFile(dir.filePath("missing.itl")).isNull());

        // Written: the top-left 40 x 40 pixels as a 24-bit Windows bitmap.
        QVERIFY(Tiles::writeTileFile(dir.filePath("out.itl"), read).ok);
        QFile f(dir.filePath("out.itl"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // In a Windows bitmap the bits-per-pixel field of the info header sits at byte offset 28.
        QCOMPARE(int(uchar(bytes.at(28))), 24); // bits per pixel
        const QImage back = Tiles::readTileFile(dir.filePath("out.itl"));
        QCOMPARE(back.size(), QSize(40, 40));
        // The corner keeps its colour and (39, 39) has the fill colour, so the written 40 x 40 is
        // the top-left part of the 64 x 50 picture.
        QCOMPARE(back.pixel(0, 0), qRgb(200, 100, 50));
        QCOMPARE(back.pixel(39, 39), qRgb(10, 20, 30));

        // A failed write keeps the old file.
        QVERIFY(QDir(dir.path()).mkdir("folder.itl"));
        QVERIFY(!Tiles::writeTileFile(dir.filePath("folder.itl"), read).ok);
    }

    void themeTile()
    {
        QTemporaryDir dir;
        // The install folder is the temporary folder; the default tile file lives under its
        // Pictures subfolder, which is made here.
        const InstallFolder folder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("Pictures"));
        Theme theme;
        theme.tileNumber = 150;
        theme.tileSource = TileSource::DefaultFile;
        // DILT.itl missing: the built-in tile of ISL13, source built-in.
        Tiles::ChosenTile chosen = Tiles::themeTile(theme, folder);
        // A theme that asks for the default file falls back to its built-in tile when the file is
        // absent, and reports the source it actually used.
        QCOMPARE(chosen.source, TileSource::BuiltIn);
        QCOMPARE(chosen.picture, Tiles::builtIn(150));
        QVERIFY(Tiles::writeTileFile(Tiles::defaultTileFile(folder), plain(qRgb(1, 2, 3))).ok);
        chosen = Tiles::themeTile(theme, folder);
        QCOMPARE(chosen.source, TileSource::DefaultFile);
        // Once the file exists, its picture is used instead of the built-in tile.
        QCOMPARE(chosen.picture.pixel(5, 5), qRgb(1, 2, 3));
        theme.tileSource = TileSource::BuiltIn;
        // With the source set to built-in, the file on disk is ignored.
        QCOMPARE(Tiles::themeTile(theme, folder).picture, Tiles::builtIn(150));
    }

    void benchGridAndViewerChoices()
    {
        QTemporaryDir dir;
        const InstallFolder folder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("Pictures"));
        TileBench bench(folder);
        // A new bench starts on tile 101.
        QCOMPARE(bench.number(), 101);
        bench.setPicture(plain(qRgb(9, 9, 9)));

        // Opening the grid saves the tile; the box then shows the last tile painted.
        bench.openGrid();
        QCOMPARE(bench.saved().pixel(0, 0), qRgb(9, 9, 9));
        QCOMPARE(bench.picture(), Tiles::builtIn(181).convertToFormat(QImage::Format_RGB32));
        bench.restoreSaved(); // right button
        QCOMPARE(bench.picture().pixel(0, 0), qRgb(9, 9, 9));
        bench.setSource(TileSource::DefaultFile);
        // (45, 45) is column 2, row 2, so the grid choice gives 101 + 9 + 1 = 111. A grid choice
        // always switches the source to built-in.
        QCOMPARE(bench.chooseInGrid({45, 45}, false), 111);
        QCOMPARE(bench.number(), 111);
        QCOMPARE(bench.source(), TileSource::BuiltIn);
        // The second argument tells whether the effects panel is open; only then is beforeEffects
        // (Image1) set to the chosen picture.
        QVERIFY(bench.beforeEffects() != bench.picture()); // panel closed: Image1 untouched
        bench.chooseInGrid({0, 0}, true);
        QCOMPARE(bench.beforeEffects(), bench.picture());

        // A tile file chosen in the viewer with the effects panel open: into the box and
        // Image1, DILT.itl not written.
        const QString file = dir.filePath("Pictures/Sky.itl");
        QVERIFY(Tiles::writeTileFile(file, plain(qRgb(0, 0, 200))).ok);
        // The file is read from Pictures/Sky.itl, which was written just before with a blue 40 x
        // 40 picture.
        QCOMPARE(bench.chooseFile(file, true), TileBench::ViewerChoice::PanelOpen);
        QCOMPARE(bench.picture().pixel(3, 3), qRgb(0, 0, 200));
        QCOMPARE(bench.beforeEffects(), bench.picture());
        QCOMPARE(bench.source(), TileSource::DefaultFile);
        QVERIFY(!QFileInfo::exists(Tiles::defaultTileFile(folder)));
        // With the panel closed it is stored as DILT.itl.
        bench.chooseInGrid({0, 0}, false);
        QCOMPARE(bench.chooseFile(file, false), TileBench::ViewerChoice::Stored);
        QCOMPARE(Tiles::readTileFile(Tiles::defaultTileFile(folder)).pixel(3, 3), qRgb(0, 0, 200));
        // A file that is gone, or no path at all, is ignored.
        QCOMPARE(bench.chooseFile(dir.filePath("Pictures/gone.itl"), false),
                 TileBench::ViewerChoice::Ignored);
        // An empty path gives the same result as a missing file.
        QCOMPARE(bench.chooseFile(QString(), false), TileBench::ViewerChoice::Ignored);
    }

    void benchApplyAndFailedStores()
    {
        QTemporaryDir dir;
        const InstallFolder folder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("Pictures"));
        TileBench bench(folder);
        bench.setPicture(plain(qRgb(100, 100, 100)));
        // The grey picture is copied to beforeEffects so that revert has something to return to.
        bench.copyToBeforeEffects();
        // Lightening with default options raises each channel of 100 to 110.
        bench.applyEffect(TileEffect::Lighten, {});
        // apply stores the picture as the default tile file and switches the source to that file.
        QVERIFY(bench.apply().ok);
        QCOMPARE(bench.source(), TileSource::DefaultFile);
        QCOMPARE(Tiles::readTileFile(Tiles::defaultTileFile(folder)).pixel(0, 0),
                 qRgb(110, 110, 110));
        bench.revert();
        QCOMPARE(bench.picture().pixel(0, 0), qRgb(100, 100, 100));

        // DILT.itl cannot be written (a folder stands in its place): the source stays.
        QVERIFY(QFile::remove(Tiles::defaultTileFile(folder)));
        // A folder made at the default tile file's path makes every later store of it fail.
        QVERIFY(QDir(dir.path()).mkdir("Pictures/DILT.itl"));
        // The grid choice makes the source built-in, so the two checks after it show that failed
        // stores do not switch it.
        bench.chooseInGrid({0, 0}, false);
        QVERIFY(!bench.apply().ok);
        QCOMPARE(bench.source(), TileSource::BuiltIn);
        QVERIFY(Tiles::writeTileFile(dir.filePath("Pictures/Sky.itl"), plain(qRgb(0, 0, 200))).ok);
        QCOMPARE(bench.chooseFile(dir.filePath("Pictures/Sky.itl"), false),
                 TileBench::ViewerChoice::StoreFailed);
        QCOMPARE(bench.source(), TileSource::BuiltIn);
        // The file's picture still replaces the box even though storing it failed.
        QCOMPARE(bench.picture().pixel(0, 0), qRgb(0, 0, 200));
    }

    // The export draws the theme's tile: the built-in tile ISL13 unless ISL14 is 1 and
    // DILT.itl exists.
    void exportDrawsTheThemeTile_data()
    {
        // source is the text stored for ISL14, with a null string meaning the key is not written;
        // diltPresent says whether the default tile file exists; builtIn says whether the built-in
        // tile 150 is expected in the output.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("diltPresent");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("ISL14 absent") << QString() << false << true;
        QTest::newRow("ISL14 0 with DILT.itl") << "0" << true << true;
        QTest::newRow("ISL14 1 with DILT.itl") << "1" << true << false;
        QTest::newRow("ISL14 1, DILT.itl deleted") << "1" << false << true;
    }
    void exportDrawsTheThemeTile()
    {
        QFETCH(QString, source);
        QFETCH(bool, diltPresent);
        QFETCH(bool, builtIn);
        QTemporaryDir dir;
        const InstallFolder folder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("Pictures"));
        // The settings file lives in the temporary folder, so each data row starts from a fresh
        // one.
        SuiteSettings settings(dir.filePath("Trayline.ini"));
        settings.SaveSuiteSetting("CColors", "ISL12", "1");
        settings.SaveSuiteSetting("CColors", "ISL13", "150");
        if (!source.isNull())
            settings.SaveSuiteSetting("CColors", "ISL14", source);
        if (diltPresent)
            QVERIFY(
                Tiles::writeTileFile(Tiles::defaultTileFile(folder), plain(qRgb(0, 128, 0))).ok);
        const QString input = dir.filePath("empty.crdx");
        // The input file's lines are separated by CRLF, the line ending the export reads.
        touch(input, "\"Arial\"\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#"
                     "\r\n8\r\n100\r\n0\r\n0\r\n16777215\r\n");
        QString errors;
        QTextStream err(&errors);
        // runExport returns 0 on success and writes any messages to err.
        QCOMPARE(runExport(input, dir.filePath("card.png"), err, settings, folder), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        // The expected card is drawn from a default CardLook document with only the background and
        // tile set, so the input file has to draw the same as that default document.
        CardLook look;
        look.addBackground = true;
        look.tile = builtIn ? Tiles::builtIn(150) : plain(qRgb(0, 128, 0));
        PreviewDrawing expected = drawPreview(look, {});
        // The export draws the last item marker, so the expected picture gets it too, at the pixel
        // worked out from Line1.
        drawLastItemMarker(expected.picScalPre, markerPixel(expected.Line1));
        QCOMPARE(QImage(dir.filePath("card.png")).convertToFormat(QImage::Format_RGB32),
                 expected.picScalPre);
    }

    void viewerMinimumSize_data()
    {
        // The minimum is 186 x 127. Any window below it on either side is set to the whole
        // minimum, so 185 x 400 becomes 186 x 127 too. A window the minimum allows gives an empty
        // optional, which value_or turns into an invalid size.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("result");
        QTest::newRow("stored smaller") << QSize(100, 80) << QSize(186, 127);
        QTest::newRow("too narrow") << QSize(185, 400) << QSize(186, 127);
        QTest::newRow("too low") << QSize(300, 126) << QSize(186, 127);
        QTest::newRow("the minimum itself") << QSize(186, 127) << QSize();
        // At 15 twips a pixel, 3390 x 3105 twips is 226 x 207 pixels.
        QTest::newRow("the default 3390 x 3105 twips") << QSize(226, 207) << QSize();
    }
    void viewerMinimumSize()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, result);
        QCOMPARE(TileViewer::enforcedSize(window).value_or(QSize()), result);
    }

    void viewerLayout()
    {
        // 226 wide, scroll bar 16: Int((226 - 16) / 40) = 5 columns.
        TileViewer::Layout l = TileViewer::layOut({226, 207}, 12, 16, 120);
        // The third argument, 16, shows up both as the height of the top strip and as the width of
        // the scroll bar. The last argument, 120, is the check box width.
        QCOMPARE(l.columns, 5);
        // hold is the area under the 16-pixel top strip: 207 - 16 = 191 high.
        QCOMPARE(l.hold, QRect(0, 16, 226, 191));
        // The check box sits at the right end of the strip, at 226 - 120 = 106, and the name label
        // takes what is left on its left.
        QCOMPARE(l.checkBox, QRect(106, 0, 120, 16));
        QCOMPARE(l.nameLabel, QRect(0, 0, 106, 16));
        // The scroll bar runs down the right side at 226 - 16 = 210, as high as hold.
        QCOMPARE(l.scrollBar, QRect(210, 0, 16, 191));
        // Image i is at ((i % 5) * 40, (i / 5) * 40): image 5 starts row 2, and image 11 is column
        // 2 of row 3.
        QCOMPARE(l.images.at(5), QPoint(0, 40));
        QCOMPARE(l.images.at(11), QPoint(40, 80));
        // Twelve tiles need 3 rows of 5, so the canvas is 5 * 40 by 3 * 40, which fits in 191 and
        // leaves scrolling off.
        QCOMPARE(l.canvas, QSize(200, 120));
        QVERIFY(!l.scrollEnabled);
        QCOMPARE(l.scrollMaximum, 0);

        l = TileViewer::layOut({226, 207}, 1000, 16, 120);
        // A thousand tiles make 200 rows of 40, 8000 pixels high.
        QCOMPARE(l.canvas, QSize(200, 200 * 40));
        QVERIFY(l.scrollEnabled);
        // Scrolling stops when the last 191 pixels of the canvas fill the hold. One small step is
        // one row, and one large step is a whole hold.
        QCOMPARE(l.scrollMaximum, 8000 - 191);
        QCOMPARE(l.smallChange, 40);
        QCOMPARE(l.largeChange, 191);

        // No tile files: the canvas is one image high.
        QCOMPARE(TileViewer::layOut({226, 207}, 0, 16, 120).canvas, QSize(200, 40));
    }

    void viewerNameLabelAndProgress()
    {
        // Each character measures 6 pixels wide.
        auto width = [](const QString &s) { return int(s.size()) * 6; };
        // The full path is 12 characters, 72 pixels, which fits in 100, so it is kept.
        QCOMPARE(TileViewer::nameLabelText("/p/Tile1.itl", 100, width), QString("/p/Tile1.itl"));
        // The full path is 162 pixels, too wide, so only the name after the last separator, 54
        // pixels, is shown.
        QCOMPARE(TileViewer::nameLabelText("/install/Pictures/Tile1.itl", 100, width),
                 QString("Tile1.itl"));
        // Backslashes also count as separators. The name is 13 characters, 78 pixels, more than
        // 60, yet it is still returned; only a path with no separator gives an empty label.
        QCOMPARE(TileViewer::nameLabelText("C:\\P\\Long name.itl", 60, width),
                 QString("Long name.itl"));
        QCOMPARE(TileViewer::nameLabelText("no-separator-long.itl", 60, width), QString());

        // The text has two decimals, stops at 100.00% when the count passes the total, and shows
        // 0.00% for a zero total.
        QCOMPARE(TileViewer::progressText(1, 2), QString("50.00%"));
        QCOMPARE(TileViewer::progressText(1, 3), QString("33.33%"));
        QCOMPARE(TileViewer::progressText(5, 4), QString("100.00%"));
        QCOMPARE(TileViewer::progressText(0, 0), QString("0.00%"));
        // A quarter done on a 200-wide strip fills up to x 50 in the given colour, so x 2 lies in
        // the fill and x 60 in the background.
        const QImage strip =
            TileViewer::progressStrip({200, 16}, 1, 4, QColor(0, 0, 128), Qt::white, QFont());
        QCOMPARE(strip.pixel(2, 1), qRgb(0, 0, 128));
        QCOMPARE(strip.pixel(60, 1), qRgb(255, 255, 255));
    }
};

// QTEST_MAIN makes the application object and runs every test slot of the class.
QTEST_MAIN(tst_BackgroundTiles)
#include "tst_backgroundtiles.moc"
