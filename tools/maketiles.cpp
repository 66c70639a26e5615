// Writes the editor's built-in background tiles: tile101.bmp to tile182.bmp, each 40 x 40
// pixels with a palette of 256 colours. Every picture is a seamless texture made from
// periodic noise and periodic shapes, so that the right edge continues into the left one
// and the bottom into the top. The same program always makes the same bytes.
//
//   maketiles FOLDER                 the tiles
//   maketiles --sheet FOLDER         overview pictures to look at: for each row of the
//                                    tile grid, every tile at its size and tiled 3 x 3,
//                                    once at 1x and once at 3x

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Tile side in pixels. Every periodic function below repeats over this length, so the right edge
// continues into the left and the bottom into the top.
constexpr int N = 40;
constexpr double Pi = 3.14159265358979323846;

// A colour as three doubles on the 0..255 scale. Values may leave that range until render clamps
// and rounds them.
struct C
{
    double r = 0, g = 0, b = 0;
};

// Splits 0xRRGGBB into channels; for example 0x102030 gives 16, 32 and 48.
C hex(uint32_t rgb)
{
    return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}
// Linear blend where t = 0 gives a and t = 1 gives b. t is not clamped here, so callers clamp it
// when it can leave 0..1.
C mix(C a, C b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Brightens (positive delta) or darkens every channel by the same amount, with no clamping.
C shade(C c, double delta)
{
    return {c.r + delta, c.g + delta, c.b + delta};
}
double clamp01(double t)
{
    return std::clamp(t, 0.0, 1.0);
}
// Smooth ramp from 0 at a to 1 at b. With a > b it falls instead: smoothstep(0.9, 0, d) is 1 at d
// = 0 and 0 for d >= 0.9, which is how the edge masks below use it.
double smoothstep(double a, double b, double t)
{
    const double u = clamp01((t - a) / (b - a));
    return u * u * (3 - 2 * u);
}
// Modulo that is never negative: wrap(-1, 40) is 39, whereas -1 % 40 alone would be -1.
int wrap(int i, int n)
{
    return ((i % n) + n) % n;
}
// The shortest distance between two coordinates on the 40 pixel ring.
double ringDistance(double a, double b)
{
    double d = std::fabs(a - b);
    d = std::fmod(d, double(N));
    // For a = 2 and b = 38, d is 36 and the result is 4, the way across the tile edge.
    return std::min(d, N - d);
}

// A number in [0, 1) for a lattice point.
double hash01(int x, int y, int seed)
{
    // Unsigned arithmetic wraps modulo 2^32, so negative coordinates and large seeds are well
    // defined and the same inputs always give the same number.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by 2^24, so the result is at least 0 and below 1.
    return double(h & 0xFFFFFF) / 16777216.0;
}

// Quintic ease 6t^5 - 15t^4 + 10t^3: 0 at 0 and 1 at 1, with flat slope and curvature at both
// ends, so neighbouring noise cells join without creases.
double fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise whose lattice has cx x cy cells across the tile and wraps around it.
double noise(double x, double y, int cx, int cy, int seed)
{
    // Converts pixels to lattice units. For x = 40 and cx = 4, fx is 4, which wraps to lattice
    // column 0, so column 40 matches column 0.
    const double fx = x * cx / N, fy = y * cy / N;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fade(fx - ix), ty = fade(fy - iy);
    // Wrapping the lattice index makes cell cx + 1 reuse column 0. This is what makes the noise
    // seamless, provided cx and cy are whole numbers.
    auto at = [&](int i, int j) { return hash01(wrap(i, cx), wrap(j, cy), seed); };
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    // Bilinear blend of the four corner values with eased weights, so the result stays within
    // 0..1.
    return a + (b - a) * ty;
}

// Octaves of noise, each with twice the cells of the one before; about 0..1.
double fbm(double x, double y, int cx, int cy, int octaves, int seed, double gain = 0.5)
{
    // Dividing by the summed amplitudes keeps the result in noise's 0..1 range. With 3 octaves and
    // gain 0.5, total is 1 + 0.5 + 0.25 = 1.75.
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Shifting the cell counts doubles them and keeps them whole, so every octave still wraps.
        // Each octave also gets its own seed.
        sum += amp * noise(x, y, cx << o, cy << o, seed + 17 * o);
        total += amp;
        amp *= gain;
    }
    return sum / total;
}

// One random value per pixel.
double grain(int x, int y, int seed)
{
    // The offset seed gives a sequence that differs from the lattice values of noise and fbm
    // called with the same seed.
    return hash01(x, y, seed + 911);
}

// Cellular noise on a wrapping grid of cells x cells jittered points: the distances to the
// nearest and second nearest point, and the nearest point's cell.
struct Cell
{
    // Both distances start far beyond any distance on the tile, so the first point checked always
    // replaces them.
    double f1 = 1e9, f2 = 1e9;
    int id = 0;
};
Cell cellular(double x, double y, int cells, int seed, double jitter = 0.8)
{
    // Cell side in pixels; for example, 5 cells give 8 px cells.
    const double size = double(N) / cells;
    const int cxi = int(std::floor(x / size)), cyi = int(std::floor(y / size));
    Cell c;
    // Searches a 5 x 5 block of cells around the pixel's cell, because a jittered point in a
    // neighbouring cell can lie nearer than the point of the pixel's own cell.
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const int gx = cxi + i, gy = cyi + j;
            const int wx = wrap(gx, cells), wy = wrap(gy, cells);
            // Jitter is hashed from the wrapped cell, so a cell's point is the same wherever it is
            // seen. It is placed at the unwrapped gx, so distances across the tile edge go to the
            // copy beside the pixel.
            const double px = (gx + 0.5 + (hash01(wx, wy, seed) - 0.5) * jitter) * size;
            const double py = (gy + 0.5 + (hash01(wx, wy, seed + 1) - 0.5) * jitter) * size;
            const double d = std::hypot(px - x, py - y);
            // Keeps the two smallest distances in order. A new nearest point pushes the old
            // nearest down to second place.
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                // The id comes from the wrapped cell, so every copy of a cell shares one id, in
                // the range 0 to cells * cells - 1.
                c.id = wy * cells + wx;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    }
    return c;
}

// k full sine cycles across the tile; a whole-number k repeats exactly at the edge.
double wave(double k, double t)
{
    return std::sin(2 * Pi * k * t / N);
}

using Texture = std::function<C(int x, int y)>;

// --- families ----------------------------------------------------------------------

// Short thin fibres lying in every direction, wrapping around the tile edges: how much of
// the pixel (x, y) they cover, and whether the fibre is lighter (+1) or darker (-1).
struct Fibres
{
    // One straight piece of a fibre, from (x0, y0) to (x1, y1). sign is +1 for a lighter fibre and
    // -1 for a darker one.
    struct Segment
    {
        double x0, y0, x1, y1, sign;
    };
    std::vector<Segment> segments;

    // Each fibre is four equal straight pieces from a hashed start point and angle. The angle
    // turns by a fixed hashed bend after each piece, so the fibre curves gently. A count of 0
    // leaves no segments.
    Fibres(int count, double minLength, double maxLength, int seed)
    {
        for (int k = 0; k < count; ++k) {
            double x = hash01(k, 1, seed) * N, y = hash01(k, 2, seed) * N;
            // Angles cover only half a turn, because a line looks the same in both directions.
            double angle = hash01(k, 3, seed) * Pi;
            const double length = minLength + (maxLength - minLength) * hash01(k, 4, seed);
            const double bend = (hash01(k, 5, seed) - 0.5) * 0.5;
            // About 70% of fibres are lighter than the paper and the rest darker.
            const double sign = hash01(k, 6, seed) < 0.7 ? 1 : -1;
            const int pieces = 4;
            for (int i = 0; i < pieces; ++i) {
                const double nx = x + std::cos(angle) * length / pieces;
                const double ny = y + std::sin(angle) * length / pieces;
                segments.push_back({x, y, nx, ny, sign});
                x = nx;
                y = ny;
                angle += bend;
            }
        }
    }

    // For each segment, measures the distance from the pixel centre and from copies of it shifted
    // by one tile in each direction, so a fibre that crosses an edge reappears on the far side.
    double at(int px, int py, double width) const
    {
        double cover = 0;
        for (const Segment &s : segments) {
            double best = 1e9;
            for (int oy = -1; oy <= 1; ++oy) {
                for (int ox = -1; ox <= 1; ++ox) {
                    const double qx = px + 0.5 + ox * N, qy = py + 0.5 + oy * N;
                    const double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
                    // The pixel is projected onto the segment and clamped to its ends. The 1e-9
                    // floor keeps a zero-length piece from dividing by zero.
                    const double t = clamp01(((qx - s.x0) * vx + (qy - s.y0) * vy) /
                                             std::max(1e-9, vx * vx + vy * vy));
                    best = std::min(best, std::hypot(qx - (s.x0 + t * vx), qy - (s.y0 + t * vy)));
                }
            }
            // Full strength on the line, fading over one pixel. For width 0.7 the coverage is 0.85
            // at distance 0, 0.5 at distance 0.35 and 0 from 0.85 on.
            const double c = clamp01(width / 2 + 0.5 - best) * s.sign;
            // The strongest fibre wins instead of the coverages being added, so crossing fibres do
            // not double in brightness.
            if (std::fabs(c) > std::fabs(cover))
                cover = c;
        }
        return cover;
    }
};

// Paper: the base colour shaded by amount times low-frequency clouds plus per-pixel grain.
// Optional fibres give a shade in colour steps, and optional flecks give the fraction of pixels
// that get specks.
Texture paper(uint32_t base, double amount, int seed, double fibres = 0, double flecks = 0)
{
    // Built once outside the lambda and shared through shared_ptr, so copies of the Texture reuse
    // the same segments. The fibres are queried only when fibres > 0.
    const auto strands = std::make_shared<Fibres>(fibres > 0 ? 26 : 0, 6, 16, seed);
    return [=](int x, int y) {
        C c = hex(base);
        const double cloud = fbm(x, y, 4, 4, 3, seed) - 0.5;
        const double fine = grain(x, y, seed) - 0.5;
        c = shade(c, amount * (1.2 * cloud + 0.8 * fine));
        if (fibres > 0)
            c = shade(c, fibres * strands->at(x, y, 0.7));
        // grain is spread evenly over 0..1, so a flecks value of 0.02 darkens about 2% of the
        // pixels.
        if (flecks > 0 && grain(x, y, seed + 3) > 1 - flecks)
            c = mix(c, hex(0x8C8272), 0.25 + 0.3 * grain(x, y, seed + 4));
        return c;
    };
}

Texture laidPaper(uint32_t base, int seed)
{
    return [=](int x, int y) {
        C c =
            shade(hex(base), 3 * (grain(x, y, seed) - 0.5) + 3 * (fbm(x, y, 4, 4, 2, seed) - 0.5));
        // Every even row is slightly darker; with 40 rows the pattern wraps.
        if (y % 2 == 0)
            c = shade(c, -2.5);
        // Darker columns at x = 9 and x = 29. Their spacing of 20 divides 40, so the pattern stays
        // seamless.
        if (x % 20 == 9)
            c = shade(c, -4);
        return c;
    };
}

// Threads of a plain weave: warp on one checker colour, weft on the other. Each thread's
// brightness changes slowly along it (slubs).
Texture weave(uint32_t base, uint32_t dark, double contrast, int threadWidth, int seed)
{
    return [=](int x, int y) {
        // Squares of threadWidth pixels in a checker pattern decide whether the warp or the weft
        // is on top.
        const int tx = x / threadWidth, ty = y / threadWidth;
        const bool warp = (tx + ty) % 2 == 0;
        // Warp threads are numbered by column and weft threads by row. The number picks a fixed
        // brightness offset for the whole thread.
        const int thread = warp ? x / threadWidth : y / threadWidth;
        // The noise has one lattice cell per thread across it and 4 cells along it, so brightness
        // drifts slowly along each thread. threadWidth must divide 40 for this to wrap.
        const double along = 0.6 * (warp ? noise(x, y, N / threadWidth, 4, seed)
                                         : noise(x, y, 4, N / threadWidth, seed + 3)) +
                             0.4 * hash01(thread, warp ? 1 : 2, seed);
        // Round the thread across its width.
        const double pos =
            warp ? (x % threadWidth + 0.5) / threadWidth : (y % threadWidth + 0.5) / threadWidth;
        // A half sine across the thread makes it brighter in the middle. With threadWidth 1, pos
        // is always 0.5 and round is always 1.
        const double round = std::sin(Pi * pos);
        double t = 0.72 + 0.3 * (along - 0.5) + 0.3 * (round - 0.5) + (warp ? 0.05 : -0.05);
        t += 0.15 * (grain(x, y, seed) - 0.5);
        // contrast stretches t around 0.72; a contrast of 1 leaves t as it is.
        return mix(hex(dark), hex(base), clamp01(0.72 + (t - 0.72) * contrast));
    };
}

Texture twill(uint32_t light, uint32_t dark, int seed, bool flecks)
{
    return [=](int x, int y) {
        // Pixels with (x + y) mod 4 equal to 0 or 1 are light and the rest dark, which gives 2 px
        // diagonal bands. The period of 4 divides 40, so the bands wrap.
        const int d = wrap(x + y, 4);
        double t = d < 2 ? 0.85 : 0.35;
        t += 0.2 * (noise(x, y, 8, 20, seed) - 0.5) + 0.1 * (grain(x, y, seed) - 0.5);
        C c = mix(hex(dark), hex(light), clamp01(t));
        // About 7% of pixels get a light fleck.
        if (flecks && grain(x, y, seed + 1) > 0.93)
            c = mix(c, hex(0xFFFFFF), 0.35);
        return c;
    };
}

// The average of a smooth texture over 4 x 4 points of the pixel, so fine lines and round
// edges are anti-aliased.
C supersample(const std::function<C(double, double)> &f, int x, int y)
{
    // Samples at offsets 0.125, 0.375, 0.625 and 0.875 on each axis, the centres of a 4 x 4 grid
    // inside the pixel.
    C sum;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const C c = f(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
    }
    return {sum.r / 16, sum.g / 16, sum.b / 16};
}

Texture marble(uint32_t base, uint32_t vein, int kx, int ky, double turbulence, int seed)
{
    const auto at = [=](double x, double y) {
        // Whole-number kx and ky make the straight part of the phase repeat over the tile. The fbm
        // term bends the veins by up to half a cycle times turbulence.
        const double t = 2 * Pi * (double(kx) * x + double(ky) * y) / N +
                         turbulence * (fbm(x, y, 2, 2, 3, seed) - 0.5) * 2 * Pi;
        // Veins lie where sin(t) is near 0. The fifth power narrows them: |sin t| = 0.5 gives only
        // about 0.03.
        const double v = std::pow(1 - std::fabs(std::sin(t)), 5);
        // A thinner secondary vein at twice the frequency, offset so it does not sit on the main
        // veins.
        const double fine = std::pow(1 - std::fabs(std::sin(2 * t + 1.3)), 10) * 0.35;
        const C c = shade(hex(base), 7 * (fbm(x, y, 4, 4, 3, seed + 9) - 0.5));
        return mix(c, hex(vein), clamp01(0.5 * v + fine));
    };
    // Veins are thin and curved, so each pixel averages 16 samples to avoid jagged edges.
    return [=](int x, int y) { return supersample(at, x, y); };
}

Texture travertine(int seed)
{
    return [=](int x, int y) {
        // Ten cells down the tile against two across stretch the noise into horizontal bands.
        const double bands = fbm(x, y, 2, 10, 3, seed);
        C c = mix(hex(0xE9DDC6), hex(0xD5C2A0), smoothstep(0.35, 0.7, bands));
        c = shade(c, 5 * (grain(x, y, seed) - 0.5));
        // About 3% of pixels become pits.
        if (grain(x, y, seed + 4) > 0.97)
            c = mix(c, hex(0xB49E78), 0.5);
        return c;
    };
}

Texture onyx(int seed)
{
    return [=](int x, int y) {
        // Two bands down the tile, each moved by fbm by up to 9 px up or down (0.5 * 6 * 3).
        const double t = 2 * Pi * (double(y) + 6 * (fbm(x, y, 3, 3, 3, seed) - 0.5) * 3) / N * 2;
        const double v = 0.5 + 0.5 * std::sin(t);
        // Squaring v pushes most pixels toward the first colour.
        return mix(hex(0xF7EBD3), hex(0xEBCFA0), v * v);
    };
}

Texture granite(int seed)
{
    return [=](int x, int y) {
        const double g = grain(x, y, seed);
        C c = shade(hex(0xDCD9D5), 14 * (noise(x, y, 20, 20, seed + 1) - 0.5));
        // Thresholds on one grain value share the pixels: above 0.9 about 10% dark specks, below
        // 0.09 about 9% tinted ones, and 0.84 to 0.9 about 6% lighter ones. The order of the tests
        // keeps these ranges apart.
        if (g > 0.9)
            c = mix(c, hex(0x6A6560), 0.6);
        else if (g < 0.09)
            c = mix(c, hex(0xC7A49A), 0.6);
        else if (g > 0.84)
            c = shade(c, 10);
        return c;
    };
}

Texture terrazzo(int seed)
{
    const std::array<uint32_t, 5> chips = {0xC9B9A6, 0xB7C4C2, 0xD8B4A6, 0x9E9A94, 0xE2D3B8};
    const auto at = [=](double x, double y) {
        const Cell cell = cellular(x, y, 5, seed, 0.9);
        // Each cell gets one chip with a hashed radius from 1.6 to 3 px around its jittered point.
        const double radius = 1.6 + 1.4 * hash01(cell.id, 3, seed);
        // Falling ramp: fully chip inside radius - 0.3 and none beyond radius + 0.3.
        const double cover = smoothstep(radius + 0.3, radius - 0.3, cell.f1);
        // The chip colour is picked by cell id from the five colours. The factor 0.85 lets a
        // little of the ground show through.
        return mix(hex(0xEFEBE4), hex(chips[size_t(cell.id) % chips.size()]), 0.85 * cover);
    };
    // Grain is added after supersampling, so it stays one value per pixel and is not averaged
    // away.
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 4 * (grain(x, y, seed) - 0.5)); };
}

// Wood: grain lines running down the tile, bent by slow noise.
Texture wood(uint32_t light, uint32_t dark, double lines, double strength, int seed,
             double pores = 0)
{
    return [=](int x, int y) {
        // Two cells across and one down give a slow sideways bend of up to half a cycle.
        const double bend = fbm(x, y, 2, 1, 3, seed) - 0.5;
        // lines grain lines across the tile, moved sideways by up to 0.8 of a cycle.
        const double t = 2 * Pi * (lines * x / N + 1.6 * bend);
        double v = 0.5 + 0.5 * std::sin(t);
        // Cubing sharpens the dark lines: v = 0.5 becomes 0.125.
        v = std::pow(v, 3);
        double m = strength * v + 0.18 * (noise(x, y, 20, 3, seed + 2) - 0.5);
        m += 0.08 * (grain(x, y, seed) - 0.5);
        C c = mix(hex(light), hex(dark), clamp01(m));
        // Pores appear where fine noise, 40 by 8 cells, exceeds 1 - pores.
        if (pores > 0 && noise(x, y, 40, 8, seed + 6) > 1 - pores)
            c = mix(c, hex(dark), 0.55);
        return c;
    };
}

Texture bamboo(int seed)
{
    return [=](int x, int y) {
        // Six light and dark stripes across the tile, plus a little noise stretched along the
        // cane.
        double m = 0.25 * (0.5 + 0.5 * std::sin(2 * Pi * 6.0 * x / N)) +
                   0.15 * (noise(x, y, 20, 2, seed) - 0.5);
        // A node across the cane at y = 20. It fades with distance like a bell curve of width 1.1
        // px, measured around the ring so it wraps.
        const double node = std::exp(-std::pow(ringDistance(y, 20) / 1.1, 2));
        m += 0.55 * node;
        // A narrow dark line just below the node, for y between 20.9 and 22.1.
        if (ringDistance(y, 21.5) < 0.6)
            m -= 0.15;
        return mix(hex(0xEEDDA5), hex(0xB89B55), clamp01(m));
    };
}

Texture cork(int seed)
{
    return [=](int x, int y) {
        const Cell cell = cellular(x + 0.5, y + 0.5, 10, seed);
        // Each cell gets its own hashed darkness. Borders, where f2 - f1 is small, get up to 0.35
        // more.
        double m = 0.4 * hash01(cell.id, 1, seed) + 0.35 * smoothstep(0.9, 0.0, cell.f2 - cell.f1);
        m += 0.25 * (grain(x, y, seed) - 0.5);
        return mix(hex(0xD9B68C), hex(0x9C7149), clamp01(m));
    };
}

Texture strata(uint32_t light, uint32_t dark, int seed, double amount)
{
    return [=](int x, int y) {
        // Two cells across and six down make soft horizontal layers. amount caps how far they move
        // toward the dark colour.
        const double bands = fbm(x, y, 2, 6, 3, seed);
        C c = mix(hex(light), hex(dark), clamp01(amount * smoothstep(0.3, 0.75, bands)));
        return shade(c, 8 * (grain(x, y, seed) - 0.5));
    };
}

Texture slate(int seed)
{
    return [=](int x, int y) {
        // Ten cells down against three across, with 4 octaves, gives thin layers.
        const double layers = fbm(x, y, 3, 10, 4, seed);
        C c = mix(hex(0xB8BEC4), hex(0x929AA3), smoothstep(0.3, 0.7, layers));
        return shade(c, 5 * (grain(x, y, seed) - 0.5));
    };
}

Texture pebbles(int cells, bool small, int seed)
{
    const std::array<uint32_t, 6> stones = {0xD8D2C8, 0xC9C0B2, 0xE3DDD3,
                                            0xBDB5AA, 0xD6CBBB, 0xCCC9C4};
    return [=](int x, int y) {
        const Cell cell = cellular(x + 0.5, y + 0.5, cells, seed);
        // The stone colour is picked from the cell id, with the seed added so tiles of the same
        // size differ.
        C c = hex(stones[size_t(cell.id * 7 + seed) % stones.size()]);
        c = shade(c, (small ? 10 : 6) * (hash01(cell.id, 5, seed) - 0.5));
        // Rounded shading: lighter towards the middle, a dark joint between stones.
        c = shade(c, 10 * (1 - smoothstep(0, 0.6 * N / cells, cell.f1)) - 5);
        const double edge = cell.f2 - cell.f1;
        // Joints lie where the two nearest points are almost equally far. They are 0.9 px wide for
        // small stones and 1.3 px for large ones.
        c = mix(c, hex(0x8F877C), 0.6 * smoothstep(small ? 0.9 : 1.3, 0.0, edge));
        return shade(c, 4 * (grain(x, y, seed) - 0.5));
    };
}

Texture concrete(int seed)
{
    return [=](int x, int y) {
        C c = shade(hex(0xCFCDC9), 14 * (fbm(x, y, 5, 5, 4, seed) - 0.5));
        c = shade(c, 8 * (grain(x, y, seed) - 0.5));
        // About 2.5% of pixels become dark pits.
        if (grain(x, y, seed + 2) > 0.975)
            c = shade(c, -35);
        return c;
    };
}

Texture sand(uint32_t base, int seed, double ripple)
{
    return [=](int x, int y) {
        // Four ripples down the tile, each moved by fbm by up to 0.4 of a cycle.
        const double t = 2 * Pi * (4.0 * y / N + 0.8 * (fbm(x, y, 2, 2, 2, seed) - 0.5));
        C c = shade(hex(base), ripple * std::sin(t));
        return shade(c, 12 * (grain(x, y, seed) - 0.5));
    };
}

Texture ice(int seed)
{
    return [=](int x, int y) {
        const Cell cell = cellular(x + 0.5, y + 0.5, 4, seed);
        C c = mix(hex(0xDDEBF3), hex(0xEFF6FA), fbm(x, y, 3, 3, 3, seed));
        // Cracks are drawn where a pixel is almost equally far from two points, that is, along the
        // cell borders.
        const double crack = smoothstep(1.0, 0.0, cell.f2 - cell.f1);
        return mix(c, hex(0xFFFFFF), 0.8 * crack);
    };
}

// Soft gradients: a cosine between two colours along a direction, so the tile wraps.
Texture gradient(uint32_t a, uint32_t b, int kx, int ky, int seed)
{
    return [=](int x, int y) {
        // For kx = 0 and ky = 1, t is 0 at y = 0, 1 at y = 20 and 0 again at y = 40. Whole-number
        // k values keep it periodic.
        const double t = 0.5 - 0.5 * std::cos(2 * Pi * (double(kx) * x + double(ky) * y) / N);
        return shade(mix(hex(a), hex(b), t), 1.5 * (grain(x, y, seed) - 0.5));
    };
}

Texture glow(uint32_t a, uint32_t b, int seed)
{
    return [=](int x, int y) {
        // t is 1 at the corner (0, 0) and 0 at the centre (20, 20), where both cosines are -1.
        const double t = 0.25 * (2 + std::cos(2 * Pi * x / N) + std::cos(2 * Pi * y / N));
        return shade(mix(hex(a), hex(b), t), 1.5 * (grain(x, y, seed) - 0.5));
    };
}

Texture ripple(uint32_t a, uint32_t b, int seed)
{
    return [=](int x, int y) {
        // One cycle across the tile, moved by up to 0.15 of a cycle by a sine along y.
        const double t = 0.5 + 0.5 * std::sin(2 * Pi * (double(x) / N + 0.15 * wave(1, y)));
        return shade(mix(hex(a), hex(b), t), 1.5 * (grain(x, y, seed) - 0.5));
    };
}

Texture brushed(uint32_t a, uint32_t b, int seed)
{
    return [=](int x, int y) {
        const double t = 0.5 - 0.5 * std::cos(2 * Pi * y / N);
        // With 40 cells down and 2 across, the noise changes every row but slowly along it, which
        // gives horizontal streaks.
        const double lines = noise(x, y, 2, 40, seed) - 0.5;
        return shade(mix(hex(a), hex(b), t), 10 * lines);
    };
}

Texture silk(int seed)
{
    return [=](int x, int y) {
        // The sheen runs along x + 2y, wobbled by a sine of x. The coefficients 1 and 2 are whole
        // numbers, so it repeats at both edges.
        const double sheen =
            0.5 - 0.5 * std::cos(2 * Pi * (double(x) + 2.0 * y + 4 * wave(1, x)) / N);
        C c = mix(hex(0xEBDCE6), hex(0xFBF5F9), sheen);
        // Rows alternate by ±1.5 steps to suggest fine threads.
        return shade(c, (y % 2 == 0 ? 1.5 : -1.5) + 2 * (noise(x, y, 2, 40, seed) - 0.5));
    };
}

// Anti-aliased coverage of a disc of radius r around (cx, cy), repeated every period.
double dotCoverage(double x, double y, double cx, double cy, double r, double period)
{
    // remainder gives the signed offset to the nearest repeat, in -period/2..period/2. Coverage is
    // full within r - 0.5 and zero beyond r + 0.5. The period must divide 40 for the dots to wrap.
    const double dx = std::remainder(x + 0.5 - cx, period);
    const double dy = std::remainder(y + 0.5 - cy, period);
    return clamp01(r + 0.5 - std::hypot(dx, dy));
}

// Anti-aliased coverage of lines of width w at positions p, p + period, ... along t.
double lineCoverage(double t, double p, double period, double w)
{
    // Works the same way for lines: full within w/2 - 0.5 of a line and zero beyond w/2 + 0.5.
    const double d = std::fabs(std::remainder(t - p, period));
    return clamp01(w / 2 + 0.5 - d);
}

Texture dots(uint32_t base, uint32_t ink, double period, double r, bool staggered, int seed)
{
    return [=](int x, int y) {
        // One dot at the centre of each period cell. The staggered form adds a dot at the cell
        // corners.
        double cover = dotCoverage(x, y, period / 2, period / 2, r, period);
        if (staggered)
            cover = std::max(cover, dotCoverage(x, y, 0, 0, r, period));
        return shade(mix(hex(base), hex(ink), cover), 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture pinstripes(int seed)
{
    return [=](int x, int y) {
        // The line at 4 lies on the border between pixels 3 and 4, whose centres are each 0.5
        // away, so each pixel gets coverage 0.5.
        const double cover = lineCoverage(x + 0.5, 4, 8, 1);
        return shade(mix(hex(0xF4F2EB), hex(0xD3CBBA), cover), 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture gingham(uint32_t base, uint32_t band, uint32_t cross, int seed)
{
    return [=](int x, int y) {
        // 10 px squares: squares where both x and y fall in even squares get cross, those where
        // only one does get band, and the rest get base.
        const bool bx = (x / 10) % 2 == 0, by = (y / 10) % 2 == 0;
        C c = hex(bx && by ? cross : (bx || by) ? band : base);
        return shade(c, 4 * (noise(x, y, 20, 20, seed) - 0.5) + 2 * (grain(x, y, seed) - 0.5));
    };
}

// 1 on lines of width w (in units of t) at p, p + period, ...; 0 elsewhere. Averaged over
// the points of a pixel by supersample.
double onLine(double t, double p, double period, double w)
{
    // A hard 0/1 test. It is smooth only after supersample averages it over 16 points.
    return std::fabs(std::remainder(t - p, period)) < w / 2 ? 1 : 0;
}

double inDisc(double x, double y, double cx, double cy, double r, double period)
{
    // A hard 0/1 disc test repeated every period; like onLine, it needs supersample.
    return std::hypot(std::remainder(x - cx, period), std::remainder(y - cy, period)) < r ? 1 : 0;
}

Texture diamonds(int seed)
{
    const auto at = [](double x, double y) {
        // Lines along both diagonals every 20 px form diamonds.
        const double line = std::max(onLine(x + y, 0, 20, 1.5), onLine(x - y, 0, 20, 1.5));
        C c = mix(hex(0xF3EFE7), hex(0xD6CCBA), line);
        // Dots at (10, 0) and every 20 px from there.
        return mix(c, hex(0xC8B9A0), inDisc(x, y, 10, 0, 1.6, 20));
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 2 * (grain(x, y, seed) - 0.5)); };
}

Texture herringbone(int seed)
{
    const auto at = [](double x, double y) {
        // 10 px columns alternate the slope of their lines, which gives the herringbone.
        const bool even = int(std::floor(x / 10)) % 2 == 0;
        const double line = onLine(even ? x + y : y - x, 0, 5, 1.6);
        // A fainter seam at 70% marks each column border.
        const double seam = onLine(x, 0, 10, 0.8);
        return mix(hex(0xEEE8DC), hex(0xCFC1AA), std::max(line, seam * 0.7));
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 3 * (grain(x, y, seed) - 0.5)); };
}

Texture crosshatch(int seed)
{
    const auto at = [](double x, double y) {
        // A period of 8 gives five repeats across the tile in each diagonal direction.
        const double line = std::max(onLine(x + y, 0, 8, 1.2), onLine(x - y, 0, 8, 1.2));
        return mix(hex(0xF6F4EE), hex(0xDAD4C6), line);
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 2 * (grain(x, y, seed) - 0.5)); };
}

Texture waves(int seed)
{
    const auto at = [](double x, double y) {
        // Lines every 10 px from y = 5, bent by a sine with an amplitude of 2.2 px and a period of
        // 20 px.
        const double offset = 2.2 * std::sin(2 * Pi * x / 20.0);
        return mix(hex(0xEEF4F7), hex(0xBBD2DF), onLine(y - offset, 5, 10, 1.3));
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 2 * (grain(x, y, seed) - 0.5)); };
}

Texture graphPaper(int seed)
{
    return [=](int x, int y) {
        // A line at 0.5 with t = x + 0.5 lands exactly on pixel centres 0, 5, 10 and so on. Pixel
        // 0 gets full coverage and pixel 1, at distance 1, gets none.
        const double minor =
            std::max(lineCoverage(x + 0.5, 0.5, 5, 1), lineCoverage(y + 0.5, 0.5, 5, 1));
        // Major lines every 20 px are mixed in after the minor ones, so they win where both fall.
        const double major =
            std::max(lineCoverage(x + 0.5, 0.5, 20, 1), lineCoverage(y + 0.5, 0.5, 20, 1));
        C c = mix(hex(0xF8F8F5), hex(0xE3E6E4), minor);
        c = mix(c, hex(0xC9D6DF), major);
        return shade(c, 1.5 * (grain(x, y, seed) - 0.5));
    };
}

Texture stars(int seed)
{
    const auto at = [](double x, double y) {
        double cover = 0;
        // Stars at the four points, repeated every 40 px.
        const double points[4][2] = {{10, 10}, {30, 30}, {30, 10}, {10, 30}};
        for (int i = 0; i < 4; ++i) {
            const double dx = std::fabs(std::remainder(x - points[i][0], N));
            const double dy = std::fabs(std::remainder(y - points[i][1], N));
            // A four-pointed star: its arms run along the axes. The stars on one diagonal
            // are larger than those on the other.
            const double size = i < 2 ? 4.2 : 2.6;
            // On an axis (dy = 0) the star reaches out to size. On the diagonal (dx = dy = d) the
            // test is 5d < size. For size 4.2 the arms are 4.2 long, but the diagonal reaches only
            // 0.84.
            cover = std::max(cover, (dx + dy + 3 * std::sqrt(dx * dy)) < size ? 1.0 : 0.0);
        }
        return mix(hex(0xEEF1F7), hex(0xB8C5DE), cover);
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 2 * (grain(x, y, seed) - 0.5)); };
}

Texture bricks(int seed)
{
    return [=](int x, int y) {
        const int row = y / 10;
        // Odd rows are shifted by half a brick. With 20 px bricks, each row holds two bricks and
        // wraps.
        const int shifted = x + (row % 2) * 10;
        // Ids run from 0 to 7: two bricks in each of four rows.
        const int brick = row * 2 + (shifted / 20) % 2;
        // The last row and the last column of each brick are mortar.
        const bool mortar = y % 10 == 9 || shifted % 20 == 19;
        if (mortar)
            return shade(hex(0xF0EAE1), 4 * (grain(x, y, seed) - 0.5));
        // One tint per brick, hashed from its id.
        C c = shade(hex(0xE4C6B1), 14 * (hash01(brick, 0, seed) - 0.5));
        return shade(c, 8 * (grain(x, y, seed) - 0.5) + 6 * (noise(x, y, 10, 10, seed) - 0.5));
    };
}

Texture mosaic(int seed)
{
    const std::array<uint32_t, 6> colours = {0xDCE8E4, 0xE8E0D0, 0xE5D6DA,
                                             0xD8E0EC, 0xEEE7CF, 0xE1E6D5};
    return [=](int x, int y) {
        // 8 px cells: 7 px tiles with a 1 px grout line on the right and bottom.
        if (x % 8 == 7 || y % 8 == 7)
            return shade(hex(0xF6F4EF), 2 * (grain(x, y, seed) - 0.5));
        // Five cells a row, giving indices 0 to 24.
        const int cell = (y / 8) * 5 + x / 8;
        // hash01 is below 1, so the index is always below 6.
        C c = hex(colours[size_t(hash01(cell, 1, seed) * colours.size())]);
        return shade(c, 5 * (grain(x, y, seed) - 0.5));
    };
}

Texture scales(int seed)
{
    return [=](int x, int y) {
        // Rows of half circles, every other row shifted by half a scale.
        const int row = y / 10;
        // Half circles centred on the top of each row. Odd rows move the centre from x = 10 to x =
        // 0.
        const double cx = (row % 2 == 0) ? 10 : 0;
        // dx runs from -10 to 10 around the nearest centre; dy is measured down from the row's
        // top.
        const double dx = std::remainder(x + 0.5 - cx, 20.0);
        const double dy = (y % 10) + 0.5;
        const double r = std::hypot(dx, dy);
        // A rim at radius 9.5, fully drawn within 0.2 px and gone 1.2 px away.
        const double ring = clamp01(1.2 - std::fabs(r - 9.5));
        // Scales are lighter toward their edge.
        C c = mix(hex(0xE4EEEA), hex(0xF3F8F6), clamp01(r / 10));
        c = mix(c, hex(0xB9CFC8), ring);
        return shade(c, 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture basket(int seed)
{
    return [=](int x, int y) {
        // 10 px squares alternate between horizontal and vertical strips.
        const bool across = ((x / 10) + (y / 10)) % 2 == 0;
        const double t = across ? (y % 10 + 0.5) : (x % 10 + 0.5);
        // Each square holds three strips of 10/3 px. stripe is the position across a strip, from 0
        // to 1.
        const double stripe = std::fmod(t, 10.0 / 3) / (10.0 / 3);
        // Each strip is brightest in the middle, where m is up to 0.75, and darkest at its edges,
        // where m is 0.25.
        double m = 0.25 + 0.5 * std::sin(Pi * stripe);
        m += 0.1 * (grain(x, y, seed) - 0.5);
        return mix(hex(0xCBB790), hex(0xEFE3C8), clamp01(m));
    };
}

Texture chevron(int seed)
{
    return [=](int x, int y) {
        // A triangle wave in x, from 0 to 10 with a period of 20, shifts the bands into a zigzag.
        const double zig = std::fabs(std::remainder(x + 0.5, 20.0));
        const double t = std::fmod(y + 0.5 + zig + 40.0, 10.0);
        const double cover = clamp01(std::min(t, 5.0) - std::max(0.0, t - 5.0));
        // The first half of each 10 px period is one band.
        const double band = t < 5 ? 1 : 0;
        (void)cover;
        return shade(mix(hex(0xF4F1EA), hex(0xE3DCCD), band), 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture rings(int seed)
{
    return [=](int x, int y) {
        const double dx = std::remainder(x + 0.5 - 10, 20.0);
        const double dy = std::remainder(y + 0.5 - 10, 20.0);
        // r is the distance to the nearest centre; centres sit at (10, 10) and every 20 px from
        // there.
        const double r = std::hypot(dx, dy);
        const double cover =
            std::max(clamp01(1.0 - std::fabs(r - 7)), clamp01(0.8 - std::fabs(r - 3.5)));
        return shade(mix(hex(0xF3F1F6), hex(0xD1CBDD), cover), 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture leaves(int seed)
{
    return [=](int x, int y) {
        double cover = 0;
        // Centre x, centre y, and the direction of the turn (+1 or -1) for each leaf.
        const std::array<std::array<double, 3>, 4> leaf = {
            {{10, 10, 1}, {30, 30, -1}, {30, 8, 1}, {9, 31, -1}}};
        for (const auto &l : leaf) {
            const double dx = std::remainder(x + 0.5 - l[0], N);
            const double dy = std::remainder(y + 0.5 - l[1], N);
            // An ellipse turned by 45 degrees one way or the other.
            const double u = (dx + l[2] * dy) / std::sqrt(2.0),
                         v = (dx - l[2] * dy) / std::sqrt(2.0);
            // e is 1 on an ellipse with semi-axes of about 4.5 px along u and 1.7 px along v.
            const double e = std::sqrt((u * u) / 20.0 + (v * v) / 3.0);
            // Full coverage for e up to 2/3, fading to nothing at e = 1.
            cover = std::max(cover, clamp01((1 - e) * 3));
        }
        C c = mix(hex(0xF3F7EE), hex(0xC9DDBC), cover);
        return shade(c, 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture trellis(int seed)
{
    return [=](int x, int y) {
        // Diagonal lines once per tile, 2 px wide. The +1 moves the first line off the second.
        const double a = lineCoverage(x + y + 1, 0, 40, 2);
        const double b = lineCoverage(x - y, 0, 40, 2);
        // Dots at (0, 20) and (20, 0).
        const double dot =
            std::max(dotCoverage(x, y, 0, 20, 1.6, 40), dotCoverage(x, y, 20, 0, 1.6, 40));
        C c = mix(hex(0xF5F1E8), hex(0xD7CAB2), std::max(a, b));
        c = mix(c, hex(0xC7B491), dot);
        return shade(c, 2 * (grain(x, y, seed) - 0.5));
    };
}

Texture clouds(int seed)
{
    return [=](int x, int y) {
        // Five octaves with a gain of 0.55 keep more fine detail than the default of 0.5.
        const double f = fbm(x, y, 2, 2, 5, seed, 0.55);
        return mix(hex(0xCFE3F4), hex(0xF8FBFE), smoothstep(0.35, 0.7, f));
    };
}

Texture water(int seed)
{
    return [=](int x, int y) {
        const double f = fbm(x, y, 2, 3, 3, seed);
        // Three bands down the tile, shifted by fbm by up to 1.5 cycles.
        const double v = 0.5 + 0.5 * std::sin(2 * Pi * (3.0 * y / N + 1.5 * f));
        // The power of 2.5 keeps most pixels near the first colour, with narrow highlights.
        return mix(hex(0xCDE4EC), hex(0xEDF6F9), std::pow(v, 2.5));
    };
}

Texture leather(int seed)
{
    const auto at = [=](double x, double y) {
        const Cell cell = cellular(x, y, 5, seed);
        const C c = shade(hex(0xC39A78), 10 * (fbm(x, y, 4, 4, 3, seed) - 0.5));
        // Creases follow the cell borders, darkest where f2 - f1 falls toward 0.2.
        return mix(c, hex(0x94694A), 0.6 * smoothstep(0.9, 0.2, cell.f2 - cell.f1));
    };
    return
        [=](int x, int y) { return shade(supersample(at, x, y), 5 * (grain(x, y, seed) - 0.5)); };
}

Texture suede(int seed)
{
    return [=](int x, int y) {
        // Six cells down against three across give a slight vertical nap.
        C c = shade(hex(0xCDB598), 14 * (fbm(x, y, 3, 6, 4, seed) - 0.5));
        return shade(c, 6 * (grain(x, y, seed) - 0.5));
    };
}

// Watercolour: two soft washes of colour over white paper.
Texture watercolour(int seed)
{
    return [=](int x, int y) {
        const double a = smoothstep(0.45, 0.75, fbm(x, y, 2, 2, 4, seed));
        // The second wash uses a far-off seed, so its patches do not line up with the first.
        const double b = smoothstep(0.5, 0.8, fbm(x, y, 2, 2, 4, seed + 50));
        C c = mix(hex(0xFAF8F3), hex(0xE2ECF4), a);
        c = mix(c, hex(0xF3E3EA), b * 0.8);
        return shade(c, 3 * (grain(x, y, seed) - 0.5));
    };
}

Texture frost(int seed)
{
    return [=](int x, int y) {
        const Cell a = cellular(x + 0.5, y + 0.5, 6, seed);
        // A second, coarser cell grid adds larger, fainter cracks over the fine ones.
        const Cell b = cellular(x + 0.5, y + 0.5, 3, seed + 7);
        C c = mix(hex(0xDCE8F0), hex(0xEDF3F7), fbm(x, y, 4, 4, 2, seed));
        c = mix(c, hex(0xFFFFFF), 0.7 * smoothstep(0.8, 0.0, a.f2 - a.f1));
        return mix(c, hex(0xFFFFFF), 0.5 * smoothstep(1.0, 0.0, b.f2 - b.f1));
    };
}

Texture dark(uint32_t base, double amount, int seed)
{
    return [=](int x, int y) {
        // A dark base with large cloudy variation scaled by amount, plus grain.
        C c = shade(hex(base), amount * (fbm(x, y, 3, 3, 4, seed) - 0.5));
        return shade(c, 4 * (grain(x, y, seed) - 0.5));
    };
}

// Tile numbers 101 to 182, in the order of the tile grid (nine rows of nine).
std::vector<Texture> allTiles()
{
    // Position i gives tile number 101 + i. main checks that there are 82 entries, so adding or
    // removing one breaks the run until that count changes too.
    return {
        // Row 1: papers. Tile 101, the default, is a plain light paper.
        paper(0xF6F4EE, 5, 1),
        paper(0xF4EBD6, 7, 2, 5),
        paper(0xEDE9E0, 6, 3, 0, 0.02),
        paper(0xF0E1BF, 16, 4, 3),
        paper(0xF5F3EA, 4, 5, 9),
        laidPaper(0xF2EFE6, 6),
        paper(0xDDC6A0, 12, 7, 8),
        paper(0xE4E9EF, 6, 8, 4),
        paper(0xF5E6E2, 6, 9, 4),
        // Row 2: linen, canvas and fabrics.
        weave(0xEDE5D5, 0xCDBFA4, 1.0, 1, 10),
        weave(0xF6F4EF, 0xDAD4C8, 1.0, 1, 11),
        weave(0xEAE1CC, 0xC2B391, 1.2, 2, 12),
        weave(0xD8C29C, 0x9E845D, 1.3, 2, 13),
        twill(0xC6D6E8, 0x8FA9C8, 14, true),
        twill(0xE2E2DE, 0xBDBDB6, 15, false),
        weave(0xF2F5FA, 0xBCCBE0, 1.1, 1, 16),
        silk(17),
        suede(18), // felt
        // Row 3: marble and polished stone.
        marble(0xF3F2EF, 0x9D9C99, 1, 2, 1.2, 19),
        marble(0xF0E8D9, 0xB5A184, 2, 1, 1.1, 20),
        marble(0xE1EBE2, 0x75957F, 1, -1, 1.3, 21),
        marble(0xF3E2DE, 0xB68C86, 1, 1, 1.2, 22),
        marble(0xE4E9EF, 0x8494A8, 2, -1, 1.0, 23),
        travertine(24),
        onyx(25),
        granite(26),
        terrazzo(27),
        // Row 4: woods.
        wood(0xF0DDBC, 0xCFA56F, 4, 0.6, 28),
        wood(0xF4E8D2, 0xD9BE94, 6, 0.45, 29),
        wood(0xDFBE8F, 0xA97C4A, 5, 0.65, 30, 0.06),
        wood(0xEED6A6, 0xC28E4E, 3, 0.8, 31),
        wood(0xD39E76, 0x9C5E3B, 5, 0.6, 32),
        wood(0x8A6A50, 0x4E3726, 4, 0.7, 33),
        bamboo(34),
        wood(0xD4CFC6, 0x9F988C, 7, 0.55, 35),
        cork(36),
        // Row 5: stone and earth.
        strata(0xEBD5B0, 0xCFAF80, 37, 1.0),
        slate(38),
        strata(0xEEEAE0, 0xD6CFBF, 39, 0.9),
        pebbles(4, false, 40),
        concrete(41),
        strata(0xE3A985, 0xC98763, 42, 0.8),
        sand(0xF0DFBC, 43, 5),
        pebbles(8, true, 44),
        ice(45),
        // Row 6: soft gradients.
        gradient(0xD9E9F7, 0xF5F9FD, 0, 1, 46),
        gradient(0xFBE2D1, 0xFFF4EC, 1, 1, 47),
        gradient(0xDBF1E4, 0xF4FBF7, 0, 1, 48),
        gradient(0xE6DFF3, 0xF7F3FC, 1, -1, 49),
        glow(0xFFFCEB, 0xF9F0C4, 50),
        ripple(0xD3EDF0, 0xF0FAFB, 51),
        gradient(0xF6DAE2, 0xFEF2F5, 1, 0, 52),
        brushed(0xDCDDE1, 0xF3F4F6, 53),
        gradient(0xFBE3CB, 0xF6D8E2, 0, 1, 54),
        // Row 7: quiet patterns.
        dots(0xF6F4EE, 0xD2CABA, 10, 1.2, false, 55),
        pinstripes(56),
        gingham(0xFAFBFD, 0xDCE6F2, 0xC3D3E8, 57),
        diamonds(58),
        herringbone(59),
        crosshatch(60),
        waves(61),
        dots(0xFBF4E8, 0xEFDCC0, 20, 4, true, 62),
        graphPaper(63),
        // Row 8: more patterns.
        stars(64),
        bricks(65),
        mosaic(66),
        scales(67),
        basket(68),
        chevron(69),
        rings(70),
        leaves(71),
        trellis(72),
        // Row 9: textures, the last three dark for light text.
        clouds(73),
        water(74),
        leather(75),
        watercolour(77),
        frost(78),
        sand(0xEAD3A8, 79, 9),
        dark(0x2E3B54, 14, 80),
        dark(0x3B3F3C, 18, 81),
        dark(0x4A3A30, 16, 82),
        // 182: present among the resources, not offered in the grid.
        paper(0xC8C8C8, 6, 83),
    };
}

// --- 256 colours -------------------------------------------------------------------

using Rgb = std::array<int, 3>;

// Median cut: boxes of colours split at the median of their widest channel until there
// are 256 of them; the palette is each box's average. No dithering, so the tile stays
// seamless.
std::vector<Rgb> medianCut(std::vector<Rgb> pixels, size_t colours)
{
    // Counts distinct colours. If there are at most 256, they form the palette exactly and every
    // pixel maps to itself.
    std::vector<Rgb> distinct = pixels;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() <= colours)
        return distinct;

    // A box of pixels (duplicates kept, so they weigh in), with the channel that varies most and
    // that channel's spread.
    struct Box
    {
        std::vector<Rgb> px;
        int channel = 0;
        int range = 0;
    };
    auto measure = [](Box &b) {
        // Starting at -1 makes channel 0 the choice even when every channel has a spread of 0.
        // Ties keep the earlier channel.
        b.range = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (const Rgb &p : b.px) {
                lo = std::min(lo, p[size_t(c)]);
                hi = std::max(hi, p[size_t(c)]);
            }
            if (hi - lo > b.range) {
                b.range = hi - lo;
                b.channel = c;
            }
        }
    };
    std::vector<Box> boxes(1);
    boxes[0].px = std::move(pixels);
    measure(boxes[0]);
    while (boxes.size() < colours) {
        size_t best = boxes.size();
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Spread times the square root of the pixel count. A spread of 40 with 100 pixels
            // scores 400 and beats a spread of 60 with 25 pixels, which scores 300.
            const double score = double(boxes[i].range) * std::sqrt(double(boxes[i].px.size()));
            // A box with one pixel, or with no spread on its widest channel, is never split.
            if (boxes[i].range > 0 && boxes[i].px.size() > 1 && score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        // With no box left to split, the palette ends with fewer than 256 colours.
        if (best == boxes.size())
            break;
        Box &b = boxes[best];
        const size_t ch = size_t(b.channel);
        // Ties are broken on the whole colour, so the order and the cut are the same on every run.
        std::sort(b.px.begin(), b.px.end(), [ch](const Rgb &l, const Rgb &r) {
            return l[ch] != r[ch] ? l[ch] < r[ch] : l < r;
        });
        // Starts at the median and moves up past equal values. For values 3, 5, 5, 5, 8 the cut
        // moves from 2 to 4, leaving {3, 5, 5, 5} and {8}.
        size_t cut = b.px.size() / 2;
        // Keep equal values on one side.
        while (cut < b.px.size() && cut > 0 && b.px[cut][ch] == b.px[cut - 1][ch])
            ++cut;
        // If the cut runs off the end, it searches down from the median instead. For 3, 5, 5, 5, 5
        // it ends at 1, leaving {3} and {5, 5, 5, 5}.
        if (cut == b.px.size()) {
            cut = b.px.size() / 2;
            while (cut > 0 && b.px[cut][ch] == b.px[cut - 1][ch])
                --cut;
        }
        // A cut of 0 means the box cannot be split on this channel. A range of 0 keeps it from
        // being chosen again.
        if (cut == 0) {
            b.range = 0;
            continue;
        }
        Box other;
        // The upper part becomes a new box; both parts are measured again before the next round.
        other.px.assign(b.px.begin() + long(cut), b.px.end());
        b.px.resize(cut);
        measure(b);
        measure(other);
        boxes.push_back(std::move(other));
    }
    std::vector<Rgb> palette;
    for (const Box &b : boxes) {
        // The box average, rounded to nearest by adding n/2 before dividing.
        long sum[3] = {0, 0, 0};
        for (const Rgb &p : b.px)
            for (size_t c = 0; c < 3; ++c)
                sum[c] += p[c];
        const long n = long(b.px.size());
        palette.push_back(
            {int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)});
    }
    // Boxes with the same average collapse to one entry, so the palette can be shorter than the
    // number of boxes.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

// Evaluates the texture once per pixel, clamps and rounds each channel, and builds the palette
// from all 1600 pixels.
QImage render(const Texture &texture)
{
    std::vector<Rgb> pixels;
    pixels.reserve(N * N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const C c = texture(x, y);
            auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
            pixels.push_back({channel(c.r), channel(c.g), channel(c.b)});
        }
    }
    const std::vector<Rgb> palette = medianCut(pixels, 256);
    QList<QRgb> table;
    for (const Rgb &p : palette)
        table << qRgb(p[0], p[1], p[2]);
    // Pads the table to 256 entries with black. Padded entries are never used, because indices
    // come only from the palette.
    while (table.size() < 256)
        table << qRgb(0, 0, 0);

    QImage image(N, N, QImage::Format_Indexed8);
    image.setColorTable(table);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < N; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < N; ++x) {
            const Rgb &p = pixels[size_t(y * N + x)];
            // Nearest palette entry by squared RGB distance. On a tie the lower index wins.
            size_t best = 0;
            long bestDistance = -1;
            for (size_t i = 0; i < palette.size(); ++i) {
                const long dr = p[0] - palette[i][0], dg = p[1] - palette[i][1],
                           db = p[2] - palette[i][2];
                const long d = dr * dr + dg * dg + db * db;
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            line[x] = uchar(best);
        }
    }
    return image;
}

bool writeSheets(const std::vector<QImage> &tiles, const QDir &out)
{
    // Three tiles a sheet: each at its size, and below it the same tile 3 x 3 at twice the
    // size, where a seam would show as a line through the middle.
    for (size_t first = 0; first < tiles.size(); first += 3) {
        // The last sheet can hold fewer than three tiles.
        const size_t count = std::min<size_t>(3, tiles.size() - first);
        // 250 px per tile plus a 10 px margin. The height fits the tile at y = 10 and the 240 px
        // tiled block at y = 60, with 10 px below.
        QImage sheet(int(count) * 250 + 10, 310, QImage::Format_RGB32);
        sheet.fill(QColor(0x80, 0x80, 0x80));
        QPainter p(&sheet);
        for (size_t i = 0; i < count; ++i) {
            const QImage &t = tiles[first + i];
            const int x = 10 + int(i) * 250;
            p.drawImage(x, 10, t);
            // The 3 x 3 copies fill this image completely, so it needs no fill.
            QImage tiled(3 * N, 3 * N, QImage::Format_RGB32);
            QPainter tp(&tiled);
            for (int ty = 0; ty < 3; ++ty)
                for (int tx = 0; tx < 3; ++tx)
                    tp.drawImage(tx * N, ty * N, t);
            tp.end();
            // 120 px scaled to 240 px with nearest-neighbour sampling, so each pixel becomes a
            // crisp 2 x 2 block.
            p.drawImage(x, 60,
                        tiled.scaled(6 * N, 6 * N, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        p.end();
        // Each sheet is named after the number of its first tile: tiles101, tiles104, and so on.
        const QString name = QStringLiteral("tiles%1.png").arg(101 + first);
        if (!sheet.save(out.filePath(name)))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --sheet counts only as the first of exactly two arguments. Any other form except a lone
    // folder is a usage error with exit code 64.
    const bool sheet = args.size() == 3 && args.at(1) == QLatin1String("--sheet");
    if (args.size() != 2 && !sheet) {
        std::fprintf(stderr, "usage: maketiles [--sheet] FOLDER\n");
        return 64;
    }
    // In both forms the folder is the last argument.
    const QDir out(args.last());
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "maketiles: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    std::vector<QImage> tiles;
    for (const Texture &t : allTiles())
        tiles.push_back(render(t));
    // Guards the mapping from position to file name, so the names always run from tile101 to
    // tile182.
    if (tiles.size() != 82) {
        std::fprintf(stderr, "maketiles: %zu tiles instead of 82\n", tiles.size());
        return 1;
    }
    if (sheet)
        return writeSheets(tiles, out) ? 0 : 1;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // i = 0 gives tile101.bmp and i = 81 gives tile182.bmp.
        const QString path = out.filePath(QStringLiteral("tile%1.bmp").arg(101 + i));
        if (!tiles[i].save(path, "BMP")) {
            std::fprintf(stderr, "maketiles: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
