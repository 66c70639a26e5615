// The theme table's settings values: any stored text for any key reads as an accepted
// value (the key's default when it is not one), and an accepted value reads as itself.
#include "FuzzCheck.h"
#include "ThemeSettings.h"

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
    return 0;
}
