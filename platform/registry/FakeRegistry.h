#pragma once

#include "Registry.h"
#include "RegistryTree.h"

// A registry in memory for tests. Set failChanges to make every change fail, as a hive
// that cannot be written does; changes counts the calls that changed something (a
// change() of many edits counts once).
class FakeRegistry : public Registry
{
public:
    bool failChanges = false;
    int changes = 0;

    bool keyExists(const QString &key) const override { return m_tree.keyExists(key); }
    QStringList subKeys(const QString &key) const override { return m_tree.subKeys(key); }
    QStringList valueNames(const QString &key) const override { return m_tree.valueNames(key); }
    std::optional<RegistryValue> value(const QString &key, const QString &name) const override
    {
        return m_tree.value(key, name);
    }

    bool read(const std::function<void(const RegistryTree &)> &view) const override
    {
        view(m_tree);
        return true;
    }

    RegistryStatus createKey(const QString &key) override
    {
        return counted(failChanges ? RegistryStatus::Failed : m_tree.createKey(key));
    }
    RegistryStatus setValue(const QString &key, const QString &name,
                            const RegistryValue &value) override
    {
        return counted(failChanges ? RegistryStatus::Failed : m_tree.setValue(key, name, value));
    }
    RegistryStatus deleteValue(const QString &key, const QString &name) override
    {
        return counted(failChanges ? RegistryStatus::Failed : m_tree.deleteValue(key, name));
    }
    RegistryStatus deleteKey(const QString &key) override
    {
        return counted(failChanges ? RegistryStatus::Failed : m_tree.deleteKey(key));
    }

    RegistryStatus change(const Edit &edit) override
    {
        if (failChanges)
            return RegistryStatus::Failed;
        RegistryTree edited = m_tree;
        const RegistryStatus s = edit(edited);
        if (s == RegistryStatus::Ok)
            m_tree = std::move(edited);
        return counted(s);
    }

    // The whole hive in its file form, for comparing states in tests.
    QByteArray dump() const { return m_tree.toJson(); }

private:
    RegistryStatus counted(RegistryStatus s)
    {
        if (s == RegistryStatus::Ok)
            ++changes;
        return s;
    }
    RegistryTree m_tree;
};
