/*
 * Writes the window's shown look and the tile bench into the stored theme, and reads the stored
 * theme back into the document, the window and the tile bench.
 */
#include "ThemeCommands.h"

#include "BackgroundTiles.h"
#include "EditorDocument.h"
#include "TileBench.h"

ThemeCommands::ThemeCommands(SuiteSettings &settings, InstallFolder folder,
                             EditorDocument &document, TileBench &tiles, ThemeWindow &window)
    : m_settings(settings), m_folder(std::move(folder)), m_document(document), m_tiles(tiles),
      m_window(window)
{
}

bool ThemeCommands::setAsDefaultTheme()
{
    Theme t = m_window.shownLook();
    t.tileNumber = m_tiles.number();
    t.tileSource = m_tiles.source();
    return writeTheme(m_settings, t);
}

void ThemeCommands::applyTheme()
{
    // Nothing below marks the document changed or redraws the preview.
    m_document.setLoading(true);
    // Both flags are raised before any field changes, so the fields and the font the theme sets do
    // not mark the document changed.
    m_applying = true;
    const Theme t = readTheme(m_settings);

    // Starting from the current fields keeps the items and the font name; the face name is applied
    // afterwards through the font search.
    TableListDocument d = m_document.fields();
    d.bold = t.bold;
    d.italic = t.italic;
    d.underline = t.underline;
    d.fontSize = t.fontSize;
    d.fontColor = t.fontColor;
    d.backgroundColor = t.backgroundColor;
    d.showSplitLine = t.showSplitLine;
    d.leftOffset = t.leftOffset;
    d.verticalSpacing = t.verticalSpacing;
    m_window.beforeThemeFields();
    m_document.replace(d); // the controls and the sample follow the document

    m_window.showLastItemMarker(t.showLastItemMarker);
    m_window.setAddBackground(t.addBackground);
    m_tiles.setNumber(t.tileNumber);
    const Tiles::ChosenTile tile = Tiles::themeTile(t, m_folder);
    if (!tile.picture.isNull()) { // a tile that cannot be read leaves the previous one
        m_tiles.setPicture(tile.picture);
        m_tiles.setSource(tile.source);
    }
    m_window.tileChanged();

    // Loading ends before the font search, so only the applying flag covers the font that search
    // selects.
    m_document.setLoading(false);
    m_window.searchFont(t.fontName);
    m_applying = false;
}

void ThemeCommands::mnuApplyTheme_Click()
{
    applyTheme();
    m_window.redrawPreview();
    m_document.setPRJ_CHANGE(true);
}
