#pragma once

#include <QList>
#include <QString>

// The machine's drives as the project search sees them. Linux has no drive letters: a
// drive is a mounted file system (pseudo file systems such as proc or sysfs are no
// drives), and its kind follows from its file system type and its block device.
namespace Drives {

// The kinds of drive, numbered as the drive types of the drives menu.
enum class Kind : int
{
    Removable = 2, // the block device's removable flag is set
    Fixed = 3,     // everything else
    Remote = 4,    // nfs, cifs, smb3, sshfs and the other network file systems
    CdRom = 5,     // iso9660, udf
    RamDisk = 6,   // tmpfs, ramfs
};

// One line of the mount table.
struct MountEntry
{
    QString device; // "/dev/sda1", "server:/export", "tmpfs"
    QString root;   // where it is mounted
    QString fsType; // "ext4", "nfs4", "fuse.sshfs"
};

struct Drive
{
    QString root;
    QString fsType;
    Kind kind = Kind::Fixed;
};

// A file system type that is no drive (proc, sysfs, cgroup2, devpts, ...).
bool isPseudoFileSystem(const QString &fsType);
// A folder of the kernel's own (/proc, /sys, /dev and what lies below them): whatever is
// mounted there is no drive.
bool isKernelFolder(const QString &root);
// The kind of a file system; removable is the block device's removable flag.
Kind kindOf(const QString &fsType, const QString &device, bool removable);

// The drives of a mount table in the order of the roots' names (pseudo file systems and
// mounts in the kernel's folders left out). A root mounted more
// than once counts once, as the file system mounted last (the one that is seen there).
// removable answers for a device whether its removable flag is set.
template <typename RemovableFlag>
QList<Drive> drivesOf(const QList<MountEntry> &mounts, RemovableFlag removable);

// The machine's drives (or a stand-in's).
class DriveList
{
public:
    virtual ~DriveList() = default;
    virtual QList<Drive> drives() const = 0;
};

// Mount table lines ("device root type options 0 0", with blanks in names written as
// \040 and the other octal escapes).
QList<MountEntry> parseMountTable(const QByteArray &text);

// The drives of this machine: the mount table of the running process and the removable
// flags of the block devices under sysfs. Both places can be given for tests.
class LinuxDriveList : public DriveList
{
public:
    explicit LinuxDriveList(QString mountTable = QStringLiteral("/proc/self/mounts"),
                            QString sysBlock = QStringLiteral("/sys/class/block"));
    QList<Drive> drives() const override;
    // The removable flag of a block device ("/dev/sdb1" looks at sdb1, then at the disk
    // sdb it belongs to); false for anything that is no block device.
    bool removable(const QString &device) const;

private:
    QString m_mountTable;
    QString m_sysBlock;
};

} // namespace Drives

#include "Drives.inl"
