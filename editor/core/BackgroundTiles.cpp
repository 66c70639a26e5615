/*
 * Locates, numbers, reads and writes background tiles. Built-in tiles come from compiled-in
 * resources and sit in a 9 x 9 grid. gridCell, tileAt and gridPosition convert between grid pixels
 * and tile numbers in both directions. Tile files are read with the bitmap reader first and
 * written as 40 x 40 bitmaps built by tileBoxImage. themeTile picks between the default tile file
 * and a built-in tile for a theme.
 */
#include "BackgroundTiles.h"

#include "CardPainter.h"
#include "InstallFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

// The tiles are resources of EditorCore, a static library: they are registered by hand.
static void registerTileResources()
{
    // The function-local static is initialised once, so Q_INIT_RESOURCE runs on the first call
    // only and later calls cost nothing more.
    static const bool registered = [] {
        Q_INIT_RESOURCE(tiles);
        return true;
    }();
    (void)registered;
}

namespace Tiles {

QImage builtIn(int number)
{
    // The range ends at Unused, so 182 loads although the grid stops at 181; any number outside
    // 101 to 182 returns a null image without touching the resources.
    if (number < First || number > Unused)
        return {};
    // Registration must happen before the ":/tiles" path can resolve.
    registerTileResources();
    return QImage(QStringLiteral(":/tiles/%1.bmp").arg(number));
}

int gridCell(int pixel)
{
    if (pixel <= 0)
        return 1;
    // Pixel 85 gives (85 - 1) / 40 + 1 = 3, while pixel 40 stays in cell 1 because of the minus
    // one; values past 360 clamp to 9, and 0 or less is cell 1.
    return std::clamp((pixel - 1) / Pixels + 1, 1, GridCells);
}

int tileAt(QPoint pixel)
{
    // Point (85, 45) lies in row 2, column 3, so it gives 100 + 9 + 3 = tile 112.
    return 100 + (gridCell(pixel.y()) - 1) * GridCells + gridCell(pixel.x());
}

QPoint gridPosition(int number)
{
    // Tile 112 gives k = 11, so x = 40 * 2 = 80 and y = 40 * 1 = 40, a point inside the cell
    // tileAt maps back to 112; numbers below First give a negative k.
    const int k = number - First;
    return {Pixels * (k % GridCells), Pixels * (k / GridCells)};
}

QImage gridPicture()
{
    // The white fill shows wherever a tile image fails to load.
    QImage grid(GridPixels, GridPixels, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter p(&grid);
    // Each tile is loaded again from the resources on every call; Unused is not painted.
    for (int n = First; n <= Last; ++n)
        p.drawImage(gridPosition(n), builtIn(n));
    return grid;
}

QString picturesFolder(const InstallFolder &folder)
{
    return folder.entry(QStringLiteral("Pictures"));
}

QString defaultTileFile(const InstallFolder &folder)
{
    return folder.entry(QStringLiteral("Pictures\\DILT.itl"));
}

QImage readTileFile(const QString &path)
{
    // Tile files are Windows bitmaps as the editor writes them: read as such first, so
    // that a folder of tiles is read without asking every picture format about each file.
    {
        QImageReader bitmap(path, "BMP");
        if (bitmap.canRead()) {
            const QImage image = bitmap.read();
            if (!image.isNull())
                return image;
        }
    }
    // The fallback tries any installed format, chosen from the file's bytes rather than its
    // suffix.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QString name = QFileInfo(path).fileName();
    // The suffix may appear anywhere in the name, not only at its end.
    const bool icon = name.contains(QLatin1String(".ico"), Qt::CaseInsensitive) ||
                      name.contains(QLatin1String(".cur"), Qt::CaseInsensitive);
    if (icon) {
        // A large icon: the 32 x 32 picture of the file when it has one.
        QImage first;
        // imageCount() can be 0 when a format reports no count; max(1, ...) still makes one read.
        for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
            // The first image needs no jump; a failed jump ends the search with what was found so
            // far.
            if (i > 0 && !reader.jumpToImage(i))
                break;
            QImage image = reader.read();
            if (image.isNull())
                break;
            if (image.size() == QSize(32, 32))
                return image;
            if (first.isNull())
                first = image;
        }
        // With no 32 x 32 frame, the result is the first frame read, or null when none was read.
        return first;
    }
    return reader.read();
}

QByteArray tileFileBytes(const QImage &tileBox)
{
    // tileBoxImage crops or pads the picture to 40 x 40 on the default grey, and RGB32 drops any
    // alpha or palette before encoding.
    const QImage box = tileBoxImage(tileBox).convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure gives empty bytes, which writeTileFile reports as a failure.
    if (!box.save(&buffer, "BMP"))
        return {};
    return bytes;
}

FileLayer::WriteResult writeTileFile(const QString &path, const QImage &tileBox)
{
    const QByteArray bytes = tileFileBytes(tileBox);
    // When encoding fails, nothing reaches the disk, and the result names the Write step.
    if (bytes.isEmpty()) {
        FileLayer::WriteResult failed;
        failed.ok = false;
        failed.error = QStringLiteral("the picture cannot be encoded");
        failed.failedStep = FileLayer::WriteResult::Step::Write;
        return failed;
    }
    return FileLayer::writeWholeFile(path, bytes);
}

QStringList tileFileNames(const QString &folder)
{
    QDir dir(folder);
    // QDir::Hidden lists hidden tile files too, and the sort ignores case.
    return dir.entryList({QStringLiteral("*.itl")}, QDir::Files | QDir::Hidden,
                         QDir::Name | QDir::IgnoreCase);
}

QString nextFreeTileName(const QStringList &names)
{
    // The count starts at 0, so a list with no numbered names proposes Tile1.
    qint64 largest = 0;
    for (const QString &fileName : names) {
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        const QString name = dot < 0 ? fileName : fileName.left(dot);
        // The longest run of digits at the end, taken one character longer at a time.
        qint64 number = -1;
        // For "Tile12.itl", "2" gives 2, then "12" gives 12, then "e12" stops the run, so 12
        // counts and the proposal is Tile13; "Tile007" counts as 7.
        for (qsizetype length = 1; length <= name.size(); ++length) {
            const QStringView tail = QStringView(name).right(length);
            // Only ASCII digits extend the run; other Unicode digits end it.
            if (!tail.front().isDigit() || tail.front().unicode() > 127)
                break;
            bool ok = false;
            const qint64 n = tail.toLongLong(&ok);
            // The eighteen-nines cap stops the run before largest + 1 could overflow qint64.
            if (!ok || n > 999999999999999999LL)
                break;
            number = n;
        }
        // A name without trailing digits leaves -1, which never beats the starting 0.
        largest = std::max(largest, number);
    }
    return QStringLiteral("Tile%1").arg(largest + 1);
}

bool hiddenFromViewer(const QString &path)
{
    // A path shorter than eight characters is compared whole and cannot match.
    return path.right(8).toLower() == QLatin1String("dilt.itl");
}

QString viewerPath(const QString &folder, const QString &name)
{
    // Either separator counts, so a Windows-style folder gets no extra slash.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

ChosenTile themeTile(const Theme &theme, const InstallFolder &folder)
{
    const QString dilt = defaultTileFile(folder);
    // Only existence is checked here; the picture is whatever readTileFile returns, which is null
    // for an unreadable file.
    if (theme.tileSource == TileSource::DefaultFile && FileOrFolderExists(dilt))
        return {readTileFile(dilt), TileSource::DefaultFile};
    // A tileNumber outside 101 to 182 gives a null picture with the BuiltIn source.
    return {builtIn(theme.tileNumber), TileSource::BuiltIn};
}

} // namespace Tiles
