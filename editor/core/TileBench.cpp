/*
 * Holds the tile box picture, the saved picture and the before-effects picture, and moves them
 * between one another for each tile command; effects and file writes go through TileEffects and
 * Tiles. Every picture that enters the box passes setPicture, so the box stays 40 x 40 RGB32. All
 * three pictures start as the first built-in tile.
 */
#include "TileBench.h"

#include "CardPainter.h"

TileBench::TileBench(InstallFolder folder) : m_folder(std::move(folder))
{
    setPicture(Tiles::builtIn(Tiles::First));
    m_saved = m_picture;
    m_beforeEffects = m_picture;
}

void TileBench::setPicture(const QImage &picture)
{
    // The box holds its own 40 x 40 pixels: the top left of a larger picture, a smaller
    // one on the box's colour.
    m_picture = tileBoxImage(picture).convertToFormat(QImage::Format_RGB32);
}

void TileBench::openGrid()
{
    // The tile is saved before the grid tile replaces it in the box, so restoreSaved can bring it
    // back.
    m_saved = m_picture;
    setPicture(Tiles::builtIn(Tiles::Last));
}

int TileBench::chooseInGrid(QPoint pixel, bool effectsPanelOpen)
{
    const int number = Tiles::tileAt(pixel);
    m_number = number;
    setPicture(Tiles::builtIn(number));
    // With the panel closed, Image1 keeps the earlier tile, so a later Revert goes back past this
    // choice.
    if (effectsPanelOpen)
        m_beforeEffects = m_picture;
    m_source = TileSource::BuiltIn;
    return number;
}

void TileBench::restoreSaved()
{
    // No setPicture is needed here: m_saved was copied from the box and is already 40 x 40 RGB32.
    m_picture = m_saved;
}

TileBench::ViewerChoice TileBench::chooseFile(const QString &path, bool effectsPanelOpen)
{
    if (path.isEmpty() || !FileOrFolderExists(path))
        return ViewerChoice::Ignored;
    const QImage picture = Tiles::readTileFile(path);
    if (picture.isNull())
        return ViewerChoice::Ignored;
    setPicture(picture);
    m_beforeEffects = m_picture;
    const TileSource before = m_source;
    m_source = TileSource::DefaultFile;
    if (effectsPanelOpen)
        return ViewerChoice::PanelOpen;
    if (Tiles::writeTileFile(Tiles::defaultTileFile(m_folder), m_picture).ok)
        return ViewerChoice::Stored;
    // DILT.itl still holds the previous tile: the marker must not point at it.
    m_source = before;
    return ViewerChoice::StoreFailed;
}

void TileBench::applyEffect(TileEffect effect, const EffectEnvironment &environment)
{
    ::applyEffect(m_picture, effect, environment);
}

void TileBench::applyColorSliders(int red, int green, int blue, bool revertFirst,
                                  const EffectProgress &progress)
{
    // revertFirst makes slider moves absolute: each move starts again from Image1 instead of
    // piling onto the last result.
    if (revertFirst)
        revert();
    ::applyColorSliders(m_picture, red, green, blue, progress);
}

void TileBench::applyBrightness(int value, bool revertFirst, const EffectProgress &progress)
{
    if (revertFirst)
        revert();
    ::applyBrightness(m_picture, value, progress);
}

void TileBench::revert()
{
    // An empty Image1 leaves the tile as it is instead of blanking the box.
    if (!m_beforeEffects.isNull())
        setPicture(m_beforeEffects);
}

FileLayer::WriteResult TileBench::apply()
{
    const FileLayer::WriteResult result =
        Tiles::writeTileFile(Tiles::defaultTileFile(m_folder), m_picture);
    if (result.ok)
        m_source = TileSource::DefaultFile;
    return result;
}

FileLayer::WriteResult TileBench::saveAs(const QString &path) const
{
    return Tiles::writeTileFile(path, m_picture);
}
