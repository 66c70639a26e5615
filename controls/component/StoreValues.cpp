/*
 * Typed reads and writes of a control's values in a PropertyBag. Each read asks the bag with the
 * default wrapped as a QVariant of the same kind, so an absent key comes back as the default. It
 * then runs the matching ValueCoercion function and falls back to the caller's default on any
 * error code. Writes wrap both value and default as identical QVariant kinds (bool, int, uint,
 * QString, QFont, QImage), so a bag such as PropertyStore can compare them and drop a value equal
 * to its default.
 */
#include "StoreValues.h"

#include "ValueCoercion.h"

namespace StoreValues {
namespace {

template <typename T>
T readAs(const Kestrel::PropertyBag &store, const QString &key, const QVariant &defaultVariant,
         const T &defaultValue, qint32 (*coerce)(const QVariant &, T &))
{
    T value = defaultValue;
    // A stored value of the wrong kind, e.g. the text "abc" under a Long key, makes toLong return
    // TypeMismatch; the read then yields the default rather than reporting an error.
    if (coerce(store.read(key, defaultVariant), value) != 0)
        return defaultValue;
    return value;
}

} // namespace

bool readBoolean(const Kestrel::PropertyBag &store, const QString &key, bool defaultValue)
{
    return readAs(store, key, QVariant(defaultValue), defaultValue, &ValueCoercion::toBoolean);
}

qint32 readLong(const Kestrel::PropertyBag &store, const QString &key, qint32 defaultValue)
{
    // int and not qint32 so the variant's type is Int, the kind PropertyStore saves as a Long and
    // reads back.
    return readAs(store, key, QVariant(int(defaultValue)), defaultValue, &ValueCoercion::toLong);
}

OleColor readColor(const Kestrel::PropertyBag &store, const QString &key, OleColor defaultValue)
{
    // uint gives a UInt variant, the kind PropertyStore saves as a colour; toColor accepts it as a
    // whole number.
    return readAs(store, key, QVariant(uint(defaultValue)), defaultValue, &ValueCoercion::toColor);
}

QString readText(const Kestrel::PropertyBag &store, const QString &key, const QString &defaultValue)
{
    return readAs(store, key, QVariant(defaultValue), defaultValue, &ValueCoercion::toText);
}

QFont readFont(const Kestrel::PropertyBag &store, const QString &key, const QFont &defaultValue)
{
    return readAs(store, key, QVariant::fromValue(defaultValue), defaultValue,
                  &ValueCoercion::toFont);
}

QImage readPicture(const Kestrel::PropertyBag &store, const QString &key,
                   const QImage &defaultValue)
{
    return readAs(store, key, QVariant::fromValue(defaultValue), defaultValue,
                  &ValueCoercion::toPicture);
}

void writeBoolean(Kestrel::PropertyBag &store, const QString &key, bool value, bool defaultValue)
{
    store.write(key, QVariant(value), QVariant(defaultValue));
}

void writeLong(Kestrel::PropertyBag &store, const QString &key, qint32 value, qint32 defaultValue)
{
    // Wrapped exactly as readLong wraps its default, so a value equal to the default compares
    // equal and is not kept.
    store.write(key, QVariant(int(value)), QVariant(int(defaultValue)));
}

void writeColor(Kestrel::PropertyBag &store, const QString &key, OleColor value,
                OleColor defaultValue)
{
    // Both sides as uint; an int here would never equal a stored uint default of the same number.
    store.write(key, QVariant(uint(value)), QVariant(uint(defaultValue)));
}

void writeText(Kestrel::PropertyBag &store, const QString &key, const QString &value,
               const QString &defaultValue)
{
    store.write(key, QVariant(value), QVariant(defaultValue));
}

void writeFont(Kestrel::PropertyBag &store, const QString &key, const QFont &value,
               const QFont &defaultValue)
{
    store.write(key, QVariant::fromValue(value), QVariant::fromValue(defaultValue));
}

void writePicture(Kestrel::PropertyBag &store, const QString &key, const QImage &value,
                  const QImage &defaultValue)
{
    store.write(key, QVariant::fromValue(value), QVariant::fromValue(defaultValue));
}

} // namespace StoreValues
