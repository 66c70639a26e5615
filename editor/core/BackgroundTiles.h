#pragma once

#include "FileLayer.h"
#include "ThemeSettings.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

class InstallFolder;

// The background tiles: 81 built-in tiles chosen in a 9 x 9 grid, and tile files (*.itl)
// in the Pictures folder, among them the default tile file DILT.itl.
namespace Tiles {

// Built-in tiles 101 to 181, each 40 x 40 pixels with 256 colours; 182 is present and
// not offered.
constexpr int First = 101, Last = 181, Unused = 182;
constexpr int Pixels = 40;
// The tile grid picTilePics: nine rows of nine tiles, 360 x 360 pixels.
constexpr int GridCells = 9;
constexpr int GridPixels = GridCells * Pixels;

// The built-in tile with this number as the program holds it (256 colours); a null
// image for numbers other than 101 to 182.
QImage builtIn(int number);

// The column (or row) of the grid under a pixel: 1 for 0 to 40, 2 for 41 to 80, 3 for
// 81 to 120 and so on, 9 for 321 to 360; pixels outside the grid count as the edge cell.
int gridCell(int pixel);
// The tile under the point (pixels of the grid): 100 + (row - 1) * 9 + column.
int tileAt(QPoint pixel);
// Where tile number is painted in the grid: tile 101 + k at (40 (k mod 9), 40 (k div 9)).
QPoint gridPosition(int number);
// The grid with the 81 tiles painted in place.
QImage gridPicture();

// The Pictures folder and the default tile file in it.
QString picturesFolder(const InstallFolder &folder);
QString defaultTileFile(const InstallFolder &folder);

// The picture of a tile file: any format the picture loader reads, whatever the name
// ends in; names containing ".ico" or ".cur" are read as large (32 x 32) icons. Null
// when the file cannot be read.
QImage readTileFile(const QString &path);
// Writes the tile box's 40 x 40 pixels as a Windows bitmap at the screen's colour depth
// (24 bits), replacing the file only when the whole picture is written.
FileLayer::WriteResult writeTileFile(const QString &path, const QImage &tileBox);
// The bytes writeTileFile writes.
QByteArray tileFileBytes(const QImage &tileBox);

// The tile files of folder ("*.itl", any case), sorted by name as a file list shows them.
QStringList tileFileNames(const QString &folder);
// The name "Save Tile" proposes: "Tile" and one more than the largest number that ends a
// tile file's name (without its extension), or "Tile1" when none ends in a number of 1
// or more.
QString nextFreeTileName(const QStringList &tileFileNames);
// The tile viewer leaves out the default tile file: any path whose last eight characters
// are "dilt.itl" in any case (mydilt.itl too).
bool hiddenFromViewer(const QString &path);
// The full path the viewer keeps for a file: the folder with a trailing separator added
// when it has none, then the name.
QString viewerPath(const QString &folder, const QString &name);

// The tile a theme restores (step 12 of applying it): the default tile file when the theme
// names it and it can be read, else the built-in tile with the theme's number.
struct ChosenTile
{
    QImage picture;
    TileSource source = TileSource::BuiltIn;
};
ChosenTile themeTile(const Theme &theme, const InstallFolder &folder);

} // namespace Tiles
