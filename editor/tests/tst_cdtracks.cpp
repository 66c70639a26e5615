// The track files of an audio CD and the rules of the CD drive dialog.

#include "CdTrackReader.h"
#include "CdaRecord.h"
#include "FakeCdDrives.h"
#include "clsCDA.h"

#include <QTest>

namespace {
// Builds a 44-byte track file that is all zero except three bytes: byte 22 holds the track number,
// byte 41 the seconds and byte 42 the minutes, which is all the reader is expected to look at.
QByteArray record(int number, int minutes, int seconds)
{
    QByteArray r(44, '\0');
    r[22] = char(number);
    r[41] = char(seconds);
    r[42] = char(minutes);
    return r;
}
} // namespace

class tst_CdTracks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Tracks are counted from track01.cda upward while the files exist, so track05 behind the
    // missing track04 leaves the count at 3. Seconds are padded to two digits (4 and 5 give
    // "4:05"), and a length of 0:00 reads as "N/A".
    void trackFiles()
    {
        FakeCdDrives drives;
        drives.addDrive("/dev/sr0");
        auto &files = drives.discs["/dev/sr0"].files;
        files["track01.cda"] = record(1, 4, 5);
        files["track02.cda"] = record(2, 12, 0);
        files["track03.cda"] = record(3, 0, 0);
        files["track05.cda"] = record(5, 1, 1); // after a gap: not counted

        clsCDA cda(drives);
        // A new clsCDA has no drive, and asking for a drive without a track01.cda file is ignored,
        // so the earlier empty value remains.
        QCOMPARE(cda.CD_Drive(), QString());
        cda.setCD_Drive("/dev/sr1"); // no first track there: the drive stays
        QCOMPARE(cda.CD_Drive(), QString());
        cda.setCD_Drive("/dev/sr0");
        QCOMPARE(cda.CD_Drive(), QString("/dev/sr0"));
        QCOMPARE(cda.NumberOfTracks(), 3);
        QCOMPARE(cda.Track_Length(1), QString("4:05"));
        QCOMPARE(cda.Track_Length(2), QString("12:00"));
        QCOMPARE(cda.Track_Length(3), QString("N/A"));
        QCOMPARE(cda.Track_Number(2), 2);
        // A track past the counted ones gives number 0 and an empty length, which differs from the
        // "N/A" of a counted track with no length.
        QCOMPARE(cda.Track_Number(4), 0);
        QCOMPARE(cda.Track_Length(4), QString());
        // The number is padded to two digits, so 9 becomes "track09.cda" while 12 is used as it
        // is.
        QCOMPARE(clsCDA::trackFileName(9), QString("track09.cda"));
        QCOMPARE(clsCDA::trackFileName(12), QString("track12.cda"));
        // A short file reads as zeros where bytes are missing.
        files["track01.cda"] = QByteArray(10, 'x');
        // The file is read again on each call, so the replacement shows without choosing the drive
        // again. Bytes 22, 41 and 42 lie past the ten bytes, so they read as zero: number 0 and
        // length "N/A".
        QCOMPARE(cda.Track_Number(1), 0);
        QCOMPARE(cda.Track_Length(1), QString("N/A"));
    }

    // The third value given to CdaRecord::make, n*75*61, comes out as n minutes and n seconds (12
    // gives "12:12"). Layout 0 puts track and length on one line, four spaces apart, and layout 1
    // starts "Length" on a new line. The title is empty in both.
    void itemsOfBothLayouts()
    {
        FakeCdDrives drives;
        drives.addDrive("/dev/sr0");
        auto &files = drives.discs["/dev/sr0"].files;
        for (int n = 1; n <= 12; ++n)
            files[clsCDA::trackFileName(n)] = CdaRecord::make({n, 0, quint32(n * 75 * 61)}, 7);
        clsCDA cda(drives);
        cda.setCD_Drive("/dev/sr0");
        const QStringList first = CdTrackReader::trackItems(cda, 0);
        QCOMPARE(first.size(), 12);
        QCOMPARE(first[0], QString("Title: \nTrack: 1    Length: 1:01"));
        QCOMPARE(first[11], QString("Title: \nTrack: 12    Length: 12:12"));
        QCOMPARE(CdTrackReader::trackItems(cda, 1)[1], QString("Title: \nTrack: 2\nLength: 2:02"));
    }

    void scanning()
    {
        FakeCdDrives none;
        auto r = CdTrackReader::scanDrives(none);
        // With no drives at all, only noDrive and the status tell the caller why the list is
        // empty.
        QVERIFY(r.noDrive);
        QCOMPARE(r.icon, 114);
        QCOMPARE(r.status, QString("No CD Drives detected!!"));

        FakeCdDrives two;
        // The fixed drive is left out of r.drives. selected is 1, the index of /dev/sr1, the only
        // drive with a track01.cda file, and the status names that drive.
        two.addDrive("/home", CdDriveLayer::DriveType::Fixed);
        two.addDrive("/dev/sr0");
        two.addDrive("/dev/sr1");
        two.discs["/dev/sr1"].files["track01.cda"] = record(1, 3, 0);
        r = CdTrackReader::scanDrives(two);
        QCOMPARE(r.drives, (QStringList{"/dev/sr0", "/dev/sr1"}));
        QCOMPARE(r.selected, 1);
        QCOMPARE(r.icon, 111);
        QCOMPARE(r.status, QString("Audio tracks detected on drive(s)\n\n  /dev/sr1"));

        FakeCdDrives empty;
        empty.addDrive("/dev/sr0");
        r = CdTrackReader::scanDrives(empty);
        // A ready drive without track files falls back to index 0. Once it is not ready, the icon
        // changes from 112 to 113.
        QCOMPARE(r.selected, 0);
        QCOMPARE(r.icon, 112);
        QCOMPARE(r.status, QString("No audio tracks detected."));
        empty.discs["/dev/sr0"].ready = false;
        QCOMPARE(CdTrackReader::scanDrives(empty).icon, 113);
    }

    // kind picks one drive state: 0 leaves a ready drive with no track files, 1 marks it not
    // ready, 2 opens the door, and 3 removes its disc entry so the path is not found.
    void okErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("icon");
        QTest::newRow("data disc") << 0 << "ERROR: 5001\nNo audio tracks found" << 113;
        QTest::newRow("no disc") << 1
                                 << "ERROR: 68\nDevice unavailable\nCheck the CD drive for a CD"
                                 << 112;
        QTest::newRow("door open")
            << 2
            << "ERROR: 71\nDisk not ready\nThe drive door of the specified drive is open.\n"
               "Close the drive door and retry the operation."
            << 113;
        QTest::newRow("drive gone") << 3 << "ERROR: 76\nPath not found\n/dev/sr0" << 113;
    }
    void okErrors()
    {
        QFETCH(int, kind);
        FakeCdDrives drives;
        drives.addDrive("/dev/sr0");
        if (kind == 1)
            drives.discs["/dev/sr0"].ready = false;
        if (kind == 2)
            drives.discs["/dev/sr0"].doorOpen = true;
        if (kind == 3)
            drives.discs.remove("/dev/sr0");
        // A value comes back only when there is an error to show, and every row expects one.
        const auto e = CdTrackReader::checkDrive(drives, "/dev/sr0");
        QVERIFY(e.has_value());
        QTEST(e->status, "status");
        QTEST(e->icon, "icon");
    }

    void waitingForTheDrive()
    {
        FakeCdDrives drives;
        drives.addDrive("/dev/sr0");
        // The drive answers "not ready" 120 times. Progress appears after 50 and 100 polls, then
        // "Drive is Ready." follows, and the event callback runs once for each not-ready poll.
        drives.discs["/dev/sr0"].notReadyPolls = 120;
        QStringList shown;
        int eventRuns = 0;
        QVERIFY(CdTrackReader::waitForDrive(
            drives, "/dev/sr0", 250, [&](const QString &s) { shown << s; }, [&] { ++eventRuns; }));
        QCOMPARE(shown,
                 (QStringList{"Drive change - Please Wait.....\nDrive is Reading.........50",
                              "Drive change - Please Wait.....\nDrive is Reading.........100",
                              "Drive change - Please Wait.....\nDrive is Ready."}));
        QCOMPARE(eventRuns, 120);

        // A drive that is never ready makes waitForDrive return false. With a limit of 250 it
        // polls 251 times, one more than the limit. An empty callback is accepted for the event
        // step.
        drives.discs["/dev/sr0"].notReadyPolls = 100000;
        drives.readyPolls = 0;
        QVERIFY(!CdTrackReader::waitForDrive(drives, "/dev/sr0", 250, [](const QString &) {}, {}));
        QCOMPARE(drives.readyPolls, 251);
        QCOMPARE(CdTrackReader::pollLimit(-1), 1000);
        QCOMPARE(CdTrackReader::pollLimit(6), 3000);
    }
};

QTEST_GUILESS_MAIN(tst_CdTracks)
#include "tst_cdtracks.moc"
