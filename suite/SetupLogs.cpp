#include "SetupLogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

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

bool isSetupLogName(const QString &name)
{
    return name.startsWith(QLatin1String("St6unst."), Qt::CaseInsensitive);
}

Newest newest(const QStringList &paths)
{
    Newest result;
    QDateTime latest;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Only a regular file is a log (stat follows a link to what it points to).
        struct stat st
        {
        };
        const bool regular =
            ::stat(QFile::encodeName(paths.at(i)).constData(), &st) == 0 && S_ISREG(st.st_mode);
        const QDateTime t = regular ? QFileInfo(paths.at(i)).lastModified() : QDateTime();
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
