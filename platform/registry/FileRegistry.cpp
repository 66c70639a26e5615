/*
 * Keeps a registry hive as one JSON file and loads it fresh on every call. Reads go through load,
 * which turns a missing file into an empty tree, and any read or parse failure into nullopt with
 * m_lastError set; each read method then asks the loaded RegistryTree. Every change, including the
 * single-edit methods that wrap their edit in a lambda, goes through change. change takes the lock
 * file, loads, applies the edit and writes the tree back only when the edit returned Ok.
 */
#include "FileRegistry.h"

#include "FileLayer.h"
#include "RegistryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

FileRegistry::FileRegistry(QString hiveFile) : m_hiveFile(std::move(hiveFile)) {}

FileRegistry FileRegistry::userHive()
{
    return FileRegistry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/Trayline/Registry.json"));
}

std::optional<RegistryTree> FileRegistry::load() const
{
    // Cleared first so that a successful load, the missing-file case included, keeps no stale
    // reason from an earlier call.
    m_lastError.clear();
    if (!QFileInfo::exists(m_hiveFile))
        return RegistryTree();
    const FileLayer::ReadResult read = FileLayer::readWholeFile(m_hiveFile);
    if (!read.ok) {
        m_lastError = read.error;
        return std::nullopt;
    }
    QString why;
    auto tree = RegistryTree::fromJson(read.bytes, &why);
    if (!tree)
        m_lastError = QStringLiteral("%1: %2").arg(m_hiveFile, why);
    return tree;
}

RegistryStatus FileRegistry::change(const Edit &edit)
{
    const QFileInfo info(m_hiveFile);
    if (!QDir().mkpath(info.absolutePath())) {
        m_lastError = QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
        return RegistryStatus::Failed;
    }
    QLockFile lock(m_hiveFile + QStringLiteral(".lock"));
    // A lock older than 10 s counts as left by a dead process and may be taken over; tryLock waits
    // at most 5 s for a live holder before the change fails.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        m_lastError = QStringLiteral("The hive %1 is locked").arg(m_hiveFile);
        return RegistryStatus::Failed;
    }
    // Loaded only once the lock is held, so the edit starts from what other programs last wrote
    // rather than from an earlier read.
    auto tree = load();
    if (!tree)
        return RegistryStatus::Failed;
    const RegistryStatus status = edit(*tree);
    // An edit that returns NotFound or Failed leaves the file untouched, and its status is passed
    // through unchanged.
    if (status != RegistryStatus::Ok)
        return status;
    const FileLayer::WriteResult written = FileLayer::writeWholeFile(m_hiveFile, tree->toJson());
    if (!written.ok) {
        m_lastError = written.error;
        return RegistryStatus::Failed;
    }
    return RegistryStatus::Ok;
}

bool FileRegistry::keyExists(const QString &key) const
{
    const auto tree = load();
    return tree && tree->keyExists(key);
}

QStringList FileRegistry::subKeys(const QString &key) const
{
    const auto tree = load();
    return tree ? tree->subKeys(key) : QStringList();
}

QStringList FileRegistry::valueNames(const QString &key) const
{
    const auto tree = load();
    return tree ? tree->valueNames(key) : QStringList();
}

std::optional<RegistryValue> FileRegistry::value(const QString &key, const QString &name) const
{
    const auto tree = load();
    return tree ? tree->value(key, name) : std::nullopt;
}

bool FileRegistry::read(const std::function<void(const RegistryTree &)> &view) const
{
    const auto tree = load();
    if (!tree)
        return false;
    view(*tree);
    return true;
}

RegistryStatus FileRegistry::createKey(const QString &key)
{
    return change([&](RegistryTree &t) { return t.createKey(key); });
}

RegistryStatus FileRegistry::setValue(const QString &key, const QString &name,
                                      const RegistryValue &value)
{
    return change([&](RegistryTree &t) { return t.setValue(key, name, value); });
}

RegistryStatus FileRegistry::deleteValue(const QString &key, const QString &name)
{
    return change([&](RegistryTree &t) { return t.deleteValue(key, name); });
}

RegistryStatus FileRegistry::deleteKey(const QString &key)
{
    return change([&](RegistryTree &t) { return t.deleteKey(key); });
}
