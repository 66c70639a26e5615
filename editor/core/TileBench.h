#pragma once

#include "BackgroundTiles.h"
#include "FileLayer.h"
#include "InstallFolder.h"
#include "ThemeSettings.h"
#include "TileEffects.h"

#include <QImage>
#include <QPoint>

// The background tile as the editor window holds it: the tile box picTDBlit (its 40 x 40
// picture and, as its tag, the number of the built-in tile last chosen), the saved tile
// picTemp (the tile as it was when the grid was opened) with the tile source marker, and
// the effect panel's Image1 (the tile before effects). The window shows these; what
// happens to them on each command is here.
class TileBench
{
public:
    explicit TileBench(InstallFolder folder);

    // picTDBlit: always the tile box's 40 x 40 pixels.
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    TileSource source() const { return m_source; }
    void setSource(TileSource source) { m_source = source; }
    // picTemp.
    const QImage &saved() const { return m_saved; }
    // Image1: the tile before effects.
    const QImage &beforeEffects() const { return m_beforeEffects; }
    // Image1 receives the tile (the " Effects " label, a right click on the tile box).
    void copyToBeforeEffects() { m_beforeEffects = m_picture; }

    // picTemp takes the tile box's picture.
    void saveCurrent() { m_saved = m_picture; }
    // Opening the tile grid: the tile is saved in picTemp; the 81 tiles are then painted
    // through the tile box, which shows the last of them until a choice is made.
    void openGrid();
    // A left click at pixel of the grid: the tile under it becomes the tile box's number
    // and picture (and Image1's when the effects panel is open); the source is built-in.
    int chooseInGrid(QPoint pixel, bool effectsPanelOpen);
    // A right click on the grid, or closing it without a choice: picTemp goes back.
    void restoreSaved();

    // A click on an image of the tile viewer. The file goes into the tile box and Image1 and
    // becomes the source; unless the effects panel is open it is also stored as the default
    // tile file DILT.itl. Nothing happens when the path is empty or the file is gone.
    enum class ViewerChoice
    {
        Ignored,     // no path, no file, or the file could not be read
        PanelOpen,   // taken; the viewer stays open and nothing is written
        Stored,      // taken and written as DILT.itl: redraw, close on selection
        StoreFailed, // taken, but DILT.itl could not be written (the source stays as it
                     // was): redraw, close on selection
    };
    ViewerChoice chooseFile(const QString &path, bool effectsPanelOpen);

    // The effects, the sliders and the panel buttons "Revert" and "Apply".
    void applyEffect(TileEffect effect, const EffectEnvironment &environment);
    void applyColorSliders(int red, int green, int blue, bool revertFirst,
                           const EffectProgress &progress = {});
    void applyBrightness(int value, bool revertFirst, const EffectProgress &progress = {});
    void revert();
    // "Apply": the tile box is written as DILT.itl and becomes the source (only when the
    // file was written).
    FileLayer::WriteResult apply();
    // "Save Tile" under path.
    FileLayer::WriteResult saveAs(const QString &path) const;

private:
    InstallFolder m_folder;
    QImage m_picture;
    int m_number = Tiles::First;
    TileSource m_source = TileSource::BuiltIn;
    QImage m_saved;
    QImage m_beforeEffects;
};
