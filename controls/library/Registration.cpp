/*
 * Writes and removes the library's registry entries below HKEY_CLASSES_ROOT, each as a single
 * change of the hive. registerServer writes the type library key, then for each creatable class
 * its programmatic-identifier key, its class-identifier key with in-process server details, and
 * its two interface keys. A Writer remembers any failed write, so the change callback can report
 * Failed for the whole change. unregisterServer deletes the top keys of every listed class,
 * creatable or not, plus the type library key.
 */
#include "Registration.h"

#include "Kestrel.h"
#include "KestrelClasses.h"
#include "Registry.h"
#include "RegistryTree.h"

#include <QFileInfo>

namespace Registration {
namespace {

const QString kRoot = QStringLiteral("HKEY_CLASSES_ROOT\\");

QString key(const QString &a, const QString &b = {}, const QString &c = {})
{
    // For example, key("CLSID", "{X}") gives "HKEY_CLASSES_ROOT\CLSID\{X}"; empty parts are
    // skipped, so key(progId) is just the root followed by the identifier.
    QString k = kRoot + a;
    if (!b.isEmpty())
        k += QLatin1Char('\\') + b;
    if (!c.isEmpty())
        k += QLatin1Char('\\') + c;
    return k;
}

// Writes the entries into the hive in memory; the hive is stored once afterwards.
class Writer
{
public:
    explicit Writer(RegistryTree &hive) : m_hive(hive) {}
    void text(const QString &k, const QString &name, const QString &value)
    {
        // A failed write does not stop later writes; it only clears m_ok, which registerServer
        // turns into a Failed result for the whole change.
        if (m_hive.setValue(k, name, RegistryValue::fromString(value)) != RegistryStatus::Ok)
            m_ok = false;
    }
    void keyOnly(const QString &k)
    {
        if (m_hive.createKey(k) != RegistryStatus::Ok)
            m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    RegistryTree &m_hive;
    bool m_ok = true;
};

void writeEntries(Writer &w, const QString &libraryPath)
{
    using namespace KestrelClasses;
    const QString lib = typeLibraryId();
    const QString version = libraryVersion();

    const QString typeLib = key(QStringLiteral("TypeLib"), lib, version);
    w.text(typeLib, {}, libraryName());
    // The library path is stored below version, locale and platform, as in
    // TypeLib\{id}\1.0\409\linux.
    w.text(typeLib + QLatin1Char('\\') + localeId() + QStringLiteral("\\linux"), {}, libraryPath);
    w.text(typeLib + QStringLiteral("\\FLAGS"), {}, QStringLiteral("2")); // a control library
    w.text(typeLib + QStringLiteral("\\HELPDIR"), {}, QFileInfo(libraryPath).absolutePath());

    for (const ClassEntry &c : classes()) {
        // Classes without a create function get no entries here, yet unregisterServer still
        // deletes their keys.
        if (!c.creatable())
            continue;
        w.text(key(c.progId()), {}, c.name);
        w.text(key(c.progId(), QStringLiteral("CLSID")), {}, c.classId);

        const QString cls = key(QStringLiteral("CLSID"), c.classId);
        w.text(cls, {}, c.name);
        w.text(cls + QStringLiteral("\\InprocServer32"), {}, libraryPath);
        w.text(cls + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
               QStringLiteral("Apartment"));
        w.text(cls + QStringLiteral("\\ProgID"), {}, c.progId());
        w.text(cls + QStringLiteral("\\TypeLib"), {}, lib);
        w.text(cls + QStringLiteral("\\Version"), {}, version);
        w.keyOnly(cls + QStringLiteral("\\Control"));

        // Each interface key gets its name, plus a TypeLib subkey that holds the library
        // identifier as its default value and the version as a named value.
        const auto writeInterface = [&](const QString &id, const QString &name) {
            const QString i = key(QStringLiteral("Interface"), id);
            w.text(i, {}, name);
            w.text(i + QStringLiteral("\\TypeLib"), {}, lib);
            w.text(i + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
        };
        writeInterface(c.interfaceId, QLatin1Char('_') + c.name);
        writeInterface(c.eventInterfaceId, QStringLiteral("__") + c.name);
    }
}

} // namespace

qint32 registerServer(Registry &registry, const QString &libraryPath)
{
    // One write of the hive with every entry: either the whole registration is stored or
    // the hive stays as it was (an earlier registration included).
    const RegistryStatus status = registry.change([&](RegistryTree &hive) {
        Writer w(hive);
        writeEntries(w, libraryPath);
        return w.ok() ? RegistryStatus::Ok : RegistryStatus::Failed;
    });
    // Any status other than Ok, whether from the writer or from the change itself, becomes
    // ClassRegistrationFailed.
    return status == RegistryStatus::Ok ? Kestrel::Result::Ok
                                        : Kestrel::Result::ClassRegistrationFailed;
}

qint32 unregisterServer(Registry &registry)
{
    using namespace KestrelClasses;
    QStringList keys;
    for (const ClassEntry &c : classes()) {
        keys << key(c.progId()) << key(QStringLiteral("CLSID"), c.classId)
             << key(QStringLiteral("Interface"), c.interfaceId)
             << key(QStringLiteral("Interface"), c.eventInterfaceId);
    }
    keys << key(QStringLiteral("TypeLib"), typeLibraryId());
    // One write of the hive without all the entries; none there: nothing is written.
    const RegistryStatus status = registry.change([&](RegistryTree &hive) {
        bool removed = false;
        for (const QString &k : keys) {
            const RegistryStatus s = hive.deleteKey(k);
            // A hard failure ends the change at once; NotFound for a single key is tolerated and
            // only leaves removed unchanged.
            if (s == RegistryStatus::Failed)
                return s;
            removed = removed || s == RegistryStatus::Ok;
        }
        return removed ? RegistryStatus::Ok : RegistryStatus::NotFound;
    });
    // Only Failed is treated as an error; NotFound when no key existed counts as success, so
    // unregistering twice still returns Ok.
    return status == RegistryStatus::Failed ? Kestrel::Result::ClassRegistrationFailed
                                            : Kestrel::Result::Ok;
}

} // namespace Registration
