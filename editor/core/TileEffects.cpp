/*
 * Pixel operations behind the tile effects and sliders. applyEffect converts the tile to RGB32 and
 * runs Lighten and Invert in place through changeEachChannel. Every other effect first copies all
 * channels into a Snapshot and then writes new colours from it with writeFromSnapshot, so
 * neighbours are read as they were before the effect. Progress is reported per column, on a scale
 * of W for in-place work and 2W for snapshot work. Every computed channel is shaped by
 * roundHalfEven and limit.
 */
#include "TileEffects.h"

#include "FileLayer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
int limit(qint64 v)
{
    // Clamps a value to one channel: -5 becomes 0, and 265 becomes 255.
    return int(std::clamp<qint64>(v, 0, 255));
}

void toPixels(QImage &tile)
{
    if (tile.format() != QImage::Format_RGB32)
        tile = tile.convertToFormat(QImage::Format_RGB32);
}

// The three channels of the tile, indexed by x from 0 to W and y from 0 to H: one column
// and one row more than the picture, which no effect reads.
class Snapshot
{
public:
    // Fills the first half of a 2W progress scale, one step per column, so writeFromSnapshot can
    // continue from W.
    Snapshot(const QImage &tile, const EffectProgress &progress)
        : m_w(tile.width()), m_h(tile.height()), m_rgb(std::size_t((m_w + 1) * (m_h + 1)))
    {
        for (int x = 0; x < m_w; ++x) {
            for (int y = 0; y < m_h; ++y)
                m_rgb[index(x, y)] = tile.pixel(x, y);
            if (progress)
                progress(x, 2 * m_w);
        }
    }
    int red(int x, int y) const { return qRed(m_rgb[index(x, y)]); }
    int green(int x, int y) const { return qGreen(m_rgb[index(x, y)]); }
    int blue(int x, int y) const { return qBlue(m_rgb[index(x, y)]); }

private:
    // The row stride is W + 1, which matches the allocation of (W + 1)(H + 1) entries.
    std::size_t index(int x, int y) const { return std::size_t(y * (m_w + 1) + x); }
    int m_w, m_h;
    std::vector<QRgb> m_rgb;
};

// Writes every pixel of columns x0..x1 and rows y0..y1 from the snapshot through f, which
// gives the new colour of (x, y); progress W + x after each column.
template <typename F>
void writeFromSnapshot(QImage &tile, int x0, int x1, int y0, int y1, const EffectProgress &progress,
                       F f)
{
    const int w = tile.width();
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y)
            tile.setPixel(x, y, f(x, y));
        if (progress)
            progress(w + x, 2 * w);
    }
}

// Changes every pixel channel by channel without a snapshot; progress x after each column.
template <typename F> void changeEachChannel(QImage &tile, const EffectProgress &progress, F f)
{
    const int w = tile.width(), h = tile.height();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const QRgb c = tile.pixel(x, y);
            tile.setPixel(x, y, qRgb(limit(f(qRed(c))), limit(f(qGreen(c))), limit(f(qBlue(c)))));
        }
        if (progress)
            progress(x, w);
    }
}

// Inverts the tile through a work copy saved as IVT.tmp in the work folder and read back;
// the file is deleted afterwards whatever happened. When the work copy cannot be written
// or read, the tile in memory is the work copy.
void invert(QImage &tile, const QString &workFolder, const EffectProgress &progress)
{
    QImage work = tile;
    const QString tmp = QDir(workFolder.isEmpty() ? QStringLiteral(".") : workFolder)
                            .filePath(QStringLiteral("IVT.tmp"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The BMP is encoded in memory first, so a failed encode writes no file. A read-back of a
    // different size is ignored, and the copy in memory is inverted instead.
    if (tile.save(&buffer, "BMP") && FileLayer::writeWholeFile(tmp, bytes).ok) {
        const QImage copy(tmp, "BMP");
        if (copy.size() == tile.size())
            work = copy.convertToFormat(QImage::Format_RGB32);
    }
    QFile::remove(tmp);
    // NOT (source OR destination) with source and destination the same picture.
    changeEachChannel(work, progress, [](int v) { return 255 - v; });
    tile = work;
}
} // namespace

QString effectName(TileEffect effect)
{
    switch (effect) {
    case TileEffect::Lighten:
        return QStringLiteral("Lighten");
    case TileEffect::Sharpen:
        return QStringLiteral("Sharpen");
    case TileEffect::Darken:
        return QStringLiteral("Darken");
    case TileEffect::Invert:
        return QStringLiteral("Invert");
    case TileEffect::Trilate:
        return QStringLiteral("Trilate");
    case TileEffect::Diffuse:
        return QStringLiteral("Diffuse");
    case TileEffect::GrayScale:
        return QStringLiteral("GrayScale");
    case TileEffect::Blur:
        return QStringLiteral("Blur");
    }
    // Reached only for a value outside the enumeration, and gives an empty name.
    return {};
}

UniformRandom programRandom()
{
    return [] {
        // Static: every function returned shares this one generator, so repeated calls continue
        // one sequence.
        static std::mt19937_64 generator{std::random_device{}()};
        return std::generate_canonical<double, 53>(generator);
    };
}

qint64 roundHalfEven(qint64 num, qint64 den)
{
    // Example 25 / 10: q is 2 and r is 5, a half with q even, so the result is 2; 35 / 10 gives 4.
    // For -15 / 10, C++ gives q -1 and r -5, which are shifted to q -2 and r 5, so the result is
    // -2.
    qint64 q = num / den, r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q % 2 != 0)))
        ++q;
    return q;
}

void applyEffect(QImage &tile, TileEffect effect, const EffectEnvironment &env)
{
    toPixels(tile);
    const int W = tile.width(), H = tile.height();
    // An empty picture is left as converted.
    if (W <= 0 || H <= 0)
        return;
    const EffectProgress &progress = env.progress;

    switch (effect) {
    case TileEffect::Lighten:
        changeEachChannel(tile, progress, [](int v) { return v + 10; });
        return;
    case TileEffect::Invert:
        invert(tile, env.workFolder, progress);
        return;
    default:
        break;
    }

    const Snapshot s(tile, progress);
    switch (effect) {
    case TileEffect::Sharpen:
        // v + 0.1 (v - u) = (11 v - u) / 10, u from the pixel up and to the left.
        writeFromSnapshot(tile, 1, W - 1, 1, H - 1, progress, [&s](int x, int y) {
            // Example v 100, u 50: (1100 - 50) / 10 = 105. Row 0 and column 0 have no upper-left
            // neighbour and are left unchanged.
            auto sharp = [](int v, int u) { return limit(roundHalfEven(11 * v - u, 10)); };
            return qRgb(sharp(s.red(x, y), s.red(x - 1, y - 1)),
                        sharp(s.green(x, y), s.green(x - 1, y - 1)),
                        sharp(s.blue(x, y), s.blue(x - 1, y - 1)));
        });
        break;
    case TileEffect::Darken:
        writeFromSnapshot(tile, 0, W - 1, 0, H - 1, progress, [&s](int x, int y) {
            // Example v 50: 4850 / 100 = 48.5, which rounds to the even 48.
            auto dark = [](int v) { return limit(roundHalfEven(97 * v, 100)); };
            return qRgb(dark(s.red(x, y)), dark(s.green(x, y)), dark(s.blue(x, y)));
        });
        break;
    case TileEffect::Trilate:
        writeFromSnapshot(tile, 1, W - 2, 1, H - 2, progress, [&s](int x, int y) {
            // t = v + 10 is kept when it lies in 128 to 255 and is otherwise mirrored as 255 - t.
            // So v 100 gives 145, v 200 gives 210, and v 250 gives t 260, which becomes 0 after
            // limiting. The outer one-pixel border is not written.
            auto tri = [](int v) {
                const int t = v + 10;
                return limit((t >= 256 || t < 128) ? 255 - t : t);
            };
            return qRgb(tri(s.red(x, y)), tri(s.green(x, y)), tri(s.blue(x, y)));
        });
        break;
    case TileEffect::Diffuse: {
        const UniformRandom random = env.random ? env.random : programRandom();
        // random() in [0, 1), times 5 minus 2 and floored, gives -2 to 2. The two-pixel border
        // leaves room, so every shifted read stays inside the picture.
        auto offset = [&random] { return int(std::floor(random() * 5 - 2)); };
        writeFromSnapshot(tile, 2, W - 3, 2, H - 3, progress, [&](int x, int y) {
            const int a = offset();
            const int b = offset();
            const int c = offset();
            // Each channel comes from a different random neighbour: red is shifted vertically,
            // green horizontally and blue diagonally.
            return qRgb(s.red(x, y + a), s.green(x + b, y), s.blue(x + c, y + c));
        });
        break;
    }
    case TileEffect::GrayScale:
        writeFromSnapshot(tile, 0, W - 1, 0, H - 1, progress, [&s](int x, int y) {
            // This is integer division: red 255 adds 765 / 60 = 12 to green. Blue is not used.
            const int g = limit(s.green(x, y) + (3 * s.red(x, y)) / 60);
            return qRgb(g, g, g);
        });
        break;
    case TileEffect::Blur:
        writeFromSnapshot(tile, 1, W - 2, 1, H - 2, progress, [&s](int x, int y) {
            // Sums the 3 x 3 block around (x, y) and divides it by 9 with half-even rounding; the
            // one-pixel border stays unchanged.
            int r = 0, g = 0, b = 0;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    r += s.red(x + dx, y + dy);
                    g += s.green(x + dx, y + dy);
                    b += s.blue(x + dx, y + dy);
                }
            }
            return qRgb(limit(roundHalfEven(r, 9)), limit(roundHalfEven(g, 9)),
                        limit(roundHalfEven(b, 9)));
        });
        break;
    default:
        break;
    }
}

void applyColorSliders(QImage &tile, int red, int green, int blue, const EffectProgress &progress)
{
    toPixels(tile);
    const int w = tile.width(), h = tile.height();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const QRgb c = tile.pixel(x, y);
            auto grow = [](int v, int percent) {
                // Int(v * percent / 100): the whole part below, for negative values too.
                const qint64 p = qint64(v) * percent;
                // Example v 10, percent -15: p is -150 and whole is -((150 + 99) / 100) = -2, so
                // the result is 8. Example v 200, percent 50: 100 + 200 = 300, limited to 255.
                const qint64 whole = p >= 0 ? p / 100 : -((-p + 99) / 100);
                return limit(whole + v);
            };
            tile.setPixel(x, y,
                          qRgb(grow(qRed(c), red), grow(qGreen(c), green), grow(qBlue(c), blue)));
        }
        if (progress)
            progress(x, w);
    }
}

void applyBrightness(QImage &tile, int value, const EffectProgress &progress)
{
    toPixels(tile);
    // Limited per channel: value 40 turns 230 into 255, and value -40 turns 30 into 0.
    changeEachChannel(tile, progress, [value](int v) { return v + value; });
}
