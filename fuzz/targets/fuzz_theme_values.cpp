// The theme table's settings values: any stored text for any key reads as an accepted
// value (the key's default when it is not one), and an accepted value reads as itself.
// The tile viewer's place and size (ISL15 to ISL18, the input split at '|') always give a
// window at least of the minimum size that lies within one of the screens.
#include "FuzzCheck.h"
#include "ThemeSettings.h"
#include "TileViewerRules.h"

#include <cstddef>
#include <cstdint>

namespace {
using namespace EditorKeys;
constexpr Key kKeys[] = {ISL1,  ISL2,  ISL3,  ISL4,  ISL5,  ISL6,  ISL7,  ISL8,  ISL9, ISL10,
                         ISL11, ISL12, ISL13, ISL14, ISL15, ISL16, ISL17, ISL18, ISL19};

bool looksAccepted(const Key &key, const QString &value)
{
    switch (key.accepts) {
    case Accepts::AnyText:
        return true;
    case Accepts::Truth:
        return value == QLatin1String("True") || value == QLatin1String("False");
    case Accepts::ZeroOrOne:
        return value == QLatin1String("0") || value == QLatin1String("1");
    case Accepts::Range: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok && n >= key.low && n <= key.high && QString::number(n) == value;
    }
    }
    return false;
}

// The screens' available areas the viewer may meet: one screen, two side by side with the
// primary on the right, and one smaller than the viewer's minimum.
const QList<QRect> kScreens[] = {
    {QRect(0, 0, 1920, 1040)},
    {QRect(0, 0, 1280, 1024), QRect(-1920, -300, 1920, 1080)},
    {QRect(0, 0, 100, 100)},
};

void checkViewerGeometry(const QStringList &parts, const QList<QRect> &screens)
{
    const Key geometry[] = {ISL15, ISL16, ISL17, ISL18};
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = int(accepted(geometry[i], parts.value(i)).toLongLong());
    const QRect placed =
        tileViewerGeometry(TileViewerSettings{v[0], v[1], v[2], v[3], false}, screens);
    const QSize minimum = TileViewer::MinimumSize;
    FUZZ_CHECK(placed.width() >= minimum.width() && placed.height() >= minimum.height());
    bool onScreen = false;
    for (const QRect &screen : screens) {
        if (screen.width() >= minimum.width() && screen.height() >= minimum.height())
            onScreen = onScreen || screen.contains(placed);
        else // a screen smaller than the minimum holds the window at its top left
            onScreen = onScreen || placed.topLeft() == screen.topLeft();
    }
    FUZZ_CHECK(onScreen);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Key &key = kKeys[data[0] % std::size(kKeys)];
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString value = accepted(key, stored);
    FUZZ_CHECK(looksAccepted(key, value));
    FUZZ_CHECK(value == stored || value == QLatin1String(key.defaultText) ||
               key.accepts != Accepts::AnyText);
    FUZZ_CHECK(accepted(key, value) == value);
    FUZZ_CHECK(accepted(key, std::nullopt) == QLatin1String(key.defaultText));
    checkViewerGeometry(stored.split(QLatin1Char('|')), kScreens[data[0] % std::size(kScreens)]);
    return 0;
}
