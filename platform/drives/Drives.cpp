/*
 * Turns the kernel's mount table into drives. parseMountTable splits the lines into entries and
 * undoes their octal escapes. LinuxDriveList::drives reads the table file and hands the entries to
 * drivesOf, together with a lookup of the removable flag under sysfs. isPseudoFileSystem,
 * isKernelFolder and kindOf decide which mounts count and what kind each one is.
 */
#include "Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace Drives {

bool isPseudoFileSystem(const QString &fsType)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),
        QStringLiteral("devtmpfs"),    QStringLiteral("devpts"),
        QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),  QStringLiteral("pstore"),
        QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("configfs"),    QStringLiteral("fusectl"),
        QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),
        QStringLiteral("bpf"),         QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("selinuxfs"),   QStringLiteral("nsfs"),
        QStringLiteral("rpc_pipefs"),  QStringLiteral("nfsd"),
        QStringLiteral("rootfs"),      QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("fuse.portal"), QStringLiteral("none"),
    };
    // An empty type counts as pseudo, so an entry without a type is never a drive.
    return fsType.isEmpty() || pseudo.contains(fsType);
}

bool isKernelFolder(const QString &root)
{
    for (const char *folder : {"/proc", "/sys", "/dev"}) {
        const QLatin1String f(folder);
        // Matches the folder itself or anything below it: "/proc/1" matches and "/process" does
        // not. root.at(f.size()) is in range because root starts with f and is not equal to it.
        if (root == f || (root.startsWith(f) && root.at(f.size()) == QLatin1Char('/')))
            return true;
    }
    return false;
}

Kind kindOf(const QString &fsType, const QString &device, bool removable)
{
    static const QSet<QString> cd = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QSet<QString> ram = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    static const QSet<QString> remote = {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),
        QStringLiteral("cifs"),        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),       QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"),  QStringLiteral("9p"),
        QStringLiteral("afs"),         QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),   QStringLiteral("fuse.glusterfs"),
        QStringLiteral("davfs"),       QStringLiteral("fuse.davfs2"),
        QStringLiteral("ncpfs"),       QStringLiteral("lustre"),
        QStringLiteral("fuse.rclone"), QStringLiteral("coda"),
    };
    // The CD test comes first, so a device named "sr…" is CdRom whatever its type or removable
    // flag. For example, "/dev/sr1" with type "auto" gives the file name "sr1".
    if (cd.contains(fsType) || QFileInfo(device).fileName().startsWith(QLatin1String("sr")))
        return Kind::CdRom;
    if (ram.contains(fsType))
        return Kind::RamDisk;
    if (remote.contains(fsType))
        return Kind::Remote;
    // The removable flag is consulted only after the type checks, so a removable tmpfs or network
    // mount keeps its type's kind.
    if (removable)
        return Kind::Removable;
    return Kind::Fixed;
}

namespace {

// "\040" and the other octal escapes of a mount table field.
QString unescape(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // Decodes a backslash only when three octal digits follow and the first is 0 to 3, so the
        // value fits in a byte. For example, "\040" is 0×64 + 4×8 + 0 = 32, a blank. Any other
        // backslash stays as it is.
        if (c == '\\' && i + 3 < field.size() && field.at(i + 1) >= '0' && field.at(i + 1) <= '3' &&
            field.at(i + 2) >= '0' && field.at(i + 2) <= '7' && field.at(i + 3) >= '0' &&
            field.at(i + 3) <= '7') {
            out.append(char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) |
                            (field.at(i + 3) - '0')));
            i += 3;
        } else {
            out.append(c);
        }
    }
    // The bytes are decoded as a local file name.
    return QFile::decodeName(out);
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray &text)
{
    QList<MountEntry> out;
    for (const QByteArray &line : text.split('\n')) {
        // simplified() trims the line and folds runs of blanks and tabs into one separator. An
        // empty line yields a single empty field and is dropped by the size check, and fields
        // after the third are ignored.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields.at(0).startsWith('#'))
            continue;
        out << MountEntry{unescape(fields.at(0)), unescape(fields.at(1)), unescape(fields.at(2))};
    }
    return out;
}

LinuxDriveList::LinuxDriveList(QString mountTable, QString sysBlock)
    : m_mountTable(std::move(mountTable)), m_sysBlock(std::move(sysBlock))
{
}

bool LinuxDriveList::removable(const QString &device) const
{
    // Names such as "tmpfs" or "server:/e" are no paths and so no block devices.
    if (!device.startsWith(QLatin1Char('/')))
        return false;
    // /dev/disk/by-uuid/... and /dev/mapper/... are links to the device itself.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    // "." or ".." would point the sysfs entry at the block folder itself or at its parent.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString entry = m_sysBlock + QLatin1Char('/') + name;
    // For a partition, the resolved entry lies inside its disk's folder, so the parent folder
    // holds the disk's flag. For example, …/block/sdb/sdb1 leads to …/block/sdb/removable.
    const QString real = QFileInfo(entry).canonicalFilePath();
    // The flag of the device, or of the disk a partition belongs to.
    for (const QString &flag :
         {entry + QStringLiteral("/removable"),
          real.isEmpty() ? QString() : QFileInfo(real).path() + QStringLiteral("/removable")}) {
        if (flag.isEmpty())
            continue;
        QFile f(flag);
        // The first flag file that opens decides, even when it reads "0"; the disk is consulted
        // only when the device has no flag of its own.
        if (QFileInfo(flag).isFile() && f.open(QIODevice::ReadOnly))
            return f.read(16).trimmed() == "1";
    }
    return false;
}

// The mount table is read rather than asked of QStorageInfo::mountedVolumes(), which asks
// every mounted file system for its size: a stalled network mount would hang the listing,
// and a file system reporting no size would be left out.
QList<Drive> LinuxDriveList::drives() const
{
    QFile f(m_mountTable);
    // The mount table is a small text the kernel makes; a bound keeps a stand-in file sane.
    QByteArray text;
    // If the table cannot be opened, the text stays empty and there are no drives.
    if (f.open(QIODevice::ReadOnly))
        text = f.read(4 * 1024 * 1024);
    return drivesOf(parseMountTable(text),
                    [this](const QString &device) { return removable(device); });
}

} // namespace Drives
