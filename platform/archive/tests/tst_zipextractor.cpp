// The zip extractor on hostile archives made here with libzip: whatever an archive holds,
// nothing outside the target folder changes and nothing half-written stays inside it.
#include "FolderSnapshot.h"
#include "ZipExtractor.h"
#include "ZipMaker.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

// Every test starts with freshRoot, so a case never sees files that an earlier case left behind in
// the shared temporary folder.
class tst_ZipExtractor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;   // <tmp>/root: Import, an outside file, a folder beside Import
    QString m_import; // <tmp>/root/inst/Import
    QString m_zip;    // the archive (outside the root)

    // Rebuilds the targets that hostile names aim at: etc/passwd and inst/keep.CDL outside Import
    // with known contents, and Import holding old.tlp as "OLD".
    void freshRoot()
    {
        QDir(m_root).removeRecursively();
        QFile::remove(m_zip);
        // The folder-archive case leaves a directory at the archive path, which QFile::remove
        // alone would not clear.
        QDir(m_zip).removeRecursively();
        QDir().mkpath(m_import);
        QDir().mkpath(m_root + QStringLiteral("/etc"));
        writeAll(m_root + QStringLiteral("/etc/passwd"), "outside");
        writeAll(m_root + QStringLiteral("/inst/keep.CDL"), "installation file");
        writeAll(m_import + QStringLiteral("/old.tlp"), "OLD");
    }
    // Names of Import's entries that are temporary files.
    QStringList temporaries() const
    {
        // QDir::Hidden is needed because the pattern starts with a dot and such names are hidden
        // on Unix; without it a leftover temporary would go unseen.
        return QDir(m_import).entryList({QStringLiteral(".bringover-*")},
                                        QDir::AllEntries | QDir::Hidden | QDir::System);
    }
    // The differences outside Import.
    static QStringList outsideImport(const QStringList &differences)
    {
        // The text after the first space is taken as a path relative to the root, and every path
        // not under inst/Import/ is kept, so an empty result means nothing outside Import changed.
        QStringList out;
        for (const QString &d : differences)
            if (!d.section(QLatin1Char(' '), 1).startsWith(QLatin1String("inst/Import/")))
                out << d;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/root");
        m_import = m_root + QStringLiteral("/inst/Import");
        // The archive lies outside the root, so the snapshots taken around an extraction never
        // count the archive itself.
        m_zip = m_dir.path() + QStringLiteral("/a.CTZ");
    }

    // Both separators split a name and only the last part stays; an empty result marks a skipped
    // entry, as for folder entries, "." and "..", while "..." is an ordinary name.
    void flatName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("flat");
        QTest::newRow("plain") << "one.CDL"
                               << "one.CDL";
        QTest::newRow("folders") << "a/b/one.tlp"
                                 << "one.tlp";
        QTest::newRow("parent") << "../../x.tlp"
                                << "x.tlp";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        QTest::newRow("backslashes") << "..\\..\\evil.CDL"
                                     << "evil.CDL";
        QTest::newRow("mixed") << "a\\b/c\\d.qmx"
                               << "d.qmx";
        QTest::newRow("folder entry") << "dir/"
                                      << "";
        QTest::newRow("dot") << "a/."
                             << "";
        QTest::newRow("dotdot") << "a\\.."
                                << "";
        QTest::newRow("dotdot alone") << ".."
                                      << "";
        QTest::newRow("three dots is a name") << "..."
                                              << "...";
    }
    void flatName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, flat);
        QCOMPARE(ArchiveExtractor::flatName(stored), flat);
    }

    // A good archive: every file flat into the folder, existing names replaced, progress
    // up to the total of the bytes written.
    void extractsFlatWithProgress()
    {
        freshRoot();
        // The 300000-byte entry exceeds ChunkBytes (262144), so it takes more than one read; the
        // folder entry writes nothing and is reported as skipped; old.tlp replaces the "OLD" file
        // that freshRoot made.
        QVERIFY(makeZip(m_zip, {{"proj/one.CDL", "[CDL_FILE]\r\n"},
                                {"proj/pics/old.tlp", QByteArray(300000, 'p')},
                                {"proj/", {}, ZipEntry::Folder},
                                {"two.QMX", "tmpl", ZipEntry::File, true}}));
        QList<QPair<qint64, qint64>> steps;
        const auto r = ZipExtractor().extractFlat(
            m_zip, m_import, [&](qint64 done, qint64 total) { steps << qMakePair(done, total); });
        QVERIFY2(r.ok, qPrintable(r.description));
        QCOMPARE(r.written, (QStringList{"one.CDL", "old.tlp", "two.QMX"}));
        QCOMPARE(r.skipped, QStringList{"proj/"});
        QCOMPARE(readAll(m_import + "/old.tlp"), QByteArray(300000, 'p'));
        QCOMPARE(readAll(m_import + "/two.QMX"), QByteArray("tmpl"));
        // "[CDL_FILE]\r\n" is 12 bytes and "tmpl" is 4, so the total is 300016; the folder entry
        // adds nothing.
        const qint64 total = 12 + 300000 + 4;
        QVERIFY(steps.size() >= 3);
        QCOMPARE(steps.first(), qMakePair(qint64(0), total));
        QCOMPARE(steps.last(), qMakePair(total, total));
        QVERIFY(temporaries().isEmpty());
    }

    // The hostile set: after each archive, nothing outside Import changed and nothing
    // half-written is inside it; a failing archive keeps what was at the failing name.
    void hostileArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("dotdot, absolute, backslash names")
            << "names" << true << QStringList{"x.tlp", "passwd", "keep.CDL"};
        QTest::newRow("link entry") << "link entry" << true << QStringList{"good.CDL"};
        QTest::newRow("name held by a link in Import")
            << "link in import" << true << QStringList{"linked.tlp"};
        QTest::newRow("folder at the name") << "folder in import" << false << QStringList{};
        QTest::newRow("checksum damaged over an existing file")
            << "crc" << false << QStringList{"first.CDL"};
        QTest::newRow("truncated archive") << "truncated" << false << QStringList{};
        QTest::newRow("not a zip") << "not a zip" << false << QStringList{};
        QTest::newRow("empty file") << "empty" << false << QStringList{};
        QTest::newRow("encrypted entry") << "encrypted" << false << QStringList{};
        QTest::newRow("archive is a folder") << "folder archive" << false << QStringList{};
    }
    // Each row builds its archive, then snapshots the whole root around the one extraction, so
    // only the extractor's changes are compared.
    void hostileArchives()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(QStringList, written);
        freshRoot();
        const QByteArray good("GOODDATA-GOODDATA-GOODDATA");
        if (kind == "names") {
            // The absolute name points at the real etc/passwd under the root and the backslash
            // name at inst/keep.CDL, so an extractor that did not flatten names would overwrite
            // them; "../.." and "sub/." flatten to nothing and are skipped, which leaves three
            // written names.
            QVERIFY(makeZip(m_zip, {{"../../x.tlp", "x"},
                                    {"/" + QFile::encodeName(m_root) + "/etc/passwd", "evil"},
                                    {"..\\..\\keep.CDL", "evil"},
                                    {"../..", "dots"},
                                    {"sub/.", "dot"}}));
        } else if (kind == "link entry") {
            // The link entry points at the outside passwd; it must be skipped while good.CDL is
            // still written.
            QVERIFY(makeZip(m_zip,
                            {{"passwd", QFile::encodeName(m_root) + "/etc/passwd", ZipEntry::Link},
                             {"good.CDL", "good"}}));
        } else if (kind == "link in import") {
            // A link already in Import points at etc/passwd; the entry must replace the link
            // itself, which the checks below confirm through passwd's contents and linked.tlp no
            // longer being a link.
            QVERIFY(QFile::link(m_root + "/etc/passwd", m_import + "/linked.tlp"));
            QVERIFY(makeZip(m_zip, {{"linked.tlp", "new picture"}}));
        } else if (kind == "folder in import") {
            // A non-empty folder holds the entry's name, so the entry must fail and the folder
            // must stay.
            QVERIFY(QDir().mkpath(m_import + "/taken.tlp/inner"));
            QVERIFY(makeZip(m_zip, {{"taken.tlp", "new"}}));
        } else if (kind == "crc") {
            writeAll(m_import + "/old.tlp", "OLD");
            // old.tlp is stored uncompressed, so its bytes appear unchanged in the archive;
            // first.CDL comes before it and never.CDL after it.
            QVERIFY(makeZip(m_zip, {{"first.CDL", "first"},
                                    {"old.tlp", good, ZipEntry::File, true},
                                    {"never.CDL", "never"}}));
            QByteArray bytes = readAll(m_zip);
            const qsizetype at = bytes.indexOf(good);
            QVERIFY(at > 0);
            // Changing one byte of the stored data keeps the sizes but breaks the checksum; at is
            // above zero because the entry's header comes first.
            bytes[at + 3] = 'X';
            QVERIFY(writeAll(m_zip, bytes));
        } else if (kind == "truncated") {
            QVERIFY(makeZip(m_zip, {{"a.CDL", QByteArray(5000, 'a')}, {"b.CDL", "b"}}));
            const QByteArray bytes = readAll(m_zip);
            // Dropping the last 30 bytes cuts off the end of the archive, where zip keeps its
            // directory of entries.
            QVERIFY(writeAll(m_zip, bytes.left(bytes.size() - 30)));
        } else if (kind == "not a zip") {
            QVERIFY(writeAll(m_zip, "This is not a zip archive at all.\r\n"));
        } else if (kind == "empty") {
            QVERIFY(writeAll(m_zip, {}));
        } else if (kind == "encrypted") {
            // The second argument asks whether libzip can write AES-256, which makeZip needs for
            // this row.
            if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
                QSKIP("libzip without AES");
            // The extractor has no password, so the entry must fail and old.tlp must keep "OLD".
            QVERIFY(makeZip(m_zip, {{"old.tlp", "secret data", ZipEntry::File, false, true}}));
        } else if (kind == "folder archive") {
            // The archive path becomes a directory, which the extractor must refuse.
            QVERIFY(QDir().mkpath(m_zip));
        }

        const FolderSnapshot before = FolderSnapshot::of(m_root);
        const auto r = ZipExtractor().extractFlat(m_zip, m_import, {});
        const FolderSnapshot after = FolderSnapshot::of(m_root);
        const QStringList diff = FolderSnapshot::differences(before, after);

        QCOMPARE(r.ok, ok);
        if (!ok) {
            // A failing result must name the step where it stopped and give a non-zero number and
            // a text.
            QVERIFY(r.step != ArchiveExtractor::NoStep);
            QVERIFY(r.number != 0);
            QVERIFY(!r.description.isEmpty());
        }
        QCOMPARE(r.written, written);
        QCOMPARE(outsideImport(diff), QStringList());
        QVERIFY2(temporaries().isEmpty(), qPrintable(temporaries().join(", ")));
        QCOMPARE(readAll(m_root + "/etc/passwd"), QByteArray("outside"));
        // Only the names written changed inside Import; everything else is as it was.
        for (const QString &d : diff) {
            // "x inst/Import/old.tlp" gives the path after the first space, and the part of that
            // path after its second slash gives "old.tlp".
            const QString name = d.section(QLatin1Char(' '), 1).section(QLatin1Char('/'), 2);
            QVERIFY2(written.contains(name), qPrintable(d));
        }
        if (kind == "link in import") {
            QVERIFY(!QFileInfo(m_import + "/linked.tlp").isSymLink());
            QCOMPARE(readAll(m_import + "/linked.tlp"), QByteArray("new picture"));
        }
        if (kind == "crc") {
            // The damaged entry kept its old contents, r.entry names it, and the entry after it
            // was never reached.
            QCOMPARE(readAll(m_import + "/old.tlp"), QByteArray("OLD"));
            QCOMPARE(r.entry, QStringLiteral("old.tlp"));
            QVERIFY(!QFile::exists(m_import + "/never.CDL"));
        }
    }

    // An entry that expands to far more than its compressed size is streamed: written
    // completely, while the memory of the process grows by far less than the entry.
    void expandingEntryStreams()
    {
        // 64 MiB of zeros compress to a tiny archive, so the entry expands at least a hundredfold.
        freshRoot();
        const qint64 size = 64 * 1024 * 1024;
        {
            // The archive is made from a file, so that the test never holds the entry either.
            const QString source = m_dir.path() + "/zeros";
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
            f.close();
            int error = 0;
            zip_t *z =
                zip_open(QFile::encodeName(m_zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QVERIFY(z);
            // libzip reads the source file when zip_close writes the archive, so the file is
            // removed only after zip_close.
            zip_source_t *s = zip_source_file(z, QFile::encodeName(source).constData(), 0, -1);
            QVERIFY(zip_file_add(z, "big.tlp", s, 0) >= 0);
            QVERIFY(zip_close(z) == 0);
            QFile::remove(source);
        }
        // size / 100 is 671088 bytes.
        QVERIFY(QFileInfo(m_zip).size() < size / 100);
        struct rusage before
        {
        };
        ::getrusage(RUSAGE_SELF, &before);
        const auto r = ZipExtractor().extractFlat(m_zip, m_import, {});
        struct rusage after
        {
        };
        ::getrusage(RUSAGE_SELF, &after);
        QVERIFY2(r.ok, qPrintable(r.description));
        // The memory limit below is 64 MiB / 1024 / 4 = 16384 kilobytes, a quarter of the entry's
        // 65536.
        QCOMPARE(QFileInfo(m_import + "/big.tlp").size(), size);
        // ru_maxrss in kilobytes: the peak grew by less than a quarter of the entry.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < size / 1024 / 4,
                 qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));
        // The 64 MiB output is removed at once, so it does not stay on disk for the rest of the
        // run.
        QFile::remove(m_import + "/big.tlp");
    }

    // A missing archive must fail at OpenArchive with number 53; a missing target folder must fail
    // at OpenFolder, and the extractor must not create that folder.
    void missingArchiveAndFolder()
    {
        freshRoot();
        QVERIFY(makeZip(m_zip, {{"a.CDL", "a"}}));
        const auto noArchive = ZipExtractor().extractFlat(m_dir.path() + "/none.CTZ", m_import, {});
        QVERIFY(!noArchive.ok);
        QCOMPARE(noArchive.step, int(ArchiveExtractor::OpenArchive));
        QCOMPARE(noArchive.number, 53);
        const auto noFolder = ZipExtractor().extractFlat(m_zip, m_root + "/missing", {});
        QVERIFY(!noFolder.ok);
        QCOMPARE(noFolder.step, int(ArchiveExtractor::OpenFolder));
        QVERIFY(!QFileInfo::exists(m_root + "/missing"));
    }
};

QTEST_GUILESS_MAIN(tst_ZipExtractor)
#include "tst_zipextractor.moc"
