#pragma once

#include "InstallFolder.h"
#include "ThemeSettings.h"

class EditorDocument;
class SuiteSettings;
class TileBench;

// What the theme commands need from the editor window: the look its controls show that
// the document does not hold, and the controls a theme sets besides the document.
class ThemeWindow
{
public:
    virtual ~ThemeWindow() = default;

    // "Set as default theme" reads the look as the controls show it: the sample label's
    // face name, the check marks, the size entry (25 when none is checked), the colour
    // buttons, the scroll bars and "Add background" (the tile comes from the tile bench).
    virtual Theme shownLook() const = 0;

    // Applying a theme, in the order the commands call them.
    // The window forgets what the theme's fields replace (an opened document's unchecked
    // font size); the document's fields follow.
    virtual void beforeThemeFields() = 0;
    virtual void showLastItemMarker(bool shown) = 0;
    virtual void setAddBackground(bool on) = 0; // shows or hides the tile box
    virtual void tileChanged() = 0;             // the tile box shows the bench's tile
    // The face name goes into the font search box as if typed: the font list selects the
    // first font that begins with it (a name the box holds already selects nothing anew).
    virtual void searchFont(const QString &faceName) = 0;
    virtual void redrawPreview() = 0;
};

// The "Settings" menu: "Set as default theme" and "Apply theme", and the theme applied at
// every start. The theme flag is set while a theme is applied, so that the font it
// selects does not mark the document changed.
class ThemeCommands
{
public:
    ThemeCommands(SuiteSettings &settings, InstallFolder folder, EditorDocument &document,
                  TileBench &tiles, ThemeWindow &window);

    // Writes ISL1 to ISL14 from what the window shows and the tile bench; the document is
    // not marked changed. False when a write failed (the rest are still written).
    bool setAsDefaultTheme();
    // Applies the stored theme: nothing marks the document changed or redraws the preview.
    void applyTheme();
    // "Apply theme": applies it, redraws and marks the document changed, even when
    // nothing differs.
    void mnuApplyTheme_Click();

    bool applying() const { return m_applying; }

private:
    SuiteSettings &m_settings;
    InstallFolder m_folder;
    EditorDocument &m_document;
    TileBench &m_tiles;
    ThemeWindow &m_window;
    bool m_applying = false;
};
