#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The CD drives of the machine as the editor's CD dialog sees them.
//
// A drive has a root path: the device path of a real drive ("/dev/sr0"), a disc image
// (".cue" and the like) standing in for a drive, or a folder that holds track files. An
// audio disc shows its audio tracks as track files in its root, "track01.cda",
// "track02.cda" ... (see CdaRecord.h), one 44-byte record per audio track.

// Reading files, including the track files of a disc.
class TrackFileAccess
{
public:
    virtual ~TrackFileAccess() = default;
    // The file's length, or nullopt when it does not exist (or cannot be asked).
    virtual std::optional<qint64> fileLength(const QString &path) = 0;
    // The file's bytes, or nullopt when it cannot be read.
    virtual std::optional<QByteArray> readFile(const QString &path) = 0;
};

// The titles a disc gives its tracks: CD-Text, or TITLE and PERFORMER in a disc image's
// cue sheet, as libcdio reads them (its text as UTF-8; a cue sheet's bytes taken for
// ISO-8859-1 characters).
struct DiscTitles
{
    struct Track
    {
        QString title;
        QString performer;
    };
    QString performer;        // the disc's
    QHash<int, Track> tracks; // by track number
};

class CdDriveLayer
{
public:
    enum class DriveType
    {
        Unknown,
        Removable,
        Fixed,
        Network,
        CdRom,
        RamDisk
    };
    struct Drive
    {
        QString root;
        DriveType type = DriveType::Unknown;
    };
    // What a test for a file on a drive found.
    enum class Probe
    {
        Found,
        NotFound,
        NotReady,
        DoorOpen,
        NoSuchDrive
    };

    virtual ~CdDriveLayer() = default;
    // The drives, in order.
    virtual QList<Drive> logicalDrives() = 0;
    // Whether a disc is in the drive and can be read.
    virtual bool isReady(const QString &root) = 0;
    // Looks for a file name in the drive's root ("track01.cda"); "*.*" tests the drive itself.
    virtual Probe probe(const QString &root, const QString &name) = 0;
    // The door commands; false when the drive cannot do it (a disc image).
    virtual bool openDoor(const QString &root) = 0;
    virtual bool closeDoor(const QString &root) = 0;
    virtual TrackFileAccess &files() = 0;
    // The titles of the disc in the drive; none by default.
    virtual DiscTitles discTitles(const QString &root)
    {
        Q_UNUSED(root);
        return {};
    }
};

// The path of a file in a drive's root: root and name joined by one separator.
QString pathInRoot(const QString &root, const QString &name);
