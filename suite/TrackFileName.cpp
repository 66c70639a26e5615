/*
 * Builds and recognises the per-track file names an audio CD shows, and looks a name up in a
 * folder ignoring letter case while preferring an exact spelling.
 */
#include "TrackFileName.h"

#include <QDir>
#include <QRegularExpression>

namespace TrackFileName {

QString of(int n)
{
    // Pads to two digits: of(3) gives "track03.cda", of(12) gives "track12.cda".
    return QStringLiteral("track%1.cda").arg(n, 2, 10, QLatin1Char('0'));
}

bool isTrackFile(const QString &name)
{
    // Rejects "track00.cda", "track1.cda" and "track010.cda", and accepts "track100.cda".
    static const QRegularExpression pattern(QStringLiteral("^track(0[1-9]|[1-9][0-9]+)\\.cda$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString findInFolder(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (name.isEmpty() || !dir.exists())
        return {};
    QString found;
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        // An exact spelling returns at once; otherwise the first case-insensitive match in name
        // order is kept.
        if (entry == name)
            return dir.filePath(entry);
        if (found.isEmpty() && same(entry, name))
            found = dir.filePath(entry);
    }
    return found;
}

} // namespace TrackFileName
