/*
 * Converts a host's QVariant into a property's type under Basic-like rules: True is -1, text is
 * trimmed and parsed as a number, and fractions round to whole numbers. toLong and toColor share
 * wholeNumber, which tells a non-number (type mismatch) apart from a number too large for 64 bits
 * (overflow). Each function writes out only on success and otherwise returns the error number.
 */
#include "ValueCoercion.h"

#include "Kestrel.h"

#include <QPixmap>

#include <cmath>
#include <limits>
#include <optional>

namespace ValueCoercion {
namespace {

using Kestrel::Error::Overflow;
using Kestrel::Error::TypeMismatch;

// Bool counts as a number here, so callers that want -1 for True or "True" as text test for Bool
// first.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A whole number from a number or a numeric text; fractions round half to even.
// nullopt for a value that is no number (type mismatch); sets tooBig when it is a
// number beyond 64 bits.
std::optional<qint64> wholeNumber(const QVariant &v, bool &tooBig)
{
    tooBig = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0; // True is -1
    case QMetaType::ULong:
    // Values above the qint64 maximum would wrap through toLongLong, so they are reported as
    // overflow instead.
    case QMetaType::ULongLong: {
        const quint64 u = v.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max())) {
            tooBig = true;
            return std::nullopt;
        }
        return qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        d = v.toDouble();
        break;
    case QMetaType::QString: {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        if (!isNumber(v))
            return std::nullopt;
        // The remaining integer kinds, from Char to LongLong, fit in qint64 and convert directly.
        return v.toLongLong();
    }
    // 9.2e18 lies just under the qint64 maximum (about 9.22e18), so the cast below cannot
    // overflow; NaN and infinities count as too big.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) {
        tooBig = true;
        return std::nullopt;
    }
    // Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return qint64(std::nearbyint(d));
}

} // namespace

qint32 toBoolean(const QVariant &v, bool &out)
{
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool();
        return 0;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The words are checked before number parsing and in any letter case, so "true" and "
        // FALSE " both convert.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            out = true;
            return 0;
        }
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = false;
            return 0;
        }
    }
    if (isNumber(v)) {
        // Any nonzero number is true, e.g. 0.5.
        out = v.toDouble() != 0;
        return 0;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Numeric text: "0" is false and "-1" is true; any other text is a mismatch.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return TypeMismatch;
        out = d != 0;
        return 0;
    }
    return TypeMismatch;
}

qint32 toLong(const QVariant &v, qint32 &out)
{
    bool tooBig = false;
    const auto n = wholeNumber(v, tooBig);
    if (!n)
        return tooBig ? Overflow : TypeMismatch;
    // A number that fits 64 bits but not 32, such as 3e9, is Overflow rather than a wrapped value.
    if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return Overflow;
    out = qint32(*n);
    return 0;
}

qint32 toDouble(const QVariant &v, double &out)
{
    // Bool is handled apart because QVariant's own conversion gives 1 for true, while True must be
    // -1.
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? -1.0 : 0.0;
        return 0;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return TypeMismatch;
        out = d;
        return 0;
    }
    if (!isNumber(v))
        return TypeMismatch;
    out = v.toDouble();
    return 0;
}

qint32 toColor(const QVariant &v, OleColor &out)
{
    bool tooBig = false;
    const auto n = wholeNumber(v, tooBig);
    if (!n)
        return tooBig ? Overflow : TypeMismatch;
    // A colour is a 32-bit value: negative numbers are its signed form (&H8000000F).
    if (*n < std::numeric_limits<qint32>::min() || *n > qint64(0xFFFFFFFFu))
        return Overflow;
    // The signed form -2147483633 becomes 0x8000000F, the system colour ButtonFace; 0xFFFFFFFF is
    // the largest positive value accepted.
    out = OleColor(quint64(*n) & 0xFFFFFFFFu);
    return 0;
}

qint32 toText(const QVariant &v, QString &out)
{
    if (v.typeId() == QMetaType::QString) {
        out = v.toString();
        return 0;
    }
    // An empty variant reads as empty text, not as a mismatch.
    if (!v.isValid()) {
        out.clear();
        return 0;
    }
    // Checked before isNumber so true becomes "True" rather than QVariant's lower-case "true".
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return 0;
    }
    if (isNumber(v)) {
        out = v.toString();
        return 0;
    }
    return TypeMismatch;
}

qint32 toFont(const QVariant &v, QFont &out)
{
    // Only a real QFont is taken; a font description in text is a mismatch.
    if (v.typeId() != QMetaType::QFont)
        return TypeMismatch;
    out = v.value<QFont>();
    return 0;
}

qint32 toPicture(const QVariant &v, QImage &out)
{
    // An empty variant clears the picture instead of failing.
    if (!v.isValid()) {
        out = QImage();
        return 0;
    }
    if (v.typeId() == QMetaType::QImage) {
        out = v.value<QImage>();
        return 0;
    }
    if (v.typeId() == QMetaType::QPixmap) {
        out = v.value<QPixmap>().toImage();
        return 0;
    }
    return TypeMismatch;
}

} // namespace ValueCoercion
