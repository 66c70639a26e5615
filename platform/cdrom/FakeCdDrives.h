/*
 * Stands in for the machine's CD drives and their track-file access in tests, with every drive,
 * disc and door command held in public fields that a test fills and then inspects. addDrive keeps
 * drives and discs paired, one default Disc per root. isReady uses up a disc's notReadyPolls
 * before it looks at readiness and the door, and probe checks the root, the door and readiness in
 * that order. fileLength and readFile both go through find, which splits a full path into a disc
 * root and a file name.
 */
#pragma once

// A machine's CD drives for tests: drives with discs of track files, readiness, doors.

#include "CdDrives.h"
#include "TrackFileName.h"

#include <QHash>
#include <QMap>
#include <QStringList>

class FakeCdDrives : public CdDriveLayer, public TrackFileAccess
{
public:
    struct Disc
    {
        bool ready = true;
        bool doorOpen = false;
        QMap<QString, QByteArray> files; // name (found in any letter case) -> bytes
        // Counted down by isReady only; probe and find ignore it, so a disc can read as not ready
        // while its files are already readable.
        int notReadyPolls = 0;           // isReady() answers false this many times first
    };

    QList<Drive> drives;
    QHash<QString, Disc> discs; // by root
    QStringList doorCommands;   // "open ROOT", "close ROOT"
    // Counts every isReady call, including those that answered false.
    int readyPolls = 0;

    void addDrive(const QString &root, DriveType type = DriveType::CdRom)
    {
        drives.append({root, type});
        discs.insert(root, Disc{});
    }

    QList<Drive> logicalDrives() override { return drives; }
    bool isReady(const QString &root) override
    {
        ++readyPolls;
        // operator[] adds a default Disc for a root that was never added, and that Disc reads as
        // ready.
        Disc &d = discs[root];
        if (d.notReadyPolls > 0) {
            --d.notReadyPolls;
            return false;
        }
        return d.ready && !d.doorOpen;
    }
    Probe probe(const QString &root, const QString &name) override
    {
        if (!discs.contains(root))
            return Probe::NoSuchDrive;
        const Disc &d = discs[root];
        if (d.doorOpen)
            return Probe::DoorOpen;
        if (!d.ready)
            return Probe::NotReady;
        // "*.*" is Found on any ready disc with its door closed, even one with no files.
        if (name == QLatin1String("*.*"))
            return Probe::Found;
        return fileOf(d, name) ? Probe::Found : Probe::NotFound;
    }
    bool openDoor(const QString &root) override
    {
        doorCommands << QStringLiteral("open ") + root;
        // operator[] creates the Disc when needed, so a door command on any root is recorded and
        // succeeds.
        discs[root].doorOpen = true;
        return true;
    }
    bool closeDoor(const QString &root) override
    {
        doorCommands << QStringLiteral("close ") + root;
        discs[root].doorOpen = false;
        return true;
    }
    TrackFileAccess &files() override { return *this; }

    std::optional<qint64> fileLength(const QString &path) override
    {
        const auto f = find(path);
        return f ? std::optional<qint64>(f->size()) : std::nullopt;
    }
    std::optional<QByteArray> readFile(const QString &path) override { return find(path); }

private:
    static std::optional<QByteArray> fileOf(const Disc &disc, const QString &name)
    {
        // Linear search over the names with TrackFileName::same, so the first matching key in the
        // map's sorted order wins.
        for (auto it = disc.files.constBegin(); it != disc.files.constEnd(); ++it)
            if (TrackFileName::same(it.key(), name))
                return *it;
        return std::nullopt;
    }
    std::optional<QByteArray> find(const QString &path) const
    {
        for (auto it = discs.constBegin(); it != discs.constEnd(); ++it) {
            // The path of a root with an empty file name serves as the prefix; the rest of the
            // path is the file name looked up on that disc.
            const QString prefix = pathInRoot(it.key(), QString());
            // Only discs that are ready and closed answer. When several roots match, whichever the
            // hash yields first decides.
            if (path.startsWith(prefix) && it->ready && !it->doorOpen)
                if (auto bytes = fileOf(*it, path.mid(prefix.size())))
                    return bytes;
        }
        return std::nullopt;
    }
};
