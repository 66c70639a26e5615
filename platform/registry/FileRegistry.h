#pragma once

#include "Registry.h"

class RegistryTree;

// The registry on Linux: one hive file. Nothing is cached: every call reads the file,
// and every change rewrites it whole (never truncating the old one first) under a lock
// file, so programs that share the hive see each other's changes.
//
// A missing file is an empty hive. A file that is not a hive is never overwritten:
// reads see it as empty and changes fail with RegistryStatus::Failed.
class FileRegistry : public Registry
{
public:
    explicit FileRegistry(QString hiveFile);
    // The user's hive: $XDG_CONFIG_HOME/Trayline/Registry.json.
    static FileRegistry userHive();

    QString hiveFile() const { return m_hiveFile; }
    // Why the last call failed; empty after a call that succeeded.
    QString lastError() const { return m_lastError; }

    bool keyExists(const QString &key) const override;
    QStringList subKeys(const QString &key) const override;
    QStringList valueNames(const QString &key) const override;
    std::optional<RegistryValue> value(const QString &key, const QString &name) const override;
    bool read(const std::function<void(const RegistryTree &)> &view) const override;

    RegistryStatus createKey(const QString &key) override;
    RegistryStatus setValue(const QString &key, const QString &name,
                            const RegistryValue &value) override;
    RegistryStatus deleteValue(const QString &key, const QString &name) override;
    RegistryStatus deleteKey(const QString &key) override;
    // Reads the hive, edits it and writes it back once, all under the lock.
    RegistryStatus change(const Edit &edit) override;

private:
    std::optional<RegistryTree> load() const;

    QString m_hiveFile;
    mutable QString m_lastError;
};
