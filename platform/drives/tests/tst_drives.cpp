/*
 * Checks the drive list at each level. kindOf and FakeDriveList are run over a table of file
 * system types and devices. parseMountTable and drivesOf are tested on a sample mount table for
 * filtering, duplicate roots and order. LinuxDriveList reads the removable flag from a sysfs tree
 * built in a temporary folder. Last, the real mount table of this machine is checked for a root
 * drive and no pseudo file systems.
 */
#include "Drives.h"
#include "FakeDriveList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Drives::Kind;

class tst_drives : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("fsType");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<int>("kind");
        QTest::newRow("ext4 disk") << "ext4"
                                   << "/dev/sda1" << false << int(Kind::Fixed);
        QTest::newRow("overlay root") << "overlay"
                                      << "overlay" << false << int(Kind::Fixed);
        QTest::newRow("usb stick") << "vfat"
                                   << "/dev/sdb1" << true << int(Kind::Removable);
        // A removable CD device stays CdRom, since the CD check comes before the flag.
        QTest::newRow("iso9660") << "iso9660"
                                 << "/dev/sr0" << true << int(Kind::CdRom);
        QTest::newRow("udf") << "udf"
                             << "/dev/loop3" << false << int(Kind::CdRom);
        // Only the device name "sr1" makes this a CD.
        QTest::newRow("cd device, other type") << "auto"
                                               << "/dev/sr1" << false << int(Kind::CdRom);
        QTest::newRow("nfs4") << "nfs4"
                              << "server:/export" << false << int(Kind::Remote);
        QTest::newRow("cifs") << "cifs"
                              << "//host/share" << false << int(Kind::Remote);
        QTest::newRow("smb3") << "smb3"
                              << "//host/share" << false << int(Kind::Remote);
        QTest::newRow("sshfs") << "fuse.sshfs"
                               << "me@host:" << false << int(Kind::Remote);
        QTest::newRow("tmpfs") << "tmpfs"
                               << "tmpfs" << false << int(Kind::RamDisk);
        // The device "none" does not matter here, because the type alone makes a RAM disk.
        QTest::newRow("ramfs") << "ramfs"
                               << "none" << false << int(Kind::RamDisk);
    }
    void kinds()
    {
        QFETCH(QString, fsType);
        QFETCH(QString, device);
        QFETCH(bool, removable);
        QFETCH(int, kind);
        QCOMPARE(int(Drives::kindOf(fsType, device, removable)), kind);
        FakeDriveList fake;
        // One mount at a folder that is neither pseudo nor the kernel's, so exactly one drive must
        // come out, of the kind kindOf gives.
        fake.mounts << Drives::MountEntry{device, QStringLiteral("/mnt/x"), fsType};
        if (removable)
            fake.removableDevices << device;
        QCOMPARE(fake.drives().size(), 1);
        QCOMPARE(int(fake.drives().at(0).kind), kind);
    }

    // Pseudo file systems and mounts in the kernel's folders are no drives; a root mounted twice
    // counts once, as the last mount; the drives come in the order of their roots.
    void mountTable()
    {
        const QByteArray table = "overlay / overlay rw,relatime 0 0\n"
                                 "proc /proc proc rw 0 0\n"
                                 "sysfs /sys sysfs ro 0 0\n"
                                 "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                                 "devpts /dev/pts devpts rw 0 0\n"
                                 "tmpfs /dev/shm tmpfs rw 0 0\n"
                                 "tmpfs /sys/fs/cgroup tmpfs rw 0 0\n"
                                 "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                                 "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"
                                 "/dev/sda2 /home ext4 rw 0 0\n"
                                 "server:/e /home nfs4 rw 0 0\n"
                                 "garbage\n"
                                 "\n";
        FakeDriveList fake;
        fake.mounts = Drives::parseMountTable(table);
        // Thirteen lines give 11 entries, because "garbage" has too few fields and the empty line
        // none; entry 8 is the /dev/sdb1 line with its "\040" undone.
        QCOMPARE(fake.mounts.size(), 11);
        QCOMPARE(fake.mounts.at(8).root, QStringLiteral("/media/My Stick"));
        fake.removableDevices << QStringLiteral("/dev/sdb1");
        QStringList seen;
        for (const auto &d : fake.drives())
            seen << d.root + QLatin1Char('=') + QString::number(int(d.kind));
        // proc, sysfs, cgroup2 and devpts are pseudo, and the two tmpfs mounts under /dev and /sys
        // lie in kernel folders. /home is mounted twice, and the later nfs4 mount makes it Remote
        // (4). The overlay root is Fixed (3), the stick Removable (2) and /run/user/1000 a RAM
        // disk (6).
        QCOMPARE(seen, (QStringList{"/=3", "/home=4", "/media/My Stick=2", "/run/user/1000=6"}));
    }

    // The removable flag comes from the device, or from the disk of a partition; a
    // device link (by-uuid) is followed to its device.
    void removableFlagFromSysfs()
    {
        QTemporaryDir dir;
        const QString sys = dir.filePath("sys/class/block");
        const QString devices = dir.filePath("sys/devices/usb/block");
        // sdb1 gets no removable file of its own, so its answer must come from the disk sdb; sda
        // carries "0".
        QVERIFY(QDir().mkpath(devices + "/sdb/sdb1"));
        QVERIFY(QDir().mkpath(dir.filePath("sys/devices/ata/block/sda/sda1")));
        QVERIFY(QDir().mkpath(sys));
        auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(devices + "/sdb/removable", "1\n");
        write(dir.filePath("sys/devices/ata/block/sda/removable"), "0\n");
        // As in sysfs, the block folder holds links into the device tree, so the canonical path of
        // a partition lies inside its disk.
        QVERIFY(QFile::link(devices + "/sdb", sys + "/sdb"));
        QVERIFY(QFile::link(devices + "/sdb/sdb1", sys + "/sdb1"));
        QVERIFY(QFile::link(dir.filePath("sys/devices/ata/block/sda/sda1"), sys + "/sda1"));
        QVERIFY(QDir().mkpath(dir.filePath("dev/disk/by-uuid")));
        write(dir.filePath("dev/sdb1"), "");
        write(dir.filePath("dev/sda1"), "");
        // The by-uuid name is a link to dev/sdb1, which resolves to sdb1 and then to sdb's flag
        // "1".
        QVERIFY(QFile::link(dir.filePath("dev/sdb1"), dir.filePath("dev/disk/by-uuid/AB-12")));

        const QString table = dir.filePath("mounts");
        // dev/sdb does not exist, so its path does not resolve. The name "sdb" as written still
        // finds the sysfs entry whose flag is "1".
        write(table, (dir.filePath("dev/disk/by-uuid/AB-12") + " /media/stick vfat rw 0 0\n" +
                      dir.filePath("dev/sda1") + " / ext4 rw 0 0\n" +
                      dir.filePath("dev/../dev/sdb") + " /media/whole vfat rw 0 0\n")
                         .toUtf8());
        Drives::LinuxDriveList list(table, sys);
        QVERIFY(list.removable(dir.filePath("dev/sdb1")));
        QVERIFY(!list.removable(dir.filePath("dev/sda1")));
        QVERIFY(!list.removable(QStringLiteral("tmpfs")));
        // No sysfs entry is called "nothing", so no flag file opens.
        QVERIFY(!list.removable(dir.filePath("dev/nothing")));
        const auto drives = list.drives();
        // The three drives come in root order: "/", "/media/stick" and "/media/whole".
        QCOMPARE(drives.size(), 3);
        QCOMPARE(int(drives.at(0).kind), int(Kind::Fixed));
        QCOMPARE(int(drives.at(1).kind), int(Kind::Removable)); // /media/stick
        QCOMPARE(drives.at(1).root, QStringLiteral("/media/stick"));
    }

    // This machine: its root is a drive, and no pseudo file system is.
    void thisMachine()
    {
        // Uses /proc/self/mounts and /sys/class/block, the defaults.
        const auto drives = Drives::LinuxDriveList().drives();
        bool root = false;
        for (const auto &d : drives) {
            root = root || d.root == QLatin1String("/");
            QVERIFY2(!Drives::isPseudoFileSystem(d.fsType), qPrintable(d.root));
            QVERIFY(d.root != QLatin1String("/proc"));
        }
        QVERIFY(root);
    }
};

QTEST_GUILESS_MAIN(tst_drives)
#include "tst_drives.moc"
