#pragma once

#include "SuiteSettings.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The editor's keys in section "CColors" of the settings store, each with its default and
// what a stored value must look like to be taken. A stored value that is not accepted reads
// as the default, so a value written by hand or by another program never reaches the window.
namespace EditorKeys {

inline const QString &Section = SuiteSettings::CommonSection;

enum class Accepts
{
    AnyText,   // any text
    Truth,     // "True" / "False" (any case) or a whole number from 0 to 1
    Range,     // a whole number from low to high, bounds included
    ZeroOrOne, // 1 reads as 1; anything else, absent or not, reads as 0
};

struct Key
{
    const char *name;
    Accepts accepts;
    const char *defaultText;
    qint64 low = 0;
    qint64 high = 0;
};

// What the stored text of key reads as: the text as accepted (numbers without blanks,
// truth values as "True" or "False"), or the key's default.
QString accepted(const Key &key, const std::optional<QString> &stored);
QString read(const SuiteSettings &settings, const Key &key);
bool readTruth(const SuiteSettings &settings, const Key &key);
qint64 readNumber(const SuiteSettings &settings, const Key &key);

// The default theme, ISL1 to ISL14.
inline constexpr Key ISL1{"ISL1", Accepts::AnyText, "Arial"};               // font face name
inline constexpr Key ISL2{"ISL2", Accepts::Truth, "False"};                 // bold
inline constexpr Key ISL3{"ISL3", Accepts::Truth, "False"};                 // italic
inline constexpr Key ISL4{"ISL4", Accepts::Truth, "False"};                 // underline
inline constexpr Key ISL5{"ISL5", Accepts::Range, "8", 5, 24};              // font size
inline constexpr Key ISL6{"ISL6", Accepts::Range, "0", 0, 16777215};        // font colour
inline constexpr Key ISL7{"ISL7", Accepts::Range, "16777215", 0, 16777215}; // background colour
inline constexpr Key ISL8{"ISL8", Accepts::Truth, "True"};             // "Show last item marker"
inline constexpr Key ISL9{"ISL9", Accepts::Truth, "True"};             // "Show split line"
inline constexpr Key ISL10{"ISL10", Accepts::Range, "100", 100, 6700}; // left offset
inline constexpr Key ISL11{"ISL11", Accepts::Range, "0", 0, 1000};     // vertical spacing
inline constexpr Key ISL12{"ISL12", Accepts::Range, "0", 0, 1};        // "Add background"
inline constexpr Key ISL13{"ISL13", Accepts::Range, "101", 101, 181};  // built-in tile number
inline constexpr Key ISL14{"ISL14", Accepts::ZeroOrOne, "0"};          // tile source
inline constexpr Key ThemeKeys[] = {ISL1, ISL2, ISL3,  ISL4,  ISL5,  ISL6,  ISL7,
                                    ISL8, ISL9, ISL10, ISL11, ISL12, ISL13, ISL14};

// The tile viewer "Tile pics": its place and size in twips, and "Close on selection".
inline constexpr qint64 Far = 1000000000;
inline constexpr Key ISL15{"ISL15", Accepts::Range, "0", -Far, Far};
inline constexpr Key ISL16{"ISL16", Accepts::Range, "0", -Far, Far};
inline constexpr Key ISL17{"ISL17", Accepts::Range, "3390", -Far, Far};
inline constexpr Key ISL18{"ISL18", Accepts::Range, "3105", -Far, Far};
inline constexpr Key ISL19{"ISL19", Accepts::Range, "0", 0, 1};

} // namespace EditorKeys

// Where the current tile came from: the tile source marker kept beside the tile box, and
// ISL14 in the theme.
enum class TileSource
{
    BuiltIn = 0,     // the built-in tile with the tile box's number
    DefaultFile = 1, // the default tile file Pictures/DILT.itl
};

// The editor's default look: the document's appearance fields, the two display options
// and the background tile.
struct Theme
{
    QString fontName = QStringLiteral("Arial");
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSize = 8; // written as found: 25 when no size is checked
    int fontColor = 0;
    int backgroundColor = 16777215;
    bool showLastItemMarker = true;
    bool showSplitLine = true;
    int leftOffset = 100;
    int verticalSpacing = 0;
    bool addBackground = false;
    int tileNumber = 101;
    TileSource tileSource = TileSource::BuiltIn;

    bool operator==(const Theme &) const = default;
};

// Reads ISL1 to ISL14; absent keys and values that are not accepted give the defaults.
Theme readTheme(const SuiteSettings &settings);
// "Set as default theme": writes ISL1 to ISL14 in that order. False when a write failed
// (the rest are still written).
bool writeTheme(SuiteSettings &settings, const Theme &theme);

// The tile viewer's settings ISL15 to ISL19.
struct TileViewerSettings
{
    int left = 0, top = 0, width = 3390, height = 3105; // twips
    bool closeOnSelection = false;
};
TileViewerSettings readTileViewerSettings(const SuiteSettings &settings);
bool writeTileViewerSettings(SuiteSettings &settings, const TileViewerSettings &viewer);
// Where the tile viewer opens (pixels): its stored place and size kept within the
// available areas of the screens (the primary one first), at least its minimum size.
QRect tileViewerGeometry(const TileViewerSettings &viewer, const QList<QRect> &screens);
