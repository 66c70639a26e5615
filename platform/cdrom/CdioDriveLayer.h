#pragma once

#include "CdDrives.h"

#include <QHash>
#include <QStringList>

// The CD drives of this machine through libcdio, and disc images or folders of track
// files that stand in for drives. The audio tracks of a disc are shown as track files:
// "track01.cda" is the first audio track, "track02.cda" the second, and so on; data
// tracks get none. Any other path is read from the file system.
class CdioDriveLayer : public CdDriveLayer, public TrackFileAccess
{
public:
    // extraDrives: disc images (".cue", ".toc", ".nrg", ".bin") and folders that count as
    // CD drives besides the real ones.
    explicit CdioDriveLayer(QStringList extraDrives = {});
    // The extra drives named by the environment variable TRAYLINE_CD_IMAGES
    // (paths separated by ':').
    static QStringList extraDrivesFromEnvironment();

    QList<Drive> logicalDrives() override;
    bool isReady(const QString &root) override;
    Probe probe(const QString &root, const QString &name) override;
    bool openDoor(const QString &root) override;
    bool closeDoor(const QString &root) override;
    TrackFileAccess &files() override { return *this; }
    DiscTitles discTitles(const QString &root) override;

    std::optional<qint64> fileLength(const QString &path) override;
    std::optional<QByteArray> readFile(const QString &path) override;

    // The track files of a disc (real drive or image), by lower-case name; empty when
    // the disc cannot be read. Folders return nothing here.
    QHash<QString, QByteArray> trackFiles(const QString &root) const;

private:
    bool isDiscSource(const QString &root) const;
    std::optional<QByteArray> trackFile(const QString &path) const;

    QStringList m_extra;
};
