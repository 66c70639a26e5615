/*
 * Gives the CD dialog its drives through libcdio: the devices libcdio lists, then extra paths from
 * the environment, all typed as CD drives. Each query opens its own libcdio handle on a device or
 * disc image, and that handle closes when it leaves scope. The audio tracks of a disc become
 * 44-byte CdaRecord track files built in memory. fileLength and readFile try such a record first
 * for a path in a disc source's root. Otherwise they read the path from disk, where a folder
 * standing in for a drive has its track files matched in any letter case.
 */
#include "CdioDriveLayer.h"

#include "CdaRecord.h"
#include "TrackFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>

namespace {
struct CdioCloser
{
    void operator()(CdIo_t *p) const { cdio_destroy(p); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// Resets libcdio's process-wide log level before every open; DRIVER_UNKNOWN lets libcdio choose
// between a device and an image file, and a null handle means the source could not be opened.
CdioHandle openSource(const QString &root)
{
    // libcdio reports unreadable sources on stderr; the dialog says it better.
    cdio_loglevel_default = CDIO_LOG_ERROR;
    const QByteArray source = QFile::encodeName(root);
    return CdioHandle(cdio_open(source.constData(), DRIVER_UNKNOWN));
}

// The extension test ignores letter case: "Disc.CUE" counts as an image.
bool isImageName(const QString &path)
{
    const QString lower = path.toLower();
    for (const char *ext : {".cue", ".toc", ".nrg", ".bin", ".iso"})
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

// The drive root and file name of a path ("/dev/sr0/track01.cda").
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // No slash, or only a leading one ("/track01.cda"), gives an empty root, which callers treat
    // as no drive.
    if (cut <= 0)
        return {QString(), path};
    return {path.left(cut), path.mid(cut + 1)};
}

// The track file called name among a disc's track files, in any letter case.
std::optional<QByteArray> lookUp(const QHash<QString, QByteArray> &files, const QString &name)
{
    // A linear scan, because names compare through TrackFileName::same and not by hash.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        if (TrackFileName::same(it.key(), name))
            return *it;
    return std::nullopt;
}

// A file in a folder standing in for a drive: a track file is found in any letter case.
QString fileInFolder(const QString &path)
{
    // An existing file is used as it is; only a track-file name is searched for in its folder, and
    // when nothing is found the path comes back unchanged so the caller's own check fails.
    if (QFileInfo(path).isFile())
        return path;
    const auto [folder, name] = splitPath(path);
    if (folder.isEmpty() || !TrackFileName::isTrackFile(name))
        return path;
    const QString found = TrackFileName::findInFolder(folder, name);
    return found.isEmpty() ? path : found;
}
} // namespace

QString pathInRoot(const QString &root, const QString &name)
{
    // "/media/cd/" and "/media/cd" both give "/media/cd/track01.cda".
    if (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\')))
        return root + name;
    return root + QLatin1Char('/') + name;
}

CdioDriveLayer::CdioDriveLayer(QStringList extraDrives) : m_extra(std::move(extraDrives)) {}

QStringList CdioDriveLayer::extraDrivesFromEnvironment()
{
    // "a.cue::b.iso" gives two drives; empty parts are dropped.
    return qEnvironmentVariable("TRAYLINE_CD_IMAGES").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QList<CdDriveLayer::Drive> CdioDriveLayer::logicalDrives()
{
    QList<Drive> drives;
    cdio_loglevel_default = CDIO_LOG_ERROR;
    if (char **devices = cdio_get_devices(DRIVER_DEVICE)) {
        for (char **d = devices; *d; ++d) {
            const QString root = QFile::decodeName(*d);
            // /dev/cdrom and the like are links to a device already listed.
            const QString target = QFileInfo(root).canonicalFilePath();
            bool seen = false;
            for (const Drive &known : drives)
                seen = seen || QFileInfo(known.root).canonicalFilePath() == target;
            if (!seen)
                drives.append({root, DriveType::CdRom});
        }
        cdio_free_device_list(devices);
    }
    // Extra paths are appended unchecked, after the devices.
    for (const QString &extra : m_extra)
        drives.append({extra, DriveType::CdRom});
    return drives;
}

bool CdioDriveLayer::isDiscSource(const QString &root) const
{
    const QFileInfo info(root);
    // A folder's track files are real files, so a folder is never a disc source, even when it is
    // listed as an extra drive.
    if (info.isDir())
        return false;
    return root.startsWith(QLatin1String("/dev/")) || isImageName(root) || m_extra.contains(root);
}

QHash<QString, QByteArray> CdioDriveLayer::trackFiles(const QString &root) const
{
    QHash<QString, QByteArray> files;
    const CdioHandle cd = openSource(root);
    if (!cd)
        return files;
    const track_t first = cdio_get_first_track_num(cd.get());
    const track_t count = cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return files;
    // A serial for the disc from its layout, as players use one.
    quint32 serial = 0;
    for (track_t t = first; t < first + count; ++t)
        serial = serial * 31u + quint32(cdio_get_track_lsn(cd.get(), t));
    // Track files count audio tracks only: with a data track 1 and audio tracks 2 and 3, the first
    // track file holds track number 2.
    int audio = 0;
    for (track_t t = first; t < first + count; ++t) {
        if (cdio_get_track_format(cd.get(), t) != TRACK_FORMAT_AUDIO)
            continue;
        CdaRecord::Track track;
        track.number = t;
        track.firstSector = quint32(std::max<lsn_t>(cdio_get_track_lsn(cd.get(), t), 0));
        track.sectors = cdio_get_track_sec_count(cd.get(), t);
        ++audio;
        files.insert(TrackFileName::of(audio), CdaRecord::make(track, serial));
    }
    return files;
}

std::optional<QByteArray> CdioDriveLayer::trackFile(const QString &path) const
{
    const auto [root, name] = splitPath(path);
    // Folders and other non-disc paths get nullopt here, so callers fall back to the file on disk;
    // each call reads the whole disc's layout again.
    if (root.isEmpty() || !isDiscSource(root))
        return std::nullopt;
    return lookUp(trackFiles(root), name);
}

DiscTitles CdioDriveLayer::discTitles(const QString &root)
{
    DiscTitles titles;
    if (!isDiscSource(root))
        return titles;
    const CdioHandle cd = openSource(root);
    if (!cd)
        return titles;
    cdtext_t *text = cdio_get_cdtext(cd.get());
    if (!text)
        return titles;
    const auto field = [text](cdtext_field_t f, track_t t) {
        const char *value = cdtext_get_const(text, f, t);
        return value ? QString::fromUtf8(value) : QString();
    };
    // Track 0 asks for the disc's own performer.
    titles.performer = field(CDTEXT_FIELD_PERFORMER, 0);
    const track_t first = cdio_get_first_track_num(cd.get());
    const track_t count = cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return titles;
    for (track_t t = first; t < first + count; ++t) {
        DiscTitles::Track track{field(CDTEXT_FIELD_TITLE, t), field(CDTEXT_FIELD_PERFORMER, t)};
        // Tracks with neither title nor performer are left out, so a missing key means no text.
        if (!track.title.isEmpty() || !track.performer.isEmpty())
            titles.tracks.insert(int(t), track);
    }
    return titles;
}

bool CdioDriveLayer::isReady(const QString &root)
{
    // A folder is always ready; anything else must open and report a first track.
    if (QFileInfo(root).isDir())
        return true;
    const CdioHandle cd = openSource(root);
    return cd && cdio_get_first_track_num(cd.get()) != CDIO_INVALID_TRACK;
}

CdDriveLayer::Probe CdioDriveLayer::probe(const QString &root, const QString &name)
{
    if (!QFileInfo::exists(root))
        return Probe::NoSuchDrive;
    if (QFileInfo(root).isDir()) {
        if (name == QLatin1String("*.*"))
            return Probe::Found;
        return TrackFileName::findInFolder(root, name).isEmpty() ? Probe::NotFound : Probe::Found;
    }
    const CdioHandle cd = openSource(root);
    // A /dev/ path that cannot be read is reported as DoorOpen only when the tray reports open;
    // images and closed drives give NotReady.
    if (!cd || cdio_get_first_track_num(cd.get()) == CDIO_INVALID_TRACK) {
        if (cd && root.startsWith(QLatin1String("/dev/")) && mmc_get_tray_status(cd.get()) == 1)
            return Probe::DoorOpen;
        return Probe::NotReady;
    }
    // "*.*" only asks whether the disc can be read; any other name must match a track file.
    if (name == QLatin1String("*.*"))
        return Probe::Found;
    return lookUp(trackFiles(root), name) ? Probe::Found : Probe::NotFound;
}

bool CdioDriveLayer::openDoor(const QString &root)
{
    // Only real drives have a door; an image handle must never be ejected.
    if (!root.startsWith(QLatin1String("/dev/")))
        return false;
    const QByteArray device = QFile::encodeName(root);
    return cdio_eject_media_drive(device.constData()) == DRIVER_OP_SUCCESS;
}

bool CdioDriveLayer::closeDoor(const QString &root)
{
    if (!root.startsWith(QLatin1String("/dev/")))
        return false;
    const QByteArray device = QFile::encodeName(root);
    return cdio_close_tray(device.constData(), nullptr) == DRIVER_OP_SUCCESS;
}

std::optional<qint64> CdioDriveLayer::fileLength(const QString &path)
{
    // A track file inside a disc source is always 44 bytes long, the size of its record; every
    // other path is measured on disk.
    if (const auto record = trackFile(path))
        return record->size();
    const QFileInfo info(fileInFolder(path));
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<QByteArray> CdioDriveLayer::readFile(const QString &path)
{
    // Same order as fileLength: the in-memory record first, then the file on disk.
    if (auto record = trackFile(path))
        return record;
    QFile f(fileInFolder(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
