/*
 * Keeps the members as entries in the order added and finds them by a linear scan, by id or by
 * name ignoring case, so with duplicates the first entry found wins. Each entry fills only its own
 * handlers; the rest stay empty, which the control's dispatch reports as an unsupported member.
 */
#include "MemberTable.h"

void MemberTable::addProperty(const Kestrel::MemberInfo &info, Getter get, Setter put)
{
    m_entries.push_back({info, std::move(get), std::move(put), {}});
}

void MemberTable::addMethod(qint32 id, const QString &name, std::function<void()> call,
                            const QString &description)
{
    Kestrel::MemberInfo info{id,    name, Kestrel::MemberInfo::Kind::Method, QString(), description,
                             false, {}};
    // Any argument fails with WrongArguments before call runs; with none, call runs and an empty
    // value returns.
    m_entries.push_back({info, {}, {}, [call](const QVariantList &arguments) {
                             if (!arguments.isEmpty())
                                 return ControlErrors::raise(Kestrel::Error::WrongArguments);
                             call();
                             return ControlErrors::value();
                         }});
}

void MemberTable::addMethod(qint32 id, const QString &name, const QString &resultType,
                            const QStringList &arguments, Method call, const QString &description)
{
    Kestrel::MemberInfo info{
        id, name, Kestrel::MemberInfo::Kind::Method, resultType, description, false, arguments};
    m_entries.push_back({info, {}, {}, std::move(call)});
}

void MemberTable::setDesignTimeOnly(qint32 id)
{
    // Every entry with that id is marked, not only the first; an unknown id changes nothing.
    for (Entry &e : m_entries)
        if (e.info.id == id)
            e.info.designTimeOnly = true;
}

const MemberTable::Entry *MemberTable::find(qint32 id) const
{
    for (const Entry &e : m_entries)
        if (e.info.id == id)
            return &e;
    return nullptr;
}

qint32 MemberTable::idOf(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.info.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.info.id;
    // No match gives MemberUnknown.
    return Kestrel::MemberUnknown;
}

QList<Kestrel::MemberInfo> MemberTable::infos() const
{
    QList<Kestrel::MemberInfo> list;
    for (const Entry &e : m_entries)
        list << e.info;
    return list;
}
