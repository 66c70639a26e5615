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
// The same image with a cue sheet that names the disc's performer and, for each track
// given, its title and performer (raw bytes: UTF-8 or Windows-1252).
struct TrackTitle
{
    int track;
    QByteArray title;
    QByteArray performer;
};
inline QString makeTitledImage(const QTemporaryDir &dir, const QString &name,
                               const QList<std::pair<QString, int>> &tracks, int totalSectors,
                               const QByteArray &discPerformer, const QList<TrackTitle> &titles)
{
    const QString cue = makeImage(dir, name, tracks, totalSectors);
    QFile f(cue);
    if (cue.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = "PERFORMER \"" + discPerformer + "\"\nTITLE \"The Disc\"\n";
    int track = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        text += line + '\n';
        if (!line.trimmed().startsWith("TRACK"))
            continue;
        ++track;
        for (const TrackTitle &t : titles)
            if (t.track == track)
                text += "    TITLE \"" + t.title + "\"\n    PERFORMER \"" + t.performer + "\"\n";
    }
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return {};
    return cue;
}
} // namespace DiscImages
