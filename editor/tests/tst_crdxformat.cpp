/*
 * Checks the reader and the writer of a text format for a table list document. The file holds ten
 * appearance records (a quoted font name, four truth values, font size, left offset, vertical
 * spacing and two colours), followed by one quoted record per item. Crdx::read applies the records
 * in order onto a base document and stops at the first record it cannot accept, reporting
 * complete, failedRecord, recordsRead and reason. Crdx::write either returns every byte or refuses
 * the whole document, naming the font name or the first item it cannot encode.
 */
#include "CrdxFormat.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(TableListDocument)

namespace {
// Ten appearance records of a plain document.
QByteArray head(const QByteArray &size = "12", const QByteArray &bold = "#TRUE#")
{
    // Record order is font name, showSplitLine, bold, italic, underline, size, left offset,
    // spacing, font colour, background, each ending in CRLF. Size and bold are parameters so the
    // rows below can plant a bad value at record 6 or 3.
    return "\"Times New Roman\"\r\n#FALSE#\r\n" + bold + "\r\n#FALSE#\r\n#TRUE#\r\n" + size +
           "\r\n250\r\n15\r\n255\r\n16777215\r\n";
}
} // namespace

class tst_CrdxFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripByteForByte_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("items");
        // An empty document is exactly the ten records with no item records, while an empty quoted
        // string further down still counts as an item.
        QTest::newRow("empty document is ten records") << head() << 0;
        QTest::newRow("three items") << head() + "\"1. Intro  3:02\"\r\n\"2. Song\"\r\n\"\"\r\n"
                                     << 3;
        QTest::newRow("item of three lines") << head() + "\"Title\nArtist\n4:10\"\r\n" << 1;
        // Bytes above 0x7f are read as Windows-1252 and must come back unchanged when written.
        QTest::newRow("Windows-1252 bytes") << head() + "\"Caf\xe9 \x80 \x93quoted\x94 \x81\"\r\n"
                                            << 1;
        QTest::newRow("commas inside an item") << head() + "\"a, b, c\"\r\n" << 1;
        // These values sit at the accepted limits: size 24, offset 6700, spacing 1000 and colours
        // 16777215 and 0. The rows further down show that one step beyond them fails or is
        // clamped.
        QTest::newRow("extreme values")
            << QByteArray(
                   "\"Courier New\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n24\r\n6700\r\n"
                   "1000\r\n16777215\r\n0\r\n")
            << 0;
    }
    void roundTripByteForByte()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, items);
        const Crdx::ReadResult r = Crdx::read(file);
        QVERIFY2(r.complete, qPrintable(r.reason));
        QCOMPARE(r.document.items.size(), items);
        const Crdx::WriteResult w = Crdx::write(r.document);
        QVERIFY(w.ok);
        // The round trip must reproduce the file exactly, so CRLF endings, quoting and item order
        // are written just as they were read.
        QCOMPARE(w.bytes, file);
    }

    void fieldsAreRead()
    {
        const auto r = Crdx::read(head() + "\"Title\nArtist\n4:10\"\r\n\"Caf\xe9\"\r\n");
        const TableListDocument &d = r.document;
        QCOMPARE(d.fontName, QString("Times New Roman"));
        QVERIFY(!d.showSplitLine && d.bold && !d.italic && d.underline);
        QCOMPARE(d.fontSize, 12);
        QCOMPARE(d.leftOffset, 250);
        QCOMPARE(d.verticalSpacing, 15);
        QCOMPARE(d.fontColor, 255);
        QCOMPARE(d.backgroundColor, 16777215);
        QCOMPARE(d.items, (QStringList{"Title\nArtist\n4:10", QString::fromUtf8("Café")}));
        // recordsRead counts items too: ten appearance records plus two items give 12. The byte
        // 0xe9 reads as "é".
        QCOMPARE(r.recordsRead, 12);
    }

    // Truth records also accept numbers, where any nonzero value, including -1 and 2.5, is true
    // and 0 is false. The font name loses its surrounding spaces. Commas separate records as well
    // as line ends, and a bare LF ends a line.
    void lenientForms_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("font");
        QTest::newRow("truth 1")
            << QByteArray("\"Arial\"\r\n1\r\n1\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true
            << "Arial";
        QTest::newRow("truth 0")
            << QByteArray("\"Arial\"\r\n1\r\n0\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << false
            << "Arial";
        QTest::newRow("truth -1")
            << QByteArray("\"Arial\"\r\n1\r\n-1\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true
            << "Arial";
        QTest::newRow("truth 2.5")
            << QByteArray("\"Arial\"\r\n1\r\n2.5\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true
            << "Arial";
        QTest::newRow("trimmed font name")
            << QByteArray("\"  Arial  \"\r\n1\r\n#FALSE#\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n")
            << false << "Arial";
        QTest::newRow("comma separated, LF only")
            << QByteArray("\"Arial\",#TRUE#,#TRUE#,#FALSE#,#FALSE#\n8,100,0,0,0\n") << true
            << "Arial";
    }
    void lenientForms()
    {
        QFETCH(QByteArray, file);
        const auto r = Crdx::read(file);
        QVERIFY2(r.complete, qPrintable(r.reason));
        QTEST(r.document.bold, "bold");
        QTEST(r.document.fontName, "font");
    }

    // record is the 1-based record that fails, so it is always one more than kept. Size must be a
    // whole number, where 5 and 24 are read elsewhere and 4, 30, 8.5 and a word fail. Offset 50
    // fails while 100 passes. Spacing fails at 1001 or as a lone sign. Colours must lie in
    // 0..16777215. An empty file fails at record 1.
    void badFilesStopAtTheFailingRecord_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("kept"); // records applied before the stop
        QTest::newRow("empty file") << QByteArray() << 1 << 0;
        QTest::newRow("only a font name") << QByteArray("\"Arial\"\r\n") << 2 << 1;
        QTest::newRow("word for truth") << QByteArray("\"Arial\"\r\nyes\r\n") << 2 << 1;
        QTest::newRow("font size 30") << head("30") + "\"x\"\r\n" << 6 << 5;
        QTest::newRow("font size 4") << head("4") << 6 << 5;
        QTest::newRow("font size not a number") << head("big") << 6 << 5;
        QTest::newRow("font size with fraction") << head("8.5") << 6 << 5;
        QTest::newRow("offset 50")
            << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n50\r\n") << 7 << 6;
        QTest::newRow("spacing a lone sign")
            << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n-\r\n") << 8
            << 7;
        QTest::newRow("spacing 1001")
            << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n1001\r\n")
            << 8 << 7;
        QTest::newRow("colour too big")
            << QByteArray(
                   "\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n16777216\r\n")
            << 9 << 8;
        QTest::newRow("negative colour")
            << QByteArray(
                   "\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n0\r\n-1\r\n")
            << 10 << 9;
        QTest::newRow("truth where number")
            << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n") << 6 << 5;
        QTest::newRow("missing background")
            << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n0\r\n")
            << 10 << 9;
    }
    void badFilesStopAtTheFailingRecord()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, record);
        QFETCH(int, kept);
        // base supplies every value the read never reaches, so each assertion can tell applied
        // records from untouched ones.
        TableListDocument base;
        base.fontName = "Base";
        base.fontSize = 17;
        base.leftOffset = 300;
        base.items = {"old"};
        const auto r = Crdx::read(file, base);
        QVERIFY(!r.complete);
        QCOMPARE(r.failedRecord, record);
        QCOMPARE(r.recordsRead, kept);
        QVERIFY(!r.reason.isEmpty());
        // What was not reached keeps the base's value; the items are never reached.
        QCOMPARE(r.document.items, QStringList{"old"});
        // Size is record 6 and offset record 7, so a stop at or before them keeps 17 and 300.
        if (record <= 6)
            QCOMPARE(r.document.fontSize, 17);
        if (record <= 7)
            QCOMPARE(r.document.leftOffset, 300);
        // The font name is record 1, so any later stop has already replaced "Base".
        if (record > 1)
            QVERIFY(r.document.fontName != "Base");
    }

    void fontSize30KeepsTheAttributesOfTheFile()
    {
        TableListDocument base;
        base.items = {"old"};
        // A size of 30 fails record 6, but fontSizeCleared() reports that case, and the truth
        // values of records 2 to 5 stay applied from the file.
        const auto r = Crdx::read(head("30", "#TRUE#") + "\"x\"\r\n", base);
        QVERIFY(r.fontSizeCleared());
        QVERIFY(r.document.bold && !r.document.italic && r.document.underline);
    }

    void unreadableTextsAreItems()
    {
        // An unterminated quote runs to the end of the file; text after a closing quote is dropped.
        const auto r = Crdx::read(head() + "\"one\"junk\r\n\"two\r\nthree");
        QVERIFY(r.complete);
        // The CRLF inside the unterminated quote stays part of the item, and "junk" after the
        // first closing quote is gone.
        QCOMPARE(r.document.items, (QStringList{"one", "two\r\nthree"}));
    }

    // The font name is checked before the items, and checking stops at the first problem.
    // refusedItem is the index of the first bad item, or -1 when the font name is refused.
    // lackingCharacters lists each missing character once, in order of appearance, with a
    // surrogate pair counted as one character.
    void writerRefusesWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("fontNameRefused");
        QTest::addColumn<int>("refusedItem");
        QTest::addColumn<QStringList>("lacking"); // empty for a double quote
        const QString dvorak = QString::fromUtf8("Dvořák №9 – 交響曲");
        const QStringList dvorakLacks = QString::fromUtf8("ř № 交 響 曲").split(' ');
        // Only index 1 is reported, and the later "also \"bad\"" is never named.
        QTest::newRow("double quote, first one named")
            << "Arial" << QStringList{"fine", "say \"hi\"", "also \"bad\""} << false << 1
            << QStringList();
        QTest::newRow("double quote in the font name")
            << "Bad\"Font" << QStringList() << true << -1 << QStringList();
        // "Café – €" can be encoded, so the refusal is at index 1, and the quoted third item is
        // never reached.
        QTest::newRow("characters Windows-1252 lacks")
            << "Arial" << QStringList{QString::fromUtf8("Café – €"), dvorak, "\"x\""} << false << 1
            << dvorakLacks;
        QTest::newRow("outside the first plane, kept whole")
            << "Arial" << QStringList{QString::fromUtf8("a 🎵 b 🎵")} << false << 0
            << QStringList{QString::fromUtf8("🎵")};
        QTest::newRow("lone surrogate") << "Arial" << QStringList{QString(QChar(0xD800))} << false
                                        << 0 << QStringList{QString(QChar(0xD800))};
        // The dvorak item also lacks characters, but the font name fails first, so only its
        // characters are listed.
        QTest::newRow("font name lacking")
            << QString::fromUtf8("MS 明朝") << QStringList{dvorak} << true << -1
            << QStringList{QString::fromUtf8("明"), QString::fromUtf8("朝")};
    }
    void writerRefusesWhatTheFileCannotHold()
    {
        QFETCH(QString, fontName);
        QFETCH(QStringList, items);
        TableListDocument d;
        d.fontName = fontName;
        d.items = items;
        const auto w = Crdx::write(d);
        QVERIFY(!w.ok);
        // A refused write produces no bytes at all, never a partial file.
        QVERIFY(w.bytes.isEmpty());
        QTEST(w.refusedFontName, "fontNameRefused");
        QTEST(w.refusedItem, "refusedItem");
        QTEST(w.lackingCharacters, "lacking");
    }

    // The writer clamps out-of-range numbers into what the reader accepts: 25 gives 24, 99999
    // gives 6700 and -5 gives 0, so the written file still reads completely.
    void writerKeepsNumbersReadable()
    {
        TableListDocument d;
        d.fontSize = 25; // no size chosen
        d.leftOffset = 99999;
        d.fontColor = -5;
        d.items = {"x"};
        const auto r = Crdx::read(Crdx::write(d).bytes);
        QVERIFY(r.complete);
        QCOMPARE(r.document.fontSize, 24);
        QCOMPARE(r.document.leftOffset, 6700);
        QCOMPARE(r.document.fontColor, 0);
        QCOMPARE(r.document.items, QStringList{"x"});
    }

    void writerWritesWhatIsRead()
    {
        // Every document the writer accepts reads back as the same document.
        TableListDocument d;
        d.fontName = "DejaVu Sans";
        d.showSplitLine = false;
        d.italic = true;
        d.fontSize = 5;
        d.fontColor = 0x123456;
        d.backgroundColor = 0;
        d.leftOffset = 6700;
        d.verticalSpacing = 1000;
        // Leading and trailing spaces, commas and a newline inside an item survive, unlike the
        // font name, which is trimmed. "€" and "ÿ" are both Windows-1252 characters.
        d.items = {"", " padded ", "a,b", "x\ny", QString::fromUtf8("€ÿ")};
        const auto w = Crdx::write(d);
        QVERIFY(w.ok);
        const auto r = Crdx::read(w.bytes);
        QVERIFY(r.complete);
        // Comparing the whole document relies on TableListDocument having operator==.
        QCOMPARE(r.document, d);
    }

    void junkStopsAtTheFirstBadRecordAndKeepsWhatCameBefore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("failedRecord"); // 0: read to the end
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QStringList>("items");
        // Every row starts from base (font "base", bold false, size 10, one item), so each column
        // shows whether its record was reached. failedRecord 0 means the read reached the end.
        const QStringList base{"base item"};
        QTest::newRow("nothing") << QByteArray() << 1 << "base" << false << 10 << base;
        // The explicit length 10 keeps the NUL byte. The stop at record 2 leaves bold at the base
        // value, false.
        QTest::newRow("binary after the font name")
            << QByteArray("\"Arial\"\r\n\x01\xff\x00\x7f", 10) << 2 << "Arial" << false << 10
            << base;
        // Records 2 to 5 were applied, so bold comes from the file while the size keeps the base
        // value 10.
        QTest::newRow("junk instead of the size")
            << head("\xfe\x02zz") << 6 << "Times New Roman" << true << 10 << base;
        // Forty nines fail the font colour at record 9, after size 12 was already applied.
        QTest::newRow("colour far too long") << head().replace("255", QByteArray(40, '9')) << 9
                                             << "Times New Roman" << true << 12 << base;
        QTest::newRow("unterminated item runs to the end")
            << head() + "\"one\"\r\n\"two\r\n\x01\x02" << 0 << "Times New Roman" << true << 12
            << QStringList{"one", "two\r\n\x01\x02"};
        // The explicit length 7 keeps the NUL, and it stays inside the item as a character.
        QTest::newRow("nul bytes inside an item")
            << head() + QByteArray("\"a\0b\"\r\n", 7) << 0 << "Times New Roman" << true << 12
            << QStringList{QString::fromLatin1("a\0b", 3)};
    }
    void junkStopsAtTheFirstBadRecordAndKeepsWhatCameBefore()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, failedRecord);
        TableListDocument base;
        base.fontName = "base";
        base.bold = false;
        base.fontSize = 10;
        base.items = {"base item"};
        const auto r = Crdx::read(file, base);
        QCOMPARE(r.complete, failedRecord == 0);
        QCOMPARE(r.failedRecord, failedRecord);
        QTEST(r.document.fontName, "fontName");
        QTEST(r.document.bold, "bold");
        QTEST(r.document.fontSize, "fontSize");
        QTEST(r.document.items, "items");
        // Random bytes: reading always ends, and a stop is at a record that was there.
        QRandomGenerator rng(42);
        // The fixed seed 42 repeats the same 50 rounds on every run. Each round inserts eight
        // random bytes at positions that include the end of the file.
        for (int round = 0; round < 50; ++round) {
            QByteArray junk = file;
            for (int i = 0; i < 8; ++i)
                junk.insert(int(rng.bounded(junk.size() + 1)), char(rng.bounded(256)));
            const auto j = Crdx::read(junk, base);
            // A stop must be right after the records that were applied, so failedRecord is
            // recordsRead + 1. A complete read reports 0.
            QVERIFY(j.complete ? j.failedRecord == 0 : j.failedRecord == j.recordsRead + 1);
        }
    }
};

QTEST_GUILESS_MAIN(tst_CrdxFormat)
#include "tst_crdxformat.moc"
