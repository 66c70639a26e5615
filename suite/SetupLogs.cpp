#include "SetupLogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace SetupLogs {

QStringList list(const QString &folder)
{
    // Name filters ignore letter case; without QDir::Hidden and QDir::System, hidden
    // files and broken links are not listed.
    QStringList names =
        QDir(folder).entryList({QStringLiteral("St6unst.*")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

Newest newest(const QStringList &paths)
{
    Newest result;
    QDateTime latest;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        const QDateTime t = info.exists() ? info.lastModified() : QDateTime();
        if (!t.isValid()) {
            result.unreadable << paths.at(i);
            continue;
        }
        if (result.index < 0 || t > latest) {
            latest = t;
            result.index = i;
        }
    }
    return result;
}

} // namespace SetupLogs
