/*
 * Reads and writes the editor's settings keys in one section. Each key is checked by accepted
 * against its rule, so a missing or malformed value gives the key's default. The read functions
 * turn the checked text into typed fields, and the write functions store those fields back as
 * text, carrying on past failed writes. tileViewerGeometry turns the stored twips into a window
 * rectangle.
 */
#include "ThemeSettings.h"

#include "SuiteSettings.h"
#include "TileViewerRules.h"
#include "Twips.h"
#include "WindowPlacement.h"

namespace EditorKeys {

QString accepted(const Key &key, const std::optional<QString> &stored)
{
    const QString fallback = QLatin1String(key.defaultText);
    switch (key.accepts) {
    case Accepts::AnyText:
        // Any stored text is kept as it is, even when empty; only an absent key gives the default.
        return stored ? *stored : fallback;
    case Accepts::Truth: {
        if (!stored)
            return fallback;
        // "True" and "False" match in any case and with surrounding blanks, and come back in fixed
        // case. The numbers 1 and 0 go through truthText, and anything else, such as "yes" or "2",
        // gives the default.
        const QString t = stored->trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("True");
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("False");
        const std::optional<qint64> n = parseWholeNumber(t);
        if (n && (*n == 0 || *n == 1))
            return truthText(*n == 1);
        return fallback;
    }
    case Accepts::Range: {
        const std::optional<qint64> n = stored ? parseWholeNumber(*stored) : std::nullopt;
        // A number outside low to high, or no number at all, gives the default text, not a clamped
        // value.
        return (n && *n >= key.low && *n <= key.high) ? QString::number(*n) : fallback;
    }
    case Accepts::ZeroOrOne: {
        const std::optional<qint64> n = stored ? parseWholeNumber(*stored) : std::nullopt;
        // Anything but exactly 1, including an absent or garbled value, reads as "0"; this rule
        // ignores the key's default.
        return (n && *n == 1) ? QStringLiteral("1") : QStringLiteral("0");
    }
    }
    return fallback;
}

QString read(const SuiteSettings &settings, const Key &key)
{
    const QString name = QLatin1String(key.name);
    std::optional<QString> stored;
    // An absent key stays nullopt, so the rules can tell it apart from a stored empty string.
    if (settings.hasSetting(Section, name))
        stored = settings.GetSuiteSetting(Section, name);
    return accepted(key, stored);
}

bool readTruth(const SuiteSettings &settings, const Key &key)
{
    return read(settings, key) == QLatin1String("True");
}

qint64 readNumber(const SuiteSettings &settings, const Key &key)
{
    // toLongLong gives 0 for any text that is not a whole number.
    return read(settings, key).toLongLong();
}

} // namespace EditorKeys

using namespace EditorKeys;

Theme readTheme(const SuiteSettings &settings)
{
    Theme t;
    t.fontName = read(settings, ISL1);
    t.bold = readTruth(settings, ISL2);
    t.italic = readTruth(settings, ISL3);
    t.underline = readTruth(settings, ISL4);
    t.fontSize = int(readNumber(settings, ISL5));
    t.fontColor = int(readNumber(settings, ISL6));
    t.backgroundColor = int(readNumber(settings, ISL7));
    t.showLastItemMarker = readTruth(settings, ISL8);
    t.showSplitLine = readTruth(settings, ISL9);
    t.leftOffset = int(readNumber(settings, ISL10));
    t.verticalSpacing = int(readNumber(settings, ISL11));
    // Only a stored 1 turns the background on, and only a stored 1 makes the default tile file the
    // source.
    t.addBackground = readNumber(settings, ISL12) == 1;
    t.tileNumber = int(readNumber(settings, ISL13));
    t.tileSource = readNumber(settings, ISL14) == 1 ? TileSource::DefaultFile : TileSource::BuiltIn;
    return t;
}

bool writeTheme(SuiteSettings &settings, const Theme &theme)
{
    // The values follow the order of ThemeKeys, ISL1 to ISL14; the tile source is stored as its
    // enum's number.
    const QString values[] = {
        theme.fontName,
        truthText(theme.bold),
        truthText(theme.italic),
        truthText(theme.underline),
        QString::number(theme.fontSize),
        QString::number(theme.fontColor),
        QString::number(theme.backgroundColor),
        truthText(theme.showLastItemMarker),
        truthText(theme.showSplitLine),
        QString::number(theme.leftOffset),
        QString::number(theme.verticalSpacing),
        QString::number(theme.addBackground ? 1 : 0),
        QString::number(theme.tileNumber),
        QString::number(int(theme.tileSource)),
    };
    bool ok = true;
    // The call comes before && ok, so a failed write does not skip the later ones; ok ends false
    // if any write failed.
    for (int i = 0; i < 14; ++i)
        ok = settings.SaveSuiteSetting(Section, QLatin1String(ThemeKeys[i].name), values[i]) && ok;
    return ok;
}

TileViewerSettings readTileViewerSettings(const SuiteSettings &settings)
{
    TileViewerSettings v;
    v.left = int(readNumber(settings, ISL15));
    v.top = int(readNumber(settings, ISL16));
    v.width = int(readNumber(settings, ISL17));
    v.height = int(readNumber(settings, ISL18));
    v.closeOnSelection = readNumber(settings, ISL19) == 1;
    return v;
}

bool writeTileViewerSettings(SuiteSettings &settings, const TileViewerSettings &viewer)
{
    // Each save is evaluated before the running result, so all five writes are tried.
    bool ok =
        settings.SaveSuiteSetting(Section, QLatin1String(ISL15.name), QString::number(viewer.left));
    ok = settings.SaveSuiteSetting(Section, QLatin1String(ISL16.name),
                                   QString::number(viewer.top)) &&
         ok;
    ok = settings.SaveSuiteSetting(Section, QLatin1String(ISL17.name),
                                   QString::number(viewer.width)) &&
         ok;
    ok = settings.SaveSuiteSetting(Section, QLatin1String(ISL18.name),
                                   QString::number(viewer.height)) &&
         ok;
    ok = settings.SaveSuiteSetting(Section, QLatin1String(ISL19.name),
                                   viewer.closeOnSelection ? QStringLiteral("1")
                                                           : QStringLiteral("0")) &&
         ok;
    return ok;
}

QRect tileViewerGeometry(const TileViewerSettings &viewer, const QList<QRect> &screens)
{
    // The stored twips become pixels before WindowPlacement::fit places the window on the given
    // screens, with the tile viewer's minimum size passed along.
    return WindowPlacement::fit(Twips::px(viewer.left), Twips::px(viewer.top),
                                Twips::px(viewer.width), Twips::px(viewer.height),
                                TileViewer::MinimumSize, screens);
}
