// Disc images opened through libcdio like a drive: their audio tracks as track files.

#include "CdaRecord.h"
#include "CdioDriveLayer.h"
#include "DiscImages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using DiscImages::kSectorBytes;

namespace {
// Reads byte 42 of a 44-byte record as the minute count.
int minutes(const QByteArray &r)
{
    return quint8(r[42]);
}
// Reads byte 41 as the second count.
int seconds(const QByteArray &r)
{
    return quint8(r[41]);
}
} // namespace

class tst_CdioDrives : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordLayout()
    {
        // The track 3 record is 18375 sectors long; at 75 sectors a second that is 245 s, which is
        // 4 min 5 s.
        const QByteArray r = CdaRecord::make({3, 18375, 18375}, 0x12345678);
        QCOMPARE(r.size(), 44);
        QVERIFY(r.startsWith("RIFF"));
        QCOMPARE(r.mid(8, 8), QByteArray("CDDAfmt "));
        // The record carries the track number at byte 22.
        QCOMPARE(int(r[22]), 3);
        QCOMPARE(minutes(r), 4); // 18375 sectors = 4:05
        QCOMPARE(seconds(r), 5);
        QCOMPARE(int(r[40]), 0);
    }

    // t2 = 245 × 75 = 18375 and t3 = 18375 + 54000 = 72375, and the image ends 2250 sectors later.
    // A track lasts from its start to the next start, and the last one to the end of the image.
    void audioImageShowsItsTracks()
    {
        QTemporaryDir dir;
        // 4:05, 12:00 and 0:30.
        const int t1 = 0, t2 = (4 * 60 + 5) * 75, t3 = t2 + 12 * 60 * 75;
        const QString cue = DiscImages::makeImage(
            dir, "album", {{"AUDIO", t1}, {"AUDIO", t2}, {"AUDIO", t3}}, t3 + 30 * 75);
        QVERIFY(!cue.isEmpty());
        CdioDriveLayer layer({cue});
        const auto drives = layer.logicalDrives();
        QVERIFY(!drives.isEmpty());
        // The extra drives given to the constructor come after the real drives, so the image is
        // the last drive.
        QCOMPARE(drives.last().root, cue);
        QCOMPARE(drives.last().type, CdDriveLayer::DriveType::CdRom);
        QVERIFY(layer.isReady(cue));
        QCOMPARE(layer.probe(cue, "track01.cda"), CdDriveLayer::Probe::Found);
        QCOMPARE(layer.probe(cue, "track04.cda"), CdDriveLayer::Probe::NotFound);
        QCOMPARE(layer.fileLength(cue + "/track03.cda"), std::optional<qint64>(44));
        const QByteArray r1 = *layer.readFile(cue + "/track01.cda");
        // Asked in upper case, the same file is still found.
        const QByteArray r2 = *layer.readFile(cue + "/TRACK02.CDA");
        const QByteArray r3 = *layer.readFile(cue + "/track03.cda");
        QCOMPARE(std::pair(minutes(r1), seconds(r1)), std::pair(4, 5));
        QCOMPARE(std::pair(minutes(r2), seconds(r2)), std::pair(12, 0));
        QCOMPARE(std::pair(minutes(r3), seconds(r3)), std::pair(0, 30));
        QCOMPARE(int(r2[22]), 2);
        QVERIFY(!layer.fileLength(cue + "/track04.cda"));
        // openDoor reports failure for an image.
        QVERIFY(!layer.openDoor(cue)); // an image has no door
    }

    void dataTracksGetNoRecord()
    {
        QTemporaryDir dir;
        // A data track first, then two audio tracks of 1:00.
        const QString cue = DiscImages::makeImage(
            dir, "mixed", {{"MODE1/2352", 0}, {"AUDIO", 4500}, {"AUDIO", 9000}}, 13500);
        CdioDriveLayer layer({cue});
        const auto files = layer.trackFiles(cue);
        QCOMPARE(files.size(), 2);
        // Track files are numbered over the audio tracks only, while each record keeps the disc's
        // own track number.
        QCOMPARE(int(files.value("track01.cda")[22]), 2); // the first audio track is track 2
        QCOMPARE(int(files.value("track02.cda")[22]), 3);
        QCOMPARE(minutes(files.value("track02.cda")), 1);

        // This image was not given to the constructor, yet probe opens it. It has a disc but no
        // audio tracks, so "*.*" is found and no track file is.
        const QString data = DiscImages::makeImage(dir, "data", {{"MODE1/2352", 0}}, 4500);
        QCOMPARE(layer.probe(data, "*.*"), CdDriveLayer::Probe::Found);
        QCOMPARE(layer.probe(data, "track01.cda"), CdDriveLayer::Probe::NotFound);
    }

    void folderTrackFilesInAnyLetterCase_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("tracks");
        // tracks is the number of the names track01.cda to track04.cda that the folder must answer
        // for.
        QTest::newRow("track01.cda") << QStringList{"track01.cda", "track02.cda"} << 2;
        QTest::newRow("Track01.cda") << QStringList{"Track01.cda", "Track02.cda"} << 2;
        QTest::newRow("TRACK01.CDA") << QStringList{"TRACK01.CDA", "TRACK02.CDA"} << 2;
        // trACK10.Cda matches a track file name but is never asked for, so three of the four
        // lookups succeed.
        QTest::newRow("mixed") << QStringList{"Track01.cda", "TRACK02.CDA", "track03.cda",
                                              "trACK10.Cda"}
                               << 3;
        // "track1.cda" lacks the two-digit number and does not count.
        QTest::newRow("none") << QStringList{"readme.txt", "track1.cda"} << 0;
    }
    void folderTrackFilesInAnyLetterCase()
    {
        QFETCH(QStringList, names);
        QFETCH(int, tracks);
        QTemporaryDir dir;
        for (int i = 0; i < names.size(); ++i) {
            QFile f(dir.filePath(names[i]));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file at index i holds a record for track i + 1, so the check on byte 22 shows
            // which file was read.
            f.write(CdaRecord::make({i + 1, 0, quint32(75 * (i + 1))}, 1));
        }
        CdioDriveLayer layer({dir.path()});
        // The probe and the reading agree on every track file.
        QCOMPARE(layer.probe(dir.path(), "track01.cda"),
                 tracks > 0 ? CdDriveLayer::Probe::Found : CdDriveLayer::Probe::NotFound);
        for (int n = 1; n <= 4; ++n) {
            // Asks in lower case with two digits, whatever case the file on disk uses.
            const QString path = dir.filePath(QString("track%1.cda").arg(n, 2, 10, QChar('0')));
            QCOMPARE(layer.fileLength(path).has_value(), n <= tracks);
            const auto bytes = layer.readFile(path);
            QCOMPARE(bytes.has_value(), n <= tracks);
            if (bytes)
                QCOMPARE(int((*bytes)[22]), n);
        }
    }

    void foldersAndMissingSources()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("track01.cda"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(CdaRecord::make({1, 0, 75}, 1));
        f.close();
        CdioDriveLayer layer({dir.path()});
        QCOMPARE(layer.probe(dir.path(), "track01.cda"), CdDriveLayer::Probe::Found);
        QCOMPARE(layer.readFile(dir.filePath("track01.cda"))->size(), 44);
        // A path that does not exist is no drive at all.
        QCOMPARE(layer.probe(dir.filePath("gone.cue"), "*.*"), CdDriveLayer::Probe::NoSuchDrive);
        QFile junk(dir.filePath("junk.cue"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a cue sheet\n");
        junk.close();
        // An existing file with a .cue name that libcdio cannot open counts as a drive that is not
        // ready.
        QCOMPARE(layer.probe(junk.fileName(), "*.*"), CdDriveLayer::Probe::NotReady);
        QVERIFY(!layer.isReady(junk.fileName()));
    }
};

QTEST_GUILESS_MAIN(tst_CdioDrives)
#include "tst_cdiodrives.moc"
