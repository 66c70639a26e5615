#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Our registry: a hive of keys, each with named, typed values and keys below it.
//
// A key is named by its path from the top, parts separated by '\', for example
// "HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32". Key paths and value names are compared
// without regard to case and keep the case they were created with. The value with the
// empty name is the key's default value.
struct RegistryValue
{
    enum class Type
    {
        String,
        ExpandString,
        Binary,
        Number,
        MultiString
    };

    Type type = Type::String;
    QString text;        // String, ExpandString
    QByteArray bytes;    // Binary
    quint32 number = 0;  // Number (32-bit)
    QStringList strings; // MultiString

    static RegistryValue fromString(const QString &text) { return {Type::String, text, {}, 0, {}}; }
    static RegistryValue fromExpandString(const QString &text)
    {
        return {Type::ExpandString, text, {}, 0, {}};
    }
    static RegistryValue fromBinary(const QByteArray &bytes)
    {
        return {Type::Binary, {}, bytes, 0, {}};
    }
    static RegistryValue fromNumber(quint32 n) { return {Type::Number, {}, {}, n, {}}; }
    static RegistryValue fromMultiString(const QStringList &strings)
    {
        return {Type::MultiString, {}, {}, 0, strings};
    }

    friend bool operator==(const RegistryValue &a, const RegistryValue &b);
};

enum class RegistryStatus
{
    Ok,
    NotFound, // the key or value does not exist
    Failed,   // the hive could not be read or written; nothing was changed
};

class RegistryTree;

class Registry
{
public:
    // Several changes made as one: edit works on the whole hive in memory. When it
    // returns Ok the hive is stored once with all the changes; otherwise (or when storing
    // fails) nothing changes and its status (NotFound, Failed) comes back.
    using Edit = std::function<RegistryStatus(RegistryTree &)>;

    virtual ~Registry() = default;

    virtual bool keyExists(const QString &key) const = 0;
    // The names of the keys directly below key, in the order they were created.
    virtual QStringList subKeys(const QString &key) const = 0;
    // The names of the values of key, in the order they were created.
    virtual QStringList valueNames(const QString &key) const = 0;
    virtual std::optional<RegistryValue> value(const QString &key, const QString &name) const = 0;
    // Calls view once with the whole hive as it is now, to read many keys and values at
    // one state of the hive and at the cost of one read. False (view not called) when the
    // hive cannot be read, or when a registry does not offer it (read key by key then).
    virtual bool read(const std::function<void(const RegistryTree &)> &view) const
    {
        (void)view;
        return false;
    }

    // Creates key and every missing key above it.
    virtual RegistryStatus createKey(const QString &key) = 0;
    // Sets a value, creating the key (and those above it) when missing.
    virtual RegistryStatus setValue(const QString &key, const QString &name,
                                    const RegistryValue &value) = 0;
    virtual RegistryStatus deleteValue(const QString &key, const QString &name) = 0;
    // Deletes key with all its values and every key below it.
    virtual RegistryStatus deleteKey(const QString &key) = 0;
    virtual RegistryStatus change(const Edit &edit) = 0;
};
