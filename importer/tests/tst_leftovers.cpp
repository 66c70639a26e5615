// The left-over pictures: the project walker on hostile trees, restore, save and delete
// with their failures, and the search texts against a fake drive list.
#include "BringoverFixture.h"
#include "FakeDriveList.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "ImportFiles.h"
#include "LeftOversCore.h"
#include "ProjectWalker.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QTest>

#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage smallPicture(QRgb colour = 0xff336699)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encoded(const QImage &image, const char *format = "BMP")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A BMP header that claims an enormous picture and brings no pixels.
QByteArray enormousBitmapHeader()
{
    QByteArray b(54, '\0');
    auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000); // width
    put32(22, 60000); // height
    b[26] = 1;
    b[28] = 32;
    return b;
}

struct LeftOvers : BringoverFixture
{
    FakeDriveList drives;
    int beeps = 0;
    LeftOversCore leftOvers{core->env(), drives, [this] { ++beeps; }};

    LeftOvers()
    {
        QDir().mkpath(path("CaseProjects"));
        QDir().mkpath(path("Templates"));
        QDir().mkpath(path("Pictures"));
    }
    ~LeftOvers()
    {
        ImportFiles::setFaultHook({});
        FileLayer::setFaultHook({});
    }
    // A project file at an absolute path naming three pictures.
    static void projectAt(const QString &file, const QString &top, const QString &bottom,
                          const QString &end)
    {
        QDir().mkpath(QFileInfo(file).path());
        const bool tmpl = file.endsWith(QLatin1String("QMX"), Qt::CaseInsensitive);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tmpl ? "[TRAYLINE_TEMPLATE_FILE]" : "[CDL_FILE]") +
                "\r\ncrums1=Title\r\ncrums18=" + top.toUtf8() + "\r\ncrums19=" + bottom.toUtf8() +
                "\r\ncrums20=" + end.toUtf8() + "\r\n");
    }
    QString drive(const QString &name, const QString &type = QStringLiteral("ext4"))
    {
        const QString top = dir.path() + QStringLiteral("/drives/") + name;
        QDir().mkpath(top);
        drives.mounts << Drives::MountEntry{QStringLiteral("/dev/") + name, top, type};
        return top;
    }
};

QString blockText(const QString &path, const QString &picture, const QString &others)
{
    return QStringLiteral("------\r\nA match was found in project:\r\n") + path +
           QStringLiteral("\r\nfor the file:  ") + picture +
           QStringLiteral("\r\nRecommendation search for the other two project files named:\r\n") +
           others +
           QStringLiteral("\r\nIf they can be found you should restore the file.\r\n------");
}

} // namespace

class tst_leftovers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The walker ends on a tree with a link loop, a link to /, a named pipe called x.CDL,
    // a dot folder and a chain of 500 folders, and lists the project files of both kinds
    // in walking order.
    void walkerOnHostileTree()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        auto touch = [](const QString &p) {
            QDir().mkpath(QFileInfo(p).path());
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch(root + "/a/one.CDL");
        touch(root + "/a/two.qmx");
        touch(root + "/a/Three.cdl");
        touch(root + "/a/notes.txt");
        touch(root + "/b.QMX/inside.CDL"); // a folder named like a project
        touch(root + "/.hidden/hidden.CDL");
        touch(root + "/top.QMX");
        QVERIFY(QFile::link(root, root + "/a/loop"));
        QVERIFY(QFile::link(QStringLiteral("/"), root + "/rootlink"));
        QVERIFY(QFile::link(root + "/a/one.CDL", root + "/linked.CDL"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/x.CDL").constData(), 0600), 0);
        QString deep = root + "/deep";
        for (int i = 0; i < 500; ++i)
            deep += QStringLiteral("/d");
        QVERIFY(QDir().mkpath(deep));
        touch(deep + "/bottom.CDL");

        QStringList found;
        QList<QByteArray> folders;
        ProjectWalker walker({{},
                              [&](const QByteArray &f) { folders << f; },
                              [&](const QString &p) { found << p; }});
        QVERIFY(walker.walk(root + "/"));
        QCOMPARE(found, (QStringList{root + "/top.QMX", root + "/a/Three.cdl", root + "/a/one.CDL",
                                     root + "/a/two.qmx", root + "/b.QMX/inside.CDL",
                                     deep + "/bottom.CDL"}));
        QCOMPARE(folders.size(), 3 + 501);
        for (const QByteArray &f : folders)
            QVERIFY2(!f.contains("/.hidden") && !f.contains("loop") && !f.contains("rootlink"),
                     f.constData());

        // The same folder is not walked twice, even from a second root.
        found.clear();
        QVERIFY(walker.walk(root + "/a"));
        QVERIFY(found.isEmpty());

        // Stopped at the second file.
        int asked = 0;
        QStringList some;
        ProjectWalker stopping({[&] { return found.size() + some.size() < 2 && ++asked > 0; },
                                {},
                                [&](const QString &p) { some << p; }});
        QVERIFY(!stopping.walk(root));
        QCOMPARE(some.size(), 2);
    }

    // A chain of folders whose full path is longer than PATH_MAX is walked to its end, and
    // back up through more folders than the walker keeps open: each level has a second
    // folder "z" with a project file, taken after the deeper chain.
    void walkerBeyondPathMax()
    {
        QTemporaryDir dir;
        constexpr int levels = 40;
        const QByteArray name(120, 'd');
        std::vector<int> fds{
            ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        const auto cleanUp = qScopeGuard([&] {
            // Bottom up, by descriptors: the paths are too long to remove by name.
            for (size_t i = fds.size(); i-- > 0;) {
                ::unlinkat(fds[i], "deep.CDL", 0);
                ::unlinkat(fds[i], "z/p.CDL", 0);
                ::unlinkat(fds[i], "z", AT_REMOVEDIR);
                ::unlinkat(fds[i], name.constData(), AT_REMOVEDIR);
                ::close(fds[i]);
            }
        });
        const auto create = [](int at, const char *file) {
            const int fd = ::openat(at, file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            return fd >= 0 && ::close(fd) == 0;
        };
        QString path = dir.path();
        QStringList expected;
        for (int i = 0; i < levels; ++i) {
            QVERIFY(fds.back() >= 0);
            QCOMPARE(::mkdirat(fds.back(), name.constData(), 0755), 0);
            QCOMPARE(::mkdirat(fds.back(), "z", 0755), 0);
            QVERIFY(create(fds.back(), "z/p.CDL"));
            expected.prepend(path + "/z/p.CDL");
            fds.push_back(
                ::openat(fds.back(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            path += '/' + QLatin1String(name);
        }
        QVERIFY(create(fds.back(), "deep.CDL"));
        expected.prepend(path + "/deep.CDL");
        QVERIFY(QFile::encodeName(path).size() > PATH_MAX);

        QStringList found;
        ProjectWalker walker({{}, {}, [&](const QString &p) { found << p; }});
        QVERIFY(walker.walk(dir.path()));
        QCOMPARE(found, expected);
    }

    // A file system mounted inside the walked one is not entered: /dev holds /dev/shm and
    // /dev/pts, each a file system of its own.
    void walkerStaysOnItsFileSystem()
    {
        struct stat dev
        {
        }, inner{};
        QStringList mounts;
        for (const char *m : {"/dev/shm", "/dev/pts"})
            if (::stat("/dev", &dev) == 0 && ::stat(m, &inner) == 0 && inner.st_dev != dev.st_dev)
                mounts << QLatin1String(m);
        if (mounts.isEmpty())
            QSKIP("no file system mounted inside /dev here");
        QList<QByteArray> folders;
        ProjectWalker walker({{}, [&](const QByteArray &f) { folders << f; }, {}});
        QVERIFY(walker.walk(QStringLiteral("/dev")));
        QVERIFY(folders.contains("/dev"));
        for (const QByteArray &f : folders)
            for (const QString &m : mounts)
                QVERIFY2(!f.startsWith(m.toUtf8()), f.constData());
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("tlp") << "a.tlp" << 1;
        QTest::newRow("tlptmp") << "a.tlptmp" << 2;
        QTest::newRow("upper case belongs nowhere") << "a.TLP" << 0;
        QTest::newRow("last point counts") << "a.tlptmp.tlp" << 1;
        QTest::newRow("no point") << "tlp" << 0;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(LeftOversCore::kindOf(name), kind);
    }

    // Restore all with three case pictures, the middle one's name taken in CaseProjects:
    // one message for it, the other two restored; a template picture goes to Templates;
    // a picture of no kind stays.
    void restoreAll()
    {
        LeftOvers f;
        f.put("Import/a.tlp", "A");
        f.put("Import/b.tlp", "B");
        f.put("Import/c.tlp", "C");
        f.put("Import/t.tlptmp", "T");
        f.put("Import/U.TLP", "U");
        f.put("CaseProjects/b.tlp", "theirs");
        QCOMPARE(f.leftOvers.entries(),
                 (QStringList{"a.tlp", "b.tlp", "c.tlp", "t.tlptmp", "U.TLP"}));
        f.leftOvers.restoreAll();
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked.at(0).text,
                 QStringLiteral("The file:  b.tlp\nalready exist in the CaseProjects folder\n\n"
                                "Recommendation - is to delete this file."));
        QCOMPARE(f.prompter.asked.at(0).icon, Prompter::Icon::Exclamation);
        QCOMPARE(f.get("CaseProjects/a.tlp"), QByteArray("A"));
        QCOMPARE(f.get("CaseProjects/c.tlp"), QByteArray("C"));
        QCOMPARE(f.get("CaseProjects/b.tlp"), QByteArray("theirs"));
        QCOMPARE(f.get("Templates/t.tlptmp"), QByteArray("T"));
        QCOMPARE(f.leftOvers.entries(), (QStringList{"b.tlp", "U.TLP"}));
        QCOMPARE(f.beeps, 0);

        // The templates' message.
        f.put("Import/t.tlptmp", "T2");
        QCOMPARE(f.leftOvers.restoreOne("t.tlptmp"), LeftOversCore::Restore::NameTaken);
        QVERIFY(f.prompter.asked.last().text.contains("already exist in the Templates folder\n"));
        QCOMPARE(f.get("Templates/t.tlptmp"), QByteArray("T"));
    }

    // dorp 0 restores without a message (a taken name stays); dorp 1 deletes everything.
    void silentActions()
    {
        LeftOvers f;
        f.put("Import/a.tlp", "A");
        f.put("Import/b.tlp", "B");
        f.put("CaseProjects/b.tlp", "theirs");
        f.leftOvers.RestoreLeftOvers();
        QVERIFY(f.prompter.asked.isEmpty());
        QCOMPARE(f.get("CaseProjects/a.tlp"), QByteArray("A"));
        QCOMPARE(f.leftOvers.entries(), QStringList{"b.tlp"});
        f.put("Import/c.tlptmp", "C");
        f.put("Import/keep.CDL", "project");
        f.leftOvers.DeleteAllLeftOvers();
        QVERIFY(f.leftOvers.entries().isEmpty());
        QVERIFY(f.exists("Import/keep.CDL"));
        QVERIFY(f.prompter.asked.isEmpty());
    }

    // A restore whose move fails keeps the picture in Import and leaves nothing behind
    // in the folder; a delete that fails keeps the file. Both beep.
    void restoreAndDeleteFailures()
    {
        LeftOvers f;
        f.put("Import/a.tlp", "A");
        const auto before = FolderSnapshot::of(f.root);
        ImportFiles::setFaultHook([](const char *step, const QString &) {
            return QByteArray(step) != "move" && QByteArray(step) != "remove";
        });
        QCOMPARE(f.leftOvers.restoreOne("a.tlp"), LeftOversCore::Restore::Failed);
        QVERIFY(!f.leftOvers.deleteFile("a.tlp"));
        QCOMPARE(f.beeps, 2);
        QCOMPARE(FolderSnapshot::of(f.root).entries, before.entries);
        ImportFiles::setFaultHook({});
        QVERIFY(f.leftOvers.deleteFile("a.tlp"));
        QVERIFY(!f.exists("Import/a.tlp"));
    }

    // A left-over that is a link to a picture is restored by a checked copy and the link's
    // removal. A failed copy, or a failed removal after a good copy, keeps the link and
    // leaves nothing in CaseProjects; the picture linked to is never touched.
    void restoreByCopy()
    {
        LeftOvers f;
        const QByteArray bytes = encoded(smallPicture());
        QDir().mkpath(f.path("Elsewhere"));
        QDir().mkpath(f.path("CaseProjects"));
        f.put("Elsewhere/real.bmp", bytes);
        QVERIFY(QFile::link(f.path("Elsewhere/real.bmp"), f.path("Import/l.tlp")));
        QVERIFY(QFileInfo(f.path("Import/l.tlp")).isFile());
        const auto before = FolderSnapshot::of(f.root);
        for (const char *failing : {"copy", "remove"}) {
            int failed = 0;
            ImportFiles::setFaultHook([failing, &failed](const char *step, const QString &) {
                failed += qstrcmp(step, failing) == 0;
                return qstrcmp(step, failing) != 0;
            });
            QCOMPARE(f.leftOvers.restoreOne("l.tlp"), LeftOversCore::Restore::Failed);
            ImportFiles::setFaultHook({});
            QCOMPARE(failed, 1);
            QVERIFY2(FolderSnapshot::of(f.root).entries == before.entries, failing);
        }
        QCOMPARE(f.beeps, 2);
        QCOMPARE(f.leftOvers.restoreOne("l.tlp"), LeftOversCore::Restore::Moved);
        QVERIFY(!f.exists("Import/l.tlp"));
        QVERIFY(!QFileInfo(f.path("CaseProjects/l.tlp")).isSymLink());
        QCOMPARE(f.get("CaseProjects/l.tlp"), bytes);
        QCOMPARE(f.get("Elsewhere/real.bmp"), bytes);
    }

    // Save to pictures: the dialog as given; a cancel, a failed write, a save over the
    // left-over itself, a file that is no picture and a failed delete each keep the
    // left-over; a good save writes the picture as a bitmap and then deletes it.
    void saveToPictures()
    {
        LeftOvers f;
        const QImage picture = smallPicture();
        f.put("Import/p.tlp", encoded(picture, "PNG"));
        f.put("Import/junk.tlp", "not a picture");
        const QString target = f.path("Pictures/saved.bmp");

        QCOMPARE(f.leftOvers.SaveToPictures("p.tlp"), LeftOversCore::Save::Cancelled);
        QCOMPARE(f.dialogs.calls.size(), 1);
        QCOMPARE(f.dialogs.calls.at(0).kind, QStringLiteral("save"));
        QCOMPARE(f.dialogs.calls.at(0).file.initDir, f.path("Pictures"));
        QCOMPARE(f.dialogs.calls.at(0).file.filter, QStringLiteral("Bitmap Files (*.bmp)|*.bmp|"));
        QCOMPARE(f.dialogs.calls.at(0).file.fileName, QString());
        QCOMPARE(f.dialogs.calls.at(0).flags, 34830);
        QCOMPARE(f.beeps, 0);

        const QByteArray original = f.get("Import/p.tlp");
        FileLayer::setFaultHook(
            [](const char *step, const QString &) { return QByteArray(step) != "commit"; });
        f.dialogs.files << target;
        QCOMPARE(f.leftOvers.SaveToPictures("p.tlp"), LeftOversCore::Save::Failed);
        FileLayer::setFaultHook({});
        QVERIFY(!f.exists("Pictures/saved.bmp"));

        f.dialogs.files << f.importPath("p.tlp"); // the left-over itself
        QCOMPARE(f.leftOvers.SaveToPictures("p.tlp"), LeftOversCore::Save::Failed);
        QCOMPARE(f.get("Import/p.tlp"), original);

        f.dialogs.files << target;
        QCOMPARE(f.leftOvers.SaveToPictures("junk.tlp"), LeftOversCore::Save::Failed);
        QVERIFY(!f.exists("Pictures/saved.bmp"));
        QVERIFY(f.exists("Import/junk.tlp"));

        ImportFiles::setFaultHook(
            [](const char *step, const QString &) { return QByteArray(step) != "remove"; });
        f.dialogs.files << target;
        QCOMPARE(f.leftOvers.SaveToPictures("p.tlp"), LeftOversCore::Save::Failed);
        ImportFiles::setFaultHook({});
        QCOMPARE(f.get("Import/p.tlp"), original);
        QCOMPARE(f.beeps, 4);

        f.dialogs.files << target;
        QCOMPARE(f.leftOvers.SaveToPictures("p.tlp"), LeftOversCore::Save::Saved);
        QVERIFY(!f.exists("Import/p.tlp"));
        QVERIFY(f.get("Pictures/saved.bmp").startsWith("BM"));
        QImage back;
        QVERIFY(back.load(target, "BMP"));
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.pixel(3, 2), picture.pixel(3, 2));
    }

    // The preview: a picture loads; a file that is no picture, or one that claims an
    // enormous size, fails with the invalid picture error and the recommendation.
    void preview()
    {
        LeftOvers f;
        f.put("Import/p.tlp", encoded(smallPicture()));
        f.put("Import/huge.tlp", enormousBitmapHeader());
        QImage image;
        QVERIFY(!f.leftOvers.loadPicture(f.importPath("p.tlp"), image).isError());
        QCOMPARE(image.size(), QSize(7, 5));
        const SuiteErrors::Error e = f.leftOvers.loadPicture(f.importPath("huge.tlp"), image);
        QCOMPARE(e.number, 481);
        QVERIFY(image.isNull());
        QCOMPARE(
            LeftOversCore::previewFailureText(e),
            QStringLiteral("481\nInvalid picture\n\nRecommendation - is to delete this file."));
    }

    // The picture names of a project: the text after the last separator of crums18 to 20;
    // a file that is too large or not a project reads as empty names.
    void pictureNames()
    {
        QTemporaryDir dir;
        LeftOvers::projectAt(dir.filePath("p.cdl"), "C:\\x\\top.tlp", "/home/u/bottom.tlp",
                             "end.tlp");
        QCOMPARE(LeftOversCore::pictureNames(dir.filePath("p.cdl")),
                 (std::array<QString, 3>{"top.tlp", "bottom.tlp", "end.tlp"}));
        QFile big(dir.filePath("big.CDL"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("[CDL_FILE]\r\ncrums18=top.tlp\r\n");
        big.write(QByteArray(2 * 1024 * 1024, ' '));
        big.close();
        QCOMPARE(LeftOversCore::pictureNames(dir.filePath("big.CDL")), (std::array<QString, 3>{}));
    }

    // The search texts against a fake drive list: a match on the bottom picture, two
    // matches, no match, every kind skipped, and a search stopped by the user.
    void searchTexts()
    {
        LeftOvers f;
        f.put("Import/bottom.tlp", "B");
        f.put("Import/end.tlptmp", "E");
        const QString fixed = f.drive("sda1");
        const QString stick = f.drive("sdb1", "vfat");
        f.drives.removableDevices << "/dev/sdb1";
        const QString p1 = fixed + "/work/one.CDL";
        LeftOvers::projectAt(p1, "C:\\a\\top.tlp", "C:\\a\\bottom.tlp", "C:\\a\\end.tlp");
        LeftOvers::projectAt(fixed + "/work/other.CDL", "x.tlp", "y.tlp", "z.tlp");
        const QString p2 = stick + "/t/two.QMX";
        LeftOvers::projectAt(p2, "t.tlptmp", "u.tlptmp", "end.tlptmp");

        // Every kind skipped: nothing searched.
        {
            LeftOversCore c(f.core->env(), f.drives);
            c.SearchDrives({true, true, true, true, true}, {});
            QCOMPARE(c.results(),
                     QStringLiteral("0 - project files were searched no matches found\r\n"
                                    "Recommendation - is to delete the remaining files."));
            QVERIFY(!c.searching());
            // A second search shows the same results without searching.
            c.SearchDrives({}, {});
            QVERIFY(c.foundProjects().isEmpty());
        }
        // Removable drives skipped: one match, on the bottom picture.
        {
            LeftOversCore c(f.core->env(), f.drives);
            QStringList statuses;
            c.SearchDrives({true, false, false, false, false},
                           {[&](const QString &s) { statuses << s; }, {}});
            QCOMPARE(c.foundProjects().size(), 2);
            QCOMPARE(c.results(), blockText(p1, "bottom.tlp", "top.tlp  &  end.tlp"));
            QVERIFY(!statuses.isEmpty());
        }
        // Both drives: two blocks, one after the other.
        {
            LeftOversCore c(f.core->env(), f.drives);
            bool listingWhileSearching = false;
            c.SearchDrives({}, {{}, [&] { listingWhileSearching = c.listing() && c.searching(); }});
            QVERIFY(listingWhileSearching);
            QVERIFY(!c.listing());
            QCOMPARE(c.results(), blockText(p1, "bottom.tlp", "top.tlp  &  end.tlp") +
                                      blockText(p2, "end.tlptmp", "t.tlptmp  &  u.tlptmp"));
        }
        // No match.
        {
            f.put("Import/bottom.tlp", "");
            QVERIFY(QFile::remove(f.importPath("bottom.tlp")));
            QVERIFY(QFile::remove(f.importPath("end.tlptmp")));
            f.put("Import/lonely.tlp", "L");
            LeftOversCore c(f.core->env(), f.drives);
            c.SearchDrives({}, {});
            QCOMPARE(c.results(),
                     QStringLiteral("3 - project files were searched no matches found\r\n"
                                    "Recommendation - is to delete the remaining files."));
        }
        // Stopped by the user (Esc) once the first project was found.
        {
            LeftOversCore c(f.core->env(), f.drives);
            c.SearchDrives({}, {{}, [&] {
                                    if (!c.foundProjects().isEmpty())
                                        c.stopSearch();
                                }});
            QVERIFY(!c.searching());
            const QString n = QString::number(c.foundProjects().size());
            QVERIFY(c.foundProjects().size() < 3);
            QCOMPARE(c.results(),
                     n + QStringLiteral(" - project files were searched.\r\n"
                                        "Recommendation - None, Search was interupted."));
        }
    }

    // The drive check marks: section "DRVS", keys "0" to "4", truth values.
    void driveSkips()
    {
        LeftOvers f;
        f.settings.SaveSuiteSetting("DRVS", "1", "True");
        f.settings.SaveSuiteSetting("DRVS", "3", "1");
        f.settings.SaveSuiteSetting("DRVS", "4", "maybe");
        QCOMPARE(f.leftOvers.readDriveSkips(),
                 (std::array<bool, 5>{false, true, false, true, false}));
    }
};

QTEST_GUILESS_MAIN(tst_leftovers)
#include "tst_leftovers.moc"
