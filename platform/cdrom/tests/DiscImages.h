#pragma once

// Disc images for tests: a .cue sheet and its .bin, which libcdio opens like a drive.

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <utility>

namespace DiscImages {
constexpr qint64 kSectorBytes = 2352;

// A .cue sheet with its .bin (sparse: it takes no room on disk). Tracks are given by
// their mode and their start in sectors; the image ends at totalSectors.
inline QString makeImage(const QTemporaryDir &dir, const QString &name,
                  const QList<std::pair<QString, int>> &tracks, int totalSectors)
{
    QFile bin(dir.filePath(name + ".bin"));
    if (!bin.open(QIODevice::WriteOnly) || !bin.resize(totalSectors * kSectorBytes))
        return {};
    QString cue = QString("FILE \"%1.bin\" BINARY\n").arg(name);
    for (int i = 0; i < tracks.size(); ++i) {
        const int start = tracks[i].second;
        cue += QString("  TRACK %1 %2\n    INDEX 01 %3:%4:%5\n")
                   .arg(i + 1, 2, 10, QChar('0'))
                   .arg(tracks[i].first)
                   .arg(start / 75 / 60, 2, 10, QChar('0'))
                   .arg(start / 75 % 60, 2, 10, QChar('0'))
                   .arg(start % 75, 2, 10, QChar('0'));
    }
    QFile f(dir.filePath(name + ".cue"));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(cue.toLatin1());
    return f.fileName();
}
} // namespace DiscImages
