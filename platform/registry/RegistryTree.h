#pragma once

#include "Registry.h"

#include <optional>
#include <utility>
#include <vector>

// The keys and values of one hive in memory, with its file form (UTF-8 JSON text that
// keeps keys and values in the order they were created). Both registries work on it.
class RegistryTree
{
public:
    struct Key
    {
        QString name;
        std::vector<std::pair<QString, RegistryValue>> values;
        std::vector<Key> keys;
    };

    bool keyExists(const QString &key) const { return find(key) != nullptr; }
    QStringList subKeys(const QString &key) const;
    QStringList valueNames(const QString &key) const;
    std::optional<RegistryValue> value(const QString &key, const QString &name) const;

    RegistryStatus createKey(const QString &key);
    RegistryStatus setValue(const QString &key, const QString &name, const RegistryValue &value);
    RegistryStatus deleteValue(const QString &key, const QString &name);
    RegistryStatus deleteKey(const QString &key);

    QByteArray toJson() const;
    // nullopt (with a reason in error) when the text is not a hive.
    static std::optional<RegistryTree> fromJson(const QByteArray &text, QString *error = nullptr);

    // The parts of a key path; empty parts (doubled or outer '\') are dropped.
    static QStringList splitPath(const QString &key);

private:
    const Key *find(const QString &key) const;
    Key *findOrCreate(const QString &key);

    Key m_root;
};
