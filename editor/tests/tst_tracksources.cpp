// Items from cue sheets, playlists, tagged audio files and folders.

#include "TrackFixtures.h"
#include "TrackSources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace TrackFixtures;
using namespace TrackSources;

namespace {
// Builds the expected item text in layout 0, where the track number and the length share the
// second line, as itemsInBothLayouts shows: "Title: Song\nTrack: 3    Length: 4:05".
QString item0(const QString &title, int number, const QString &length)
{
    return itemText(title, number, length, 0);
}
} // namespace

// Every test shares the files in m_dir. initTestCase makes the album once, and later tests add
// files such as disc.bin, bad/… and many.m3u to the same folder, so new fixture names must not
// clash with these.
class tst_TrackSources : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Gives the absolute path inside the temporary folder. It builds both the fixture files and
    // the expected problem strings, and those strings name sources by their full path.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Sorting by track number puts b.wav (1), a.flac (2) and c.wav first to third, which differs
    // from name order a, b, c. The second argument of writeWav/writeFlac shows up as the length in
    // seconds: 125 gives "2:05".
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An album: two tagged files out of name order, one without a track number.
        QVERIFY(QDir(m_dir.path()).mkpath("album/sub"));
        QVERIFY(writeWav(path("album/b.wav"), 2));
        QVERIFY(tag(path("album/b.wav"), "First", "Band", 1, "Band"));
        QVERIFY(writeFlac(path("album/a.flac"), 125));
        QVERIFY(tag(path("album/a.flac"), "Second", "Guest", 2, "Band"));
        QVERIFY(writeWav(path("album/c.wav"), 3));
        // With an empty title and track number 0, the later tests expect this file to be titled by
        // its base name "c" and numbered by its place in the order.
        QVERIFY(tag(path("album/c.wav"), QString(), QString(), 0));
        // Inside a folder this file is skipped without a problem (folderOfAudioFiles expects no
        // problems). Named on its own it is reported as "not an audio file".
        QVERIFY(writeBytes(path("album/cover.jpg"), "not audio"));
        QVERIFY(writeWav(path("album/sub/d.wav"), 1));
        QVERIFY(tag(path("album/sub/d.wav"), "Bonus", "Band", 1));
    }

    // Columns: the raw title, the track performer, the disc performer, the expected text, and
    // whether characters were replaced or the text was cut.
    void titlesAreCleaned_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("performer");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("cut");
        QTest::newRow("plain") << "Song"
                               << ""
                               << ""
                               << "Song" << false << false;
        QTest::newRow("other performer") << "Song"
                                         << "Guest"
                                         << "Band"
                                         << "Song / Guest" << false << false;
        // The performer is trimmed before it is compared, so " Band " matches the disc's "Band"
        // and adds no suffix.
        QTest::newRow("same performer") << "Song"
                                        << " Band "
                                        << "Band"
                                        << "Song" << false << false;
        // The comparison is case-sensitive: "band" differs from "Band" and is appended after " /
        // ".
        QTest::newRow("performer in other letters") << "Song"
                                                    << "band"
                                                    << "Band"
                                                    << "Song / band" << false << false;
        // With no disc performer to compare against, any track performer is appended.
        QTest::newRow("no disc performer") << "Song"
                                           << "Band"
                                           << ""
                                           << "Song / Band" << false << false;
        // Double quotes become single quotes and count as a replacement.
        QTest::newRow("double quote") << "Say \"hi\""
                                      << ""
                                      << ""
                                      << "Say 'hi'" << true << false;
        QTest::newRow("accent kept") << QString::fromUtf8("Café") << ""
                                     << "" << QString::fromUtf8("Café") << false << false;
        QTest::newRow("accent replaced") << QString::fromUtf8("Erdős") << ""
                                         << ""
                                         << "Erdos" << true << false;
        // Characters with no near counterpart are dropped, and the space left over is trimmed:
        // "Ωmega 日本" becomes "mega".
        QTest::newRow("dropped") << QString::fromUtf8("Ωmega 日本") << ""
                                 << ""
                                 << "mega" << true << false;
        QTest::newRow("hyphen, ligature") << QString::fromUtf8("A‐ﬁ") << ""
                                          << ""
                                          << "A-fi" << true << false;
        QTest::newRow("emoji") << QString::fromUtf8("Hi \U0001F600") << ""
                               << ""
                               << "Hi" << true << false;
        // Newline, carriage return and tab become spaces, and the "\r\t" run collapses to one.
        // This is not counted as a replacement.
        QTest::newRow("one line") << "Two\nlines\r\tand tab"
                                  << ""
                                  << ""
                                  << "Two lines and tab" << false << false;
        // A 250-character title is cut to 200 characters, and only the cut flag is set.
        QTest::newRow("cut") << QString(250, 'x') << ""
                             << "" << QString(200, 'x') << false << true;
    }
    void titlesAreCleaned()
    {
        QFETCH(QString, title);
        QFETCH(QString, performer);
        QFETCH(QString, disc);
        QFETCH(QString, expected);
        QFETCH(bool, replaced);
        QFETCH(bool, cut);
        // cleanTitle returns the text plus the replaced and cut flags, which collect later adds up
        // into replacedTitles and the message.
        const CleanTitle t = cleanTitle(title, performer, disc);
        QCOMPARE(t.text, expected);
        QCOMPARE(t.replaced, replaced);
        QCOMPARE(t.cut, cut);
    }

    void itemsInBothLayouts()
    {
        // Layout 0 joins track and length with four spaces, and layout 1 gives each its own line.
        // An empty title still keeps its "Title: " label.
        QCOMPARE(itemText("Song", 3, "4:05", 0), QString("Title: Song\nTrack: 3    Length: 4:05"));
        QCOMPARE(itemText("", 3, "N/A", 1), QString("Title: \nTrack: 3\nLength: N/A"));
        // A length of zero or less is shown as "N/A". A positive length is split into minutes and
        // seconds: 605 = 10·60 + 5 gives "10:05".
        QCOMPARE(lengthText(0), QString("N/A"));
        QCOMPARE(lengthText(-1), QString("N/A"));
        QCOMPARE(lengthText(605), QString("10:05"));
    }

    void textIsUtf8ElseWindows1252()
    {
        // Text that is valid UTF-8 has its byte order mark removed.
        QCOMPARE(decodeText("\xEF\xBB\xBFTITLE \"Caf\xC3\xA9\""),
                 QString::fromUtf8("TITLE \"Café\""));
        // Text that is not valid UTF-8 is read as Windows-1252, where 0xE9 is é and 0x93/0x94 are
        // curly quotes.
        QCOMPARE(decodeText("TITLE \"Caf\xE9 \x93q\x94\""),
                 QString::fromUtf8("TITLE \"Café “q”\""));
    }

    void cueSheetTracks()
    {
        // A disc image: 2352 bytes a frame, 75 frames a second; 20 seconds in all.
        QVERIFY(writeBytes(path("disc.bin"), QByteArray(2352 * 75 * 20, 0)));
        const QString cue = QStringLiteral("REM made by hand\n"
                                           "PERFORMER \"Band\"\r\n"
                                           "TITLE \"The Disc\"\n"
                                           "FILE \"disc.bin\" BINARY\n"
                                           "  TRACK 01 AUDIO\n"
                                           "    TITLE \"Opening\"\n"
                                           "    PERFORMER \"Band\"\n"
                                           "    INDEX 01 00:00:00\n"
                                           "  TRACK 02 MODE1/2352\n"
                                           "    INDEX 01 00:05:00\n"
                                           "  TRACK 03 AUDIO\n"
                                           "    TITLE \"Duet\"\n"
                                           "    PERFORMER \"Band & Guest\"\n"
                                           "    INDEX 00 00:07:00\n"
                                           "    INDEX 01 00:08:00\n"
                                           "  TRACK 04 AUDIO\n"
                                           "    INDEX 01 00:10:00\n");
        // Marks are minutes:seconds:frames at 75 frames a second. Track 1 runs from 0:00 to the
        // data track's start at 0:05, giving 5 s. Track 3 starts at its INDEX 01 (0:08), not at
        // INDEX 00, and ends at 0:10, giving 2 s. Track 4 runs to the end of the 20-second image,
        // giving 10 s. The CRLF after PERFORMER and the REM line do not disturb parsing.
        const CueSheet sheet = parseCueSheet(cue, m_dir.path());
        QVERIFY(sheet.missingFiles.isEmpty());
        const QList<Track> &tracks = sheet.tracks;
        QCOMPARE(tracks.size(), 3); // the data track has no item
        QCOMPARE(tracks[0].title, QString("Opening"));
        QCOMPARE(tracks[0].seconds, 5);
        // Because the MODE1 track is skipped, the second item is TRACK 03, and it keeps its own
        // number.
        QCOMPARE(tracks[1].number, 3);
        QCOMPARE(tracks[1].performer, QString("Band & Guest"));
        QCOMPARE(tracks[1].discPerformer, QString("Band"));
        QCOMPARE(tracks[1].seconds, 2);
        QCOMPARE(tracks[2].title, QString());
        QCOMPARE(tracks[2].seconds, 10); // to the end of the file

        // Marks out of any range give no length.
        const CueSheet wild =
            parseCueSheet("FILE \"x.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 99999999999999999:00:00\n"
                          "TRACK 02 AUDIO\nINDEX 01 -1:00:00\nTRACK 03 AUDIO\nINDEX 01 00:00\n",
                          m_dir.path());
        // An overflowing minute field, a negative one and a mark with only two fields each leave
        // that track's length at -1, but the track is still listed.
        QCOMPARE(wild.tracks.size(), 3);
        for (const Track &t : wild.tracks)
            QCOMPARE(t.seconds, -1);
        // The tracks of a missing file keep their titles; the file is told.
        QCOMPARE(wild.missingFiles, QStringList{path("x.wav")});
        QVERIFY(writeBytes(path("gone.cue"), "FILE \"gone.wav\" WAVE\nTRACK 01 AUDIO\n"
                                             "TITLE \"Kept\"\nINDEX 01 00:00:00\n"));
        // The second argument of collect selects the item layout, 0 or 1. A missing audio file
        // does not drop the track: it is listed with "N/A" and reported in partly, not in
        // problems.
        const Collected gone = collect({path("gone.cue")}, 0);
        QCOMPARE(gone.items, QStringList{item0("Kept", 1, "N/A")});
        QCOMPARE(gone.partly, QStringList{path("gone.cue") + ": " + path("gone.wav") +
                                          " is missing (its last track has no length)"});
        // message() includes the partly lines.
        QVERIFY(gone.message().contains(gone.partly.first()));

        QVERIFY(writeBytes(path("disc.cue"), cue.toUtf8()));
        // In layout 1, track 3's performer differs from the disc's "Band" and is appended.
        // Untitled track 4 stays "Title: " and is not named after a file.
        const Collected c = collect({path("disc.cue")}, 1);
        QCOMPARE(c.items, QStringList({"Title: Opening\nTrack: 1\nLength: 0:05",
                                       "Title: Duet / Band & Guest\nTrack: 3\nLength: 0:02",
                                       "Title: \nTrack: 4\nLength: 0:10"}));
        QVERIFY(c.problems.isEmpty());
        QVERIFY(c.message().isEmpty());
    }

    void folderOfAudioFiles()
    {
        const Collected c = collect({path("album")}, 0);
        // Each folder's own files come first, sorted by track number, and then the sub-folder
        // follows. That is why d.wav, track 1, comes last.
        QCOMPARE(c.items,
                 QStringList({item0("First", 1, "0:02"), item0("Second / Guest", 2, "2:05"),
                              item0("c", 3, "0:03"), item0("Bonus / Band", 1, "0:01")}));
        QVERIFY2(c.problems.isEmpty(), qPrintable(c.problems.join('\n')));
        // Files given one by one are ordered the same way.
        const Collected files =
            collect({path("album/c.wav"), path("album/a.flac"), path("album/b.wav")}, 0);
        // Files named one by one are sorted by track number too, so passing c, a, b gives the
        // folder's first three items.
        QCOMPARE(files.items, c.items.mid(0, 3));
    }

    void playlists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        // The absolute path of a.flac checks that absolute entries are accepted next to relative
        // ones.
        const QByteArray abs = QFile::encodeName(path("album/a.flac"));
        // #EXTM3U and #EXTINF lines are not entries. CRLF endings and blank lines are tolerated,
        // and relative paths are resolved against the playlist's folder.
        QTest::newRow("m3u") << "list.m3u"
                             << QByteArray("#EXTM3U\n#EXTINF:2,Band - First\nalbum/c.wav\r\n\n" +
                                           abs + "\nalbum/b.wav\n");
        QTest::newRow("m3u8 in a sub-folder")
            << "album/sub/list.m3u8" << QByteArray("../c.wav\nfile://" + abs + "\n../b.wav\n");
        // PLS entries follow the number in FileN, not the order of the lines. Title3 does not
        // replace b.wav's tagged title "First".
        QTest::newRow("pls") << "list.pls"
                             << QByteArray(
                                    "[playlist]\nFile3=album/b.wav\nTitle3=x\nFile1=album/c.wav\n"
                                    "File2=" +
                                    abs + "\nNumberOfEntries=3\nVersion=2\n");
    }
    void playlists()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QVERIFY(writeBytes(path(name), text));
        // The playlist's order; a file without a track number takes its place in the list.
        const Collected c = collect({path(name)}, 0);
        // The items keep the playlist order without sorting. Untagged c.wav takes number 1 from
        // its place in the list, while b.wav keeps its tagged 1.
        QCOMPARE(c.items, QStringList({item0("c", 1, "0:03"), item0("Second / Guest", 2, "2:05"),
                                       item0("First", 1, "0:02")}));
        QVERIFY2(c.problems.isEmpty(), qPrintable(c.problems.join('\n')));
    }

    void badInputIsReportedAndSkipped()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("bad/loop"));
        QVERIFY(writeWav(path("bad/good.wav"), 1));
        // The title is expected as "Good 'one'": the quotes are replaced, Ω is dropped and the
        // trailing space is trimmed.
        QVERIFY(tag(path("bad/good.wav"), QString::fromUtf8("Good \"one\" Ω"), "", 1));
        QVERIFY(writeBytes(path("bad/fake.wav"), QByteArray(4000, 'x')));
        // bad/loop/up links back to bad itself, so walking the folder would reach it again.
        QVERIFY(QFile::link(path("bad"), path("bad/loop/up")));
        QVERIFY(QFile::link(path("bad/none.wav"), path("bad/dangling.wav")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("bad/pipe.wav")).constData(), 0600), 0);
        // Two FIFOs: one with an audio extension and one with a playlist extension. Neither should
        // be opened as a regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.m3u")).constData(), 0600), 0);
        // A 1 GB playlist (sparse) is refused without being read.
        {
            QFile big(path("big.m3u"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // resize sets the size without writing data. The playlist must be refused by its size
            // alone, and the problem line for it is only checked up to ": ".
            QVERIFY(big.resize(qint64(1) << 30));
        }
        // The literal is split after "\x01" because "\x01a" would be read as one hex escape. The
        // test expects this control character to appear as '?' in the problem line.
        QVERIFY(writeBytes(path("bad.m3u"),
                           "http://radio.example/stream\nmissing.wav\nbad/fake.wav\nbad/pipe.wav\n"
                           "bad/good.wav\nnot\x01"
                           "a path\n"));
        QVERIFY(writeBytes(path("empty.cue"), "REM nothing\n"));

        const Collected c =
            collect({path("bad.m3u"), path("bad"), path("big.m3u"), path("pipe.m3u"),
                     path("empty.cue"), path("absent.flac"), path("album/cover.jpg")},
                    0);
        // good.wav is reached both through bad.m3u and through the folder bad, and it yields two
        // items. Duplicates across sources are kept, while the folder reached again through the
        // link is refused.
        QCOMPARE(c.items,
                 QStringList({item0("Good 'one'", 1, "0:01"), item0("Good 'one'", 1, "0:01")}));
        // replacedTitles counts items, so the same file cleaned twice counts 2.
        QCOMPARE(c.replacedTitles, 2);
        const QString all = c.problems.join('\n');
        for (const QString &expected :
             {path("bad.m3u") + ": not a path: http://radio.example/stream",
              path("missing.wav") + ": the file is missing",
              path("bad/fake.wav") + ": not an audio file",
              path("bad/pipe.wav") + ": not a regular file",
              path("bad.m3u") + ": not a path: not?a path",
              path("bad/loop/up") + ": read already (the same folder or a link loop)",
              path("bad/dangling.wav") + ": the file is missing", path("big.m3u") + ": ",
              path("pipe.m3u") + ": ", path("empty.cue") + ": no tracks",
              path("absent.flac") + ": the file is missing",
              path("album/cover.jpg") + ": not an audio file"})
            QVERIFY2(all.contains(expected), qPrintable(expected + "\nin\n" + all));
        QVERIFY(c.message().contains("replaced by the nearest character or dropped"));
        QVERIFY(c.message().contains(path("big.m3u")));
    }

    // Sources near the size bound of lists read quickly and give a bounded add and message.
    void bigSourcesAreBounded()
    {
        QElapsedTimer clock;
        clock.start();
        // A cue sheet stops at the 99 tracks of a disc; the 99th ends where the 100th starts.
        QByteArray cue;
        // Track i starts at i minutes, so track 99 runs from 99:00 to track 100's 100:00, which is
        // 60 s.
        for (int i = 1; i <= 100; ++i)
            cue += QStringLiteral("TRACK %1 AUDIO\nINDEX 01 %2:00:00\n").arg(i).arg(i).toLatin1();
        QVERIFY(writeBytes(path("hundred.cue"), cue));
        // The extra 250000 TRACK lines plus track 100 give tracksLeftOut = 250001. The size stays
        // under MaxListBytes, so the sheet is parsed rather than refused.
        cue += QByteArray("TRACK 01 AUDIO\n").repeated(250000);
        QVERIFY(cue.size() < MaxListBytes);
        const CueSheet sheet = parseCueSheet(decodeText(cue), m_dir.path());
        QCOMPARE(sheet.tracks.size(), MaxCueTracks);
        QCOMPARE(sheet.tracks.last().seconds, 60);
        QCOMPARE(sheet.tracksLeftOut, 250001);
        QVERIFY(writeBytes(path("huge.cue"), cue));
        const Collected one = collect({path("huge.cue")}, 0);
        QCOMPARE(one.items.size(), MaxCueTracks);
        QCOMPARE(one.partly,
                 QStringList{path("huge.cue") + ": 250001 tracks after the 99th left out (a disc "
                                                "holds no more)"});

        // One add takes MaxTracksPerAdd tracks; the sheet after them is not read.
        const Collected many = collect(QStringList(102, path("hundred.cue")), 0);
        QCOMPARE(many.items.size(), MaxTracksPerAdd);
        QCOMPARE(many.problems, QStringList{path("hundred.cue") +
                                            ": not read (one add reads at most 9999 tracks)"});
        // Problems beyond those listed are summed into one final "and N more" line.
        QVERIFY(many.message().contains("\nand 81 more"));

        // A playlist naming a missing file 400,000 times: 9999 tried, the rest told in one
        // line; the message lists 20 of the problems.
        QVERIFY(writeBytes(path("many.m3u"), QByteArray("gone.wav\n").repeated(400000)));
        const Collected list = collect({path("many.m3u")}, 0);
        QVERIFY(list.items.isEmpty());
        // Each of the 9999 tried entries gives its own "missing" problem. The 400000 − 9999 =
        // 390001 untried entries are told in one extra line, which makes 10000 problems.
        QCOMPARE(list.problems.size(), MaxTracksPerAdd + 1);
        QCOMPARE(list.problems.last(), path("many.m3u") + ": 390001 entries left unread (one add "
                                                          "reads at most 9999 tracks)");
        const QStringList lines = list.message().split('\n');
        // The message has one leading line, the MaxListedProblems listed lines and one tail line.
        // 10000 problems minus 20 listed leaves "and 9980 more".
        QCOMPARE(lines.size(), 1 + MaxListedProblems + 1);
        QCOMPARE(lines.last(), QString("and 9980 more"));
        // The time limit covers the whole test, including the 1 GB and 400000-line inputs.
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(tst_TrackSources)
#include "tst_tracksources.moc"
