#include "CrdxFormat.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(TableListDocument)

namespace {
// Ten appearance records of a plain document.
QByteArray head(const QByteArray &size = "12", const QByteArray &bold = "#TRUE#")
{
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
        QTest::newRow("empty document is ten records") << head() << 0;
        QTest::newRow("three items") << head() + "\"1. Intro  3:02\"\r\n\"2. Song\"\r\n\"\"\r\n" << 3;
        QTest::newRow("item of three lines") << head() + "\"Title\nArtist\n4:10\"\r\n" << 1;
        QTest::newRow("Windows-1252 bytes") << head() + "\"Caf\xe9 \x80 \x93quoted\x94 \x81\"\r\n" << 1;
        QTest::newRow("commas inside an item") << head() + "\"a, b, c\"\r\n" << 1;
        QTest::newRow("extreme values")
            << QByteArray("\"Courier New\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n24\r\n6700\r\n"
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
        QCOMPARE(r.recordsRead, 12);
    }

    void lenientForms_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("font");
        QTest::newRow("truth 1") << QByteArray("\"Arial\"\r\n1\r\n1\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true << "Arial";
        QTest::newRow("truth 0") << QByteArray("\"Arial\"\r\n1\r\n0\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << false << "Arial";
        QTest::newRow("truth -1") << QByteArray("\"Arial\"\r\n1\r\n-1\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true << "Arial";
        QTest::newRow("truth 2.5") << QByteArray("\"Arial\"\r\n1\r\n2.5\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << true << "Arial";
        QTest::newRow("trimmed font name") << QByteArray("\"  Arial  \"\r\n1\r\n#FALSE#\r\n0\r\n0\r\n8\r\n100\r\n0\r\n0\r\n0\r\n") << false << "Arial";
        QTest::newRow("comma separated, LF only") << QByteArray("\"Arial\",#TRUE#,#TRUE#,#FALSE#,#FALSE#\n8,100,0,0,0\n") << true << "Arial";
    }
    void lenientForms()
    {
        QFETCH(QByteArray, file);
        const auto r = Crdx::read(file);
        QVERIFY2(r.complete, qPrintable(r.reason));
        QTEST(r.document.bold, "bold");
        QTEST(r.document.fontName, "font");
    }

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
        QTest::newRow("offset 50") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n50\r\n") << 7 << 6;
        QTest::newRow("spacing a lone sign") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n-\r\n") << 8 << 7;
        QTest::newRow("spacing 1001") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n1001\r\n") << 8 << 7;
        QTest::newRow("colour too big") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n16777216\r\n") << 9 << 8;
        QTest::newRow("negative colour") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n0\r\n-1\r\n") << 10 << 9;
        QTest::newRow("truth where number") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n") << 6 << 5;
        QTest::newRow("missing background") << QByteArray("\"A\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n8\r\n100\r\n0\r\n0\r\n") << 10 << 9;
    }
    void badFilesStopAtTheFailingRecord()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, record);
        QFETCH(int, kept);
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
        if (record <= 6)
            QCOMPARE(r.document.fontSize, 17);
        if (record <= 7)
            QCOMPARE(r.document.leftOffset, 300);
        if (record > 1)
            QVERIFY(r.document.fontName != "Base");
    }

    void fontSize30KeepsTheAttributesOfTheFile()
    {
        TableListDocument base;
        base.items = {"old"};
        const auto r = Crdx::read(head("30", "#TRUE#") + "\"x\"\r\n", base);
        QVERIFY(r.fontSizeCleared());
        QVERIFY(r.document.bold && !r.document.italic && r.document.underline);
    }

    void unreadableTextsAreItems()
    {
        // An unterminated quote runs to the end of the file; text after a closing quote is dropped.
        const auto r = Crdx::read(head() + "\"one\"junk\r\n\"two\r\nthree");
        QVERIFY(r.complete);
        QCOMPARE(r.document.items, (QStringList{"one", "two\r\nthree"}));
    }

    void writerRefusesDoubleQuotes()
    {
        TableListDocument d;
        d.items = {"fine", "say \"hi\"", "also \"bad\""};
        auto w = Crdx::write(d);
        QVERIFY(!w.ok);
        QCOMPARE(w.refusedItem, 1);
        QVERIFY(w.bytes.isEmpty());
        d.items = {};
        d.fontName = "Bad\"Font";
        w = Crdx::write(d);
        QVERIFY(!w.ok && w.refusedFontName);
    }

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
        d.items = {"", " padded ", "a,b", "x\ny", QString::fromUtf8("€ÿ")};
        const auto w = Crdx::write(d);
        QVERIFY(w.ok);
        const auto r = Crdx::read(w.bytes);
        QVERIFY(r.complete);
        QCOMPARE(r.document, d);
    }

    void junkNeverCrashesOrHangs()
    {
        QRandomGenerator rng(42);
        for (int round = 0; round < 200; ++round) {
            QByteArray junk(int(rng.bounded(1, 400)), Qt::Uninitialized);
            for (char &c : junk)
                c = char(rng.bounded(256));
            const auto r = Crdx::read(junk);
            QVERIFY(r.complete || r.failedRecord >= 1);
        }
        // 50 MB: one enormous unterminated item after a valid head.
        QByteArray big = head() + "\"";
        big.append(QByteArray(50 * 1024 * 1024, 'x'));
        const auto r = Crdx::read(big);
        QVERIFY(r.complete);
        QCOMPARE(r.document.items.size(), 1);
        QCOMPARE(r.document.items.first().size(), 50 * 1024 * 1024);
        // 50 MB of short lines.
        QByteArray lines = head();
        lines.reserve(50 * 1024 * 1024 + 100);
        while (lines.size() < 50 * 1024 * 1024)
            lines.append("\"Track\"\r\n");
        const auto many = Crdx::read(lines);
        QVERIFY(many.complete);
        QVERIFY(many.document.items.size() > 5000000);
    }
};

QTEST_GUILESS_MAIN(tst_CrdxFormat)
#include "tst_crdxformat.moc"
