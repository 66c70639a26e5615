#include "Registration.h"

#include "Kestrel.h"
#include "KestrelClasses.h"
#include "Registry.h"

#include <QFileInfo>

namespace Registration {
namespace {

const QString kRoot = QStringLiteral("HKEY_CLASSES_ROOT\\");

QString key(const QString &a, const QString &b = {}, const QString &c = {})
{
    QString k = kRoot + a;
    if (!b.isEmpty())
        k += QLatin1Char('\\') + b;
    if (!c.isEmpty())
        k += QLatin1Char('\\') + c;
    return k;
}

class Writer
{
public:
    explicit Writer(Registry &registry) : m_registry(registry) {}
    void text(const QString &k, const QString &name, const QString &value)
    {
        if (m_registry.setValue(k, name, RegistryValue::fromString(value)) != RegistryStatus::Ok)
            m_ok = false;
    }
    void keyOnly(const QString &k)
    {
        if (m_registry.createKey(k) != RegistryStatus::Ok)
            m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    Registry &m_registry;
    bool m_ok = true;
};

} // namespace

qint32 registerServer(Registry &registry, const QString &libraryPath)
{
    using namespace KestrelClasses;
    Writer w(registry);
    const QString lib = typeLibraryId();
    const QString version = libraryVersion();

    const QString typeLib = key(QStringLiteral("TypeLib"), lib, version);
    w.text(typeLib, {}, libraryName());
    w.text(typeLib + QLatin1Char('\\') + localeId() + QStringLiteral("\\linux"), {}, libraryPath);
    w.text(typeLib + QStringLiteral("\\FLAGS"), {}, QStringLiteral("2")); // a control library
    w.text(typeLib + QStringLiteral("\\HELPDIR"), {}, QFileInfo(libraryPath).absolutePath());

    for (const ClassEntry &c : classes()) {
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

        const auto writeInterface = [&](const QString &id, const QString &name) {
            const QString i = key(QStringLiteral("Interface"), id);
            w.text(i, {}, name);
            w.text(i + QStringLiteral("\\TypeLib"), {}, lib);
            w.text(i + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
        };
        writeInterface(c.interfaceId, QLatin1Char('_') + c.name);
        writeInterface(c.eventInterfaceId, QStringLiteral("__") + c.name);
    }
    if (w.ok())
        return Kestrel::Result::Ok;
    unregisterServer(registry);
    return Kestrel::Result::ClassRegistrationFailed;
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
    bool ok = true;
    for (const QString &k : keys)
        if (registry.deleteKey(k) == RegistryStatus::Failed)
            ok = false;
    return ok ? Kestrel::Result::Ok : Kestrel::Result::ClassRegistrationFailed;
}

} // namespace Registration
