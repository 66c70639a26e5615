/*
 * Tests the tile effects, the tile bench's colour sliders and brightness, and the half-to-even
 * rounding helper with Qt Test. Small helpers build plain or patterned 40 x 40 tiles and an effect
 * environment whose random source returns a fixed value. Each test runs applyEffect or a TileBench
 * method on such a tile and compares pixels with hand-worked values. Data-driven tests pair a
 * _data slot, which declares columns and adds rows, with a slot of the same name that fetches one
 * row per run. Some tests swap in their own random or progress callbacks so that Diffuse and the
 * progress reports become predictable.
 */
#include "BackgroundTiles.h"
#include "TileBench.h"
#include "TileEffects.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns a single-colour tile, 40 x 40 unless a size is given; Format_RGB32 keeps alpha at 255,
// so pixels compare as plain RGB.
QImage filled(QRgb color, QSize size = {40, 40})
{
    QImage tile(size, QImage::Format_RGB32);
    tile.fill(color);
    return tile;
}

// A 40 x 40 tile with a different colour in every pixel.
QImage varied()
{
    QImage tile(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            tile.setPixel(x, y,
                          qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * y * 7) % 256));
    return tile;
}

// Environment used by most tests: the system temporary folder is the work folder, and the random
// source always returns 0.5.
EffectEnvironment noFolder()
{
    EffectEnvironment env;
    env.workFolder = QDir::tempPath();
    env.random = [] { return 0.5; };
    return env;
}
} // namespace

class tst_TileEffects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives an effect, the colour of the centre pixel, the colour of its neighbours and
    // the expected centre after the effect.
    void effectExamples_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QRgb>("before");
        QTest::addColumn<QRgb>("upLeft"); // the pixel at (x - 1, y - 1), for Sharpen
        QTest::addColumn<QRgb>("after");
        // qRgb always sets alpha to 255, so even black, qRgb(0, 0, 0), is non-zero, and 0 can
        // safely mean "no separate neighbour colour".
        const QRgb same = 0; // upLeft the same as before
        auto row = [&](const char *name, TileEffect e, QRgb before, QRgb upLeft, QRgb after) {
            QTest::newRow(name) << int(e) << before << upLeft << after;
        };
        // The Lighten expectations add 10 to each channel and cap at 255: 250 becomes 255 and 0
        // becomes 10.
        row("Lighten 250 gives 255", TileEffect::Lighten, qRgb(250, 0, 100), same,
            qRgb(255, 10, 110));
        // The Darken expectations fit multiplying by 97/100: 255 gives 247.35, expected as 247,
        // and 100 gives 97.
        row("Darken 255 gives 247", TileEffect::Darken, qRgb(255, 0, 100), same, qRgb(247, 0, 97));
        row("Darken rounds halves to even", TileEffect::Darken, qRgb(50, 150, 250), same,
            qRgb(48, 146, 242)); // 48.5, 145.5, 242.5
        row("Invert 200 gives 55", TileEffect::Invert, qRgb(200, 0, 255), same, qRgb(55, 255, 0));
        row("GrayScale 200,100,0", TileEffect::GrayScale, qRgb(200, 100, 0), same,
            qRgb(110, 110, 110));
        // The weighted sum for this colour goes past 255, so every channel is capped at 255.
        row("GrayScale limited to 255", TileEffect::GrayScale, qRgb(120, 250, 0), same,
            qRgb(255, 255, 255));
        row("Trilate 100, 150, 250", TileEffect::Trilate, qRgb(100, 150, 250), same,
            qRgb(145, 160, 0));
        row("Trilate at the edges of its bands", TileEffect::Trilate, qRgb(117, 118, 245), same,
            qRgb(128, 128, 255)); // t = 127 gives 255 - 127; t = 128 and t = 255 stay
        // The Sharpen expectations fit before + (before - upLeft) / 10: 105 + 0.5 = 105.5 rounds
        // to even 106. In the next row 250 + 25 caps at 255, while 5 - 24.5 is floored at 0.
        row("Sharpen rounds halves to even", TileEffect::Sharpen, qRgb(105, 115, 0),
            qRgb(100, 100, 0), qRgb(106, 116, 0)); // 105.5 and 116.5
        row("Sharpen limits", TileEffect::Sharpen, qRgb(250, 5, 0), qRgb(0, 250, 0),
            qRgb(255, 0, 0));
        // The Blur expectation fits the mean of the 3 x 3 neighbourhood: 90 / 9 = 10 and 180 / 9 =
        // 20.
        row("Blur of one bright pixel", TileEffect::Blur, qRgb(90, 180, 0), qRgb(0, 0, 0),
            qRgb(10, 20, 0));
    }
    void effectExamples()
    {
        QFETCH(int, effect);
        QFETCH(QRgb, before);
        QFETCH(QRgb, upLeft);
        QFETCH(QRgb, after);
        const TileEffect e = TileEffect(effect);
        // With "same" the whole tile takes the before colour; otherwise every neighbour of (20,
        // 20), including (19, 19), takes upLeft. (20, 20) lies well inside every effect's frame.
        QImage tile = filled(upLeft ? upLeft : before);
        tile.setPixel(20, 20, before);
        applyEffect(tile, e, noFolder());
        QCOMPARE(QColor(tile.pixel(20, 20)), QColor(after));
    }

    void slidersAndBrightness()
    {
        QTemporaryDir dir;
        TileBench bench{InstallFolder(dir.path())};
        bench.setPicture(filled(qRgb(100, 200, 40)));
        bench.copyToBeforeEffects();

        // The slider values are added to red, green and blue, with a cap: 100 + 100 = 200, 200 +
        // 100 is capped at 255, and 40 + 0 stays 40.
        bench.applyColorSliders(100, 100, 0, false);
        QCOMPARE(QColor(bench.picture().pixel(7, 7)), QColor(qRgb(200, 255, 40)));
        bench.revert();
        bench.applyColorSliders(50, 0, 255, false);
        QCOMPARE(QColor(bench.picture().pixel(7, 7)), QColor(qRgb(150, 200, 142)));

        // With "Revert" checked every change starts again from the tile before effects.
        bench.revert();
        // Both calls start from the tile before effects, so only the 60 counts: 100 + 60, then 200
        // + 60 capped at 255, then 40 + 60.
        bench.applyBrightness(50, true);
        bench.applyBrightness(60, true);
        QCOMPARE(QColor(bench.picture().pixel(0, 0)), QColor(qRgb(160, 255, 100)));
        // Without it the changes add up.
        bench.applyBrightness(-250, false);
        // The -250 builds on 160, 255, 100: results below 0 become 0, and 255 - 250 leaves 5.
        QCOMPARE(QColor(bench.picture().pixel(0, 0)), QColor(qRgb(0, 5, 0)));
    }

    void snapshotEffectsKeepTheirFrames_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right"); // columns kept at the right
        QTest::newRow("Sharpen: first column and row") << int(TileEffect::Sharpen) << 1 << 1 << 0;
        QTest::newRow("Blur: one-pixel frame") << int(TileEffect::Blur) << 1 << 1 << 1;
        QTest::newRow("Trilate: one-pixel frame") << int(TileEffect::Trilate) << 1 << 1 << 1;
        QTest::newRow("Diffuse: two-pixel frame") << int(TileEffect::Diffuse) << 2 << 2 << 2;
    }
    void snapshotEffectsKeepTheirFrames()
    {
        QFETCH(int, effect);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        const QImage before = varied();
        QImage tile = before;
        EffectEnvironment env = noFolder();
        env.random = [] { return 0.99; }; // every offset +2
        applyEffect(tile, TileEffect(effect), env);
        int changedInside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The bottom rows are checked with the same width as the right-hand columns.
                const bool frame = x < left || y < top || x >= 40 - right || y >= 40 - right;
                if (frame)
                    QCOMPARE(tile.pixel(x, y), before.pixel(x, y));
                else
                    changedInside += tile.pixel(x, y) != before.pixel(x, y);
            }
        }
        // The inside holds at least 36 x 36 = 1296 pixels, so most of them must change.
        QVERIFY(changedInside > 1000);
    }

    void diffuseMovesChannelsWithinTwo()
    {
        const QImage before = varied();
        // Offsets in the order a, b, c for each pixel: -2, 0, +2.
        int draw = 0;
        EffectEnvironment env = noFolder();
        env.random = [&draw] {
            const double r[] = {0.0, 0.4, 0.9};
            return r[draw++ % 3];
        };
        QImage tile = before;
        applyEffect(tile, TileEffect::Diffuse, env);
        // Three draws per pixel, one for each channel, over the 36 x 36 pixels from 2 to 37 that
        // Diffuse rewrites.
        QCOMPARE(draw, 36 * 36 * 3);
        for (int x = 2; x <= 37; ++x) {
            for (int y = 2; y <= 37; ++y) {
                // Red moves vertically, green horizontally and blue diagonally. Draw a = -2 takes
                // red from two rows up, b = 0 keeps green in place, and c = +2 takes blue from two
                // pixels down and to the right.
                QCOMPARE(qRed(tile.pixel(x, y)), qRed(before.pixel(x, y - 2)));
                QCOMPARE(qGreen(tile.pixel(x, y)), qGreen(before.pixel(x, y)));
                QCOMPARE(qBlue(tile.pixel(x, y)), qBlue(before.pixel(x + 2, y + 2)));
            }
        }

        // With the program's generator every channel still comes from within two pixels.
        tile = before;
        // Values from programRandom are not fixed here, so the test only checks that each channel
        // matches one of the five pixels along its own direction.
        env.random = programRandom();
        applyEffect(tile, TileEffect::Diffuse, env);
        for (int x = 2; x <= 37; ++x) {
            for (int y = 2; y <= 37; ++y) {
                bool red = false, green = false, blue = false;
                for (int d = -2; d <= 2; ++d) {
                    red = red || qRed(tile.pixel(x, y)) == qRed(before.pixel(x, y + d));
                    green = green || qGreen(tile.pixel(x, y)) == qGreen(before.pixel(x + d, y));
                    blue = blue || qBlue(tile.pixel(x, y)) == qBlue(before.pixel(x + d, y + d));
                }
                QVERIFY(red && green && blue);
            }
        }
    }

    void invertLeavesNoWorkFile()
    {
        QTemporaryDir dir;
        EffectEnvironment env;
        env.workFolder = dir.path();
        QImage tile = varied();
        applyEffect(tile, TileEffect::Invert, env);
        QCOMPARE(tile.pixel(3, 4),
                 qRgb(255 - qRed(varied().pixel(3, 4)), 255 - qGreen(varied().pixel(3, 4)),
                      255 - qBlue(varied().pixel(3, 4))));
        // After inverting, the work file must not be left in the work folder.
        QVERIFY(!QFileInfo::exists(dir.filePath("IVT.tmp")));

        // The work file cannot be written (a folder stands in its place): the tile is still
        // inverted, from memory.
        QVERIFY(QDir(dir.path()).mkdir("IVT.tmp"));
        applyEffect(tile, TileEffect::Invert, env);
        // The second inversion restores the pattern exactly, which shows that it ran even though
        // the work file was blocked.
        QCOMPARE(tile, varied());
    }

    void progressFillsColumnByColumn()
    {
        QList<QPair<int, int>> steps;
        EffectEnvironment env = noFolder();
        // Records each (filled, scale) pair the effect reports.
        env.progress = [&steps](int filled, int scale) { steps << qMakePair(filled, scale); };
        QImage tile = varied();
        applyEffect(tile, TileEffect::Blur, env);
        // Taking the snapshot: 0 to 39 of 80; writing columns 1 to 38: 41 to 78 of 80.
        QCOMPARE(steps.size(), 40 + 38);
        QCOMPARE(steps.first(), qMakePair(0, 80));
        QCOMPARE(steps.at(39), qMakePair(39, 80));
        QCOMPARE(steps.last(), qMakePair(78, 80));
        steps.clear();
        // Lighten reports once per column on a scale of 40 and has no snapshot phase.
        applyEffect(tile, TileEffect::Lighten, env);
        QCOMPARE(steps.size(), 40);
        QCOMPARE(steps.last(), qMakePair(39, 40));
    }

    void roundingHalvesToEven()
    {
        // 5/2 = 2.5 goes to the even 2 and 7/2 = 3.5 goes to 4. Negative values mirror this, while
        // 10/3 and 11/3 round to the nearest whole number.
        QCOMPARE(roundHalfEven(5, 2), 2);
        QCOMPARE(roundHalfEven(7, 2), 4);
        QCOMPARE(roundHalfEven(-5, 2), -2);
        QCOMPARE(roundHalfEven(-7, 2), -4);
        QCOMPARE(roundHalfEven(10, 3), 3);
        QCOMPARE(roundHalfEven(11, 3), 4);
    }
};

// Runs the tests without a GUI application; the moc include supplies the code that Q_OBJECT needs.
QTEST_GUILESS_MAIN(tst_TileEffects)
#include "tst_tileeffects.moc"
