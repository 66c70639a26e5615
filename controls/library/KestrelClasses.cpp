/*
 * Holds the static table of the library's classes and turns a lookup string into a shared class
 * factory. findClass matches a trimmed key against each entry's programmatic identifier or, after
 * adding braces when missing, its class identifier, both case-insensitively. factoryOf lazily
 * makes one Factory per entry, keyed by the entry's address, so repeated requests return the same
 * pointer. A Factory creates instances only when the process runs a QApplication.
 */
#include "KestrelClasses.h"

#include "ByteRateTransferXControl.h"
#include "PoundLabel3DXControl.h"
#include "VerstatsXControl.h"

#include <QApplication>

#include <map>

namespace KestrelClasses {
namespace {

class Factory : public Kestrel::ClassFactory
{
public:
    explicit Factory(const ClassEntry &entry) : m_entry(entry) {}
    ~Factory() override = default;
    QString progId() const override { return m_entry.progId(); }
    QString classId() const override { return m_entry.classId; }
    Kestrel::Control *CreateInstance(Kestrel::Site *site) override
    {
        // Controls are windows: they need the host's QApplication.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        return m_entry.create(site);
    }

private:
    // This is a reference into the static list from classes(), which lives for the whole process,
    // so the factory holds no copy of the entry.
    const ClassEntry &m_entry;
};

QString braced(const QString &id)
{
    const QString t = id.trimmed();
    // For example, " 8C2B...A1 " is trimmed and becomes "{8C2B...A1}", while "{8C2B...A1}" stays
    // as it is; only the leading brace is checked.
    return t.startsWith(QLatin1Char('{')) ? t : QLatin1Char('{') + t + QLatin1Char('}');
}

} // namespace

QString libraryName()
{
    return QStringLiteral("Kestrel");
}

QString libraryVersion()
{
    return QStringLiteral("1.0");
}

QString typeLibraryId()
{
    return QStringLiteral("{D29C3287-F414-4D77-861F-650D641468CE}");
}

QString localeId()
{
    return QStringLiteral("409");
}

const QList<ClassEntry> &classes()
{
    // The list is built once on first call, and the addresses of its entries serve as keys in
    // factoryOf, so the entries must stay where they are.
    static const QList<ClassEntry> list = {
        {QStringLiteral("ByteRateTransferX"),
         QStringLiteral("{8C2BDDE7-3525-4072-BA49-05EF82DDACB2}"),
         QStringLiteral("{9813C03A-1004-41FA-9A7E-71A2CBA93E67}"),
         QStringLiteral("{0E84E5BE-A146-40C6-A859-4C648827FAA1}"),
         [](Kestrel::Site *site) -> Kestrel::Control * {
             return new ByteRateTransferXControl(site);
         }},
        {QStringLiteral("PoundLabel3DX"), QStringLiteral("{4E0AF698-CFCC-4E4B-A194-686C3674153E}"),
         QStringLiteral("{7635A3A9-3CAD-40DD-8784-0FD969FC47E1}"),
         QStringLiteral("{C3E56DB4-298A-4245-B06B-2E322B4DAF0D}"),
         [](Kestrel::Site *site) -> Kestrel::Control * { return new PoundLabel3DXControl(site); }},
        {QStringLiteral("VerstatsX"), QStringLiteral("{71EAEBC4-55FF-49E4-9094-F41747AB335C}"),
         QStringLiteral("{1623240A-ACC2-4E54-BF94-4A4A1731B08D}"),
         QStringLiteral("{97CFF751-BB19-43DB-B714-526BF0093B3E}"),
         [](Kestrel::Site *site) -> Kestrel::Control * { return new VerstatsXControl(site); }},
    };
    return list;
}

const ClassEntry *findClass(const QString &classIdOrProgId)
{
    const QString key = classIdOrProgId.trimmed();
    for (const ClassEntry &c : classes()) {
        if (c.progId().compare(key, Qt::CaseInsensitive) == 0 ||
            c.classId.compare(braced(key), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

Kestrel::ClassFactory *factoryOf(const ClassEntry &entry)
{
    if (!entry.creatable())
        return nullptr;
    // There is one factory per entry for the life of the process; std::map keeps element addresses
    // stable, so pointers already handed out stay valid as more factories are added.
    static std::map<const ClassEntry *, Factory> factories;
    auto it = factories.find(&entry);
    if (it == factories.end())
        it = factories.try_emplace(&entry, entry).first;
    return &it->second;
}

} // namespace KestrelClasses
