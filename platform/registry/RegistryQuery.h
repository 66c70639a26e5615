#pragma once

#include "Registry.h"

#include <QVariant>

#include <optional>

// A value as a program of the other desktop reads it by querying the registry: a string
// or an expandable string as its text (variables are not expanded), a multi-string as its
// strings joined by NUL characters, raw bytes as a QByteArray, a 32-bit number as a
// quint32. A value that does not exist reads as an empty string.
inline QVariant queriedValue(const std::optional<RegistryValue> &value)
{
    if (!value)
        return QString();
    switch (value->type) {
    case RegistryValue::Type::String:
    case RegistryValue::Type::ExpandString:
        return value->text;
    case RegistryValue::Type::MultiString:
        return value->strings.join(QChar(0));
    case RegistryValue::Type::Binary:
        return value->bytes;
    case RegistryValue::Type::Number:
        return QVariant::fromValue<quint32>(value->number);
    }
    return QString();
}
