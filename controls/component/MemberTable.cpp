#include "MemberTable.h"

void MemberTable::addProperty(const Kestrel::MemberInfo &info, Getter get, Setter put)
{
    m_entries.push_back({info, std::move(get), std::move(put), {}});
}

void MemberTable::addMethod(qint32 id, const QString &name, std::function<void()> call,
                            const QString &description)
{
    Kestrel::MemberInfo info{id,        name,        Kestrel::MemberInfo::Kind::Method,
                             QString(), description, false};
    m_entries.push_back({info, {}, {}, [call](const QVariantList &arguments) {
                             if (!arguments.isEmpty())
                                 return ControlErrors::raise(Kestrel::Error::WrongArguments);
                             call();
                             return ControlErrors::value();
                         }});
}

void MemberTable::setDesignTimeOnly(qint32 id)
{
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
    return Kestrel::MemberUnknown;
}

QList<Kestrel::MemberInfo> MemberTable::infos() const
{
    QList<Kestrel::MemberInfo> list;
    for (const Entry &e : m_entries)
        list << e.info;
    return list;
}

QStringList MemberTable::numberingProblems() const
{
    QStringList problems;
    qint32 next = 0x68030000;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const Kestrel::MemberInfo &m = it->info;
        if (m.id < 0)
            continue;
        if (m.kind == Kestrel::MemberInfo::Kind::Property) {
            if (m.id != next)
                problems << QStringLiteral("%1 has %2, expected %3")
                                .arg(m.name, QString::number(m.id, 16), QString::number(next, 16));
            ++next;
        } else if ((quint32(m.id) & 0xFFFF0000u) != 0x60030000u) {
            problems << QStringLiteral("method %1 has %2").arg(m.name, QString::number(m.id, 16));
        }
    }
    QList<qint32> seen;
    for (const Entry &e : m_entries) {
        if (seen.contains(e.info.id))
            problems << QStringLiteral("%1 repeats id %2")
                            .arg(e.info.name, QString::number(e.info.id, 16));
        seen << e.info.id;
    }
    return problems;
}
