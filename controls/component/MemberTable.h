#pragma once

#include "ControlErrors.h"
#include "Kestrel.h"
#include "ValueCoercion.h"

#include <functional>
#include <type_traits>
#include <vector>

// The members of a control's interface in interface order, each with its id and what a
// read, a write or a call does. Hosts reach every member through it by id.
//
// Ids: ShowAbout -552 and the other standard members their negative ids; every other
// property 6803nnnn (hex), counted so that the last property has 68030000 and each
// earlier one the next higher number; other methods 6003nnnn.
class MemberTable
{
public:
    using Getter = std::function<Kestrel::CallResult()>;
    using Setter = std::function<Kestrel::CallResult(const QVariant &)>;
    using Method = std::function<Kestrel::CallResult(const QVariantList &)>;

    struct Entry
    {
        Kestrel::MemberInfo info;
        Getter get;
        Setter put;
        Method call;
    };

    void addProperty(const Kestrel::MemberInfo &info, Getter get, Setter put);
    void addMethod(qint32 id, const QString &name, std::function<void()> call,
                   const QString &description = {});
    // A method with arguments ("name As Type" each) and a result of resultType (empty for
    // none); call checks the arguments itself and returns the result or an error.
    void addMethod(qint32 id, const QString &name, const QString &resultType,
                   const QStringList &arguments, Method call, const QString &description = {});

    // Typed properties: get returns the value, set takes it and returns nothing or a
    // run-time error number (0 = done).
    template <typename Get, typename Set>
    void addBoolean(qint32 id, const QString &name, Get get, Set set, const QString &desc = {})
    {
        addTyped<bool>({id,
                        name,
                        Kestrel::MemberInfo::Kind::Property,
                        QStringLiteral("Boolean"),
                        desc,
                        false,
                        {}},
                       &ValueCoercion::toBoolean, get, set);
    }
    template <typename Get, typename Set>
    void addLong(qint32 id, const QString &name, const QString &type, Get get, Set set,
                 const QString &desc = {})
    {
        addTyped<qint32>({id, name, Kestrel::MemberInfo::Kind::Property, type, desc, false, {}},
                         &ValueCoercion::toLong, get, set);
    }
    template <typename Get, typename Set>
    void addColor(qint32 id, const QString &name, Get get, Set set, const QString &desc = {})
    {
        addTyped<OleColor>({id,
                            name,
                            Kestrel::MemberInfo::Kind::Property,
                            QStringLiteral("OLE_COLOR"),
                            desc,
                            false,
                            {}},
                           &ValueCoercion::toColor, get, set);
    }
    template <typename Get, typename Set>
    void addString(qint32 id, const QString &name, Get get, Set set, const QString &desc = {})
    {
        addTyped<QString>({id,
                           name,
                           Kestrel::MemberInfo::Kind::Property,
                           QStringLiteral("String"),
                           desc,
                           false,
                           {}},
                          &ValueCoercion::toText, get, set);
    }
    template <typename Get, typename Set>
    void addFont(qint32 id, const QString &name, Get get, Set set, const QString &desc = {})
    {
        addTyped<QFont>({id,
                         name,
                         Kestrel::MemberInfo::Kind::Property,
                         QStringLiteral("Font"),
                         desc,
                         false,
                         {}},
                        &ValueCoercion::toFont, get, set);
    }

    template <typename Get, typename Set>
    void addPicture(qint32 id, const QString &name, Get get, Set set, const QString &desc = {})
    {
        addTyped<QImage>({id,
                          name,
                          Kestrel::MemberInfo::Kind::Property,
                          QStringLiteral("Picture"),
                          desc,
                          false,
                          {}},
                         &ValueCoercion::toPicture, get, set);
    }

    // Marks a property design-time-only: reading it in user mode fails with 393,
    // writing it with 382.
    void setDesignTimeOnly(qint32 id);

    const Entry *find(qint32 id) const;
    qint32 idOf(const QString &name) const;
    QList<Kestrel::MemberInfo> infos() const;

private:
    static QVariant wrap(bool v) { return QVariant(v); }
    static QVariant wrap(qint32 v) { return QVariant(int(v)); }
    static QVariant wrap(OleColor v) { return QVariant(uint(v)); }
    static QVariant wrap(const QString &v) { return QVariant(v); }
    static QVariant wrap(const QFont &v) { return QVariant::fromValue(v); }
    static QVariant wrap(const QImage &v) { return QVariant::fromValue(v); }

    template <typename T, typename Get, typename Set>
    void addTyped(const Kestrel::MemberInfo &info, qint32 (*coerce)(const QVariant &, T &), Get get,
                  Set set)
    {
        addProperty(
            info, [get]() { return ControlErrors::value(wrap(T(get()))); },
            [set, coerce](const QVariant &v) {
                T typed{};
                if (const qint32 e = coerce(v, typed))
                    return ControlErrors::raise(e);
                if constexpr (std::is_void_v<std::invoke_result_t<Set, T>>) {
                    set(typed);
                    return ControlErrors::value();
                } else {
                    const qint32 e = set(typed);
                    return e ? ControlErrors::raise(e) : ControlErrors::value();
                }
            });
    }

    std::vector<Entry> m_entries;
};
