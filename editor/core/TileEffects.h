#pragma once

#include <QImage>
#include <QString>

#include <functional>

class InstallFolder;

// The image effects of the background tile. Each works on the tile box's pixels (normally
// 40 x 40) channel by channel: red = c mod 256, green = (c div 256) mod 256, blue =
// (c div 65536) mod 256 of the colour number c. Results are limited to 0 to 255 and
// rounded to the nearest whole number, halves to even.
enum class TileEffect
{
    // The entries of the "Effects" menu, numbered as they stand there.
    Lighten = 1,
    Sharpen = 2,
    Darken = 3,
    Invert = 4,
    Trilate = 5,
    Diffuse = 6,
    GrayScale = 7,
    Blur = 8,
};
QString effectName(TileEffect effect); // "Lighten" ... "Blur"

// Progress of an effect: the strip is filled from 0 to filled of scale. Effects that work
// from a snapshot have a scale of 2W (first taking the snapshot, then writing), the others
// of W, reported after each column.
using EffectProgress = std::function<void(int filled, int scale)>;
// A uniform random number in [0, 1), for Diffuse.
using UniformRandom = std::function<double()>;
// The program's generator: seeded once when first used, never again.
UniformRandom programRandom();

struct EffectEnvironment
{
    // Invert writes its work copy as IVT.tmp here (the installation folder) and deletes it.
    QString workFolder;
    UniformRandom random;
    EffectProgress progress;
};

// Applies one effect to tile (converted to 32-bit pixels when it is not).
void applyEffect(QImage &tile, TileEffect effect, const EffectEnvironment &environment);

// The colour sliders: each channel grows by Int(channel * percent / 100).
void applyColorSliders(QImage &tile, int red, int green, int blue,
                       const EffectProgress &progress = {});
// The brightness slider: value added to every channel.
void applyBrightness(QImage &tile, int value, const EffectProgress &progress = {});

// num / den rounded to the nearest whole number, halves to even (den > 0).
qint64 roundHalfEven(qint64 num, qint64 den);
