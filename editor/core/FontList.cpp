/*
 * Each family name is cut at its first NUL, kept once (the first seen wins) and sorted by before.
 */
#include "FontList.h"

#include <QSet>

#include <algorithm>

namespace FontList {

namespace {
bool before(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // Names equal when case is ignored fall back to a case-sensitive compare, which puts "Arial"
    // before "arial".
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}
} // namespace

QStringList entries(const QStringList &families)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &family : families) {
        const QString name = family.section(QChar(0), 0, 0);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    std::sort(names.begin(), names.end(), before);
    return names;
}

} // namespace FontList
