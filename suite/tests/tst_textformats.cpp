/*
 * Checks the encodings and value readers used for the settings store and the .crdx documents: the
 * Windows-1252 codec, the ValueText truth and whole-number readers, and the DelimitedReader and
 * DelimitedWriter for quoted, line-ended fields. The data functions give one row per case, and
 * each test slot runs the code on that row and compares the result. The writer test also feeds its
 * output back through the reader.
 */
#include "Cp1252.h"
#include "DelimitedText.h"
#include "ValueText.h"

#include <QTest>

class tst_TextFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cp1252RoundTripsEveryByte()
    {
        QByteArray all;
        // All 256 byte values in order, so character i of the decoded text comes from byte i.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = Cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        // Byte 0x80 is the euro sign in Windows-1252, while 0xE9 keeps its Latin-1 code point.
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0xE9), QChar(0xE9));
        // Round trip: every decoded character encodes back to its own byte.
        QCOMPARE(Cp1252::encode(text), all);
        // A character with no byte in the code page encodes as '?', as the CJK one does here,
        // while the euro becomes 0x80.
        QCOMPARE(Cp1252::encode(QString::fromUtf8("a€b\u4e2d")), QByteArray("a\x80"
                                                                            "b?"));
        QVERIFY(!Cp1252::canEncode(QString::fromUtf8("\u4e2d")));
    }

    // The truth values and whole numbers of the settings store and of the .crdx document:
    // each with its own words, one reading of numbers.
    void valueTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trueWord");
        QTest::addColumn<int>("truth"); // -1: no truth value
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("whole"); // empty: no whole number
        // Settings words are True/False and document words are #TRUE#/#FALSE#; valueTexts picks
        // the false word from the first character of the true word.
        const QString settings = "True", document = "#TRUE#";
        QTest::newRow("settings True") << "True" << settings << 1 << -1 << "";
        QTest::newRow("settings false, any case") << "fALSE" << settings << 0 << -1 << "";
        QTest::newRow("document word") << "#true#" << document << 1 << 12 << "";
        QTest::newRow("other's word") << "True" << document << -1 << 12 << "";
        // Words match in any case but are not trimmed. Numbers are trimmed, and any non-zero
        // number, fractions included, is true.
        QTest::newRow("word with blanks, as given") << " #TRUE#" << document << -1 << 12 << "";
        QTest::newRow("number -1") << "-1" << settings << 1 << -1 << "-1";
        QTest::newRow("number 0 with blanks") << " 0 " << settings << 0 << -1 << "0";
        QTest::newRow("fraction") << "2.5" << settings << 1 << -1 << "";
        QTest::newRow("plus sign") << "+7" << settings << 1 << -1 << "7";
        QTest::newRow("lone sign") << "-" << document << -1 << 12 << "";
        // maxLength 12 caps the count of digits, so twelve nines pass and thirteen fail. With -1
        // there is no cap, but a value past 64 bits still fails.
        QTest::newRow("twelve digits") << "999999999999" << document << 1 << 12 << "999999999999";
        QTest::newRow("thirteen digits, limit 12") << "9999999999999" << document << 1 << 12 << "";
        QTest::newRow("thirteen digits, no limit")
            << "9999999999999" << settings << 1 << -1 << "9999999999999";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << settings << 1 << -1 << "";
        // Only ASCII digits count as a number.
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("\u0661\u0662") << settings << -1 << -1 << "";
        QTest::newRow("word") << "maybe" << settings << -1 << -1 << "";
        QTest::newRow("empty") << "" << settings << -1 << -1 << "";
    }
    void valueTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, trueWord);
        QFETCH(int, maxLength);
        const QByteArray t = trueWord.toLatin1();
        const QByteArray f = trueWord.startsWith('#') ? QByteArray("#FALSE#") : QByteArray("False");
        const auto truth = ValueText::truth(text, QLatin1String(t), QLatin1String(f));
        // -1 stands for no truth value and an empty string for no whole number, matching the
        // columns.
        QTEST(truth ? int(*truth) : -1, "truth");
        const auto whole = ValueText::wholeNumber(text, maxLength);
        QTEST(whole ? QString::number(*whole) : QString(), "whole");
    }

    void reader_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("fields");
        // Quoted fields lose their quotes, line ends and commas separate fields, and blanks around
        // unquoted fields are dropped.
        QTest::newRow("records") << "\"Arial\"\r\n#TRUE#\r\n12\r\n"
                                 << QStringList{"Arial", "#TRUE#", "12"};
        QTest::newRow("commas and blanks") << "  a , \"b,c\" ,d\r\n"
                                           << QStringList{"a", "b,c", "d"};
        QTest::newRow("quoted spans lines")
            << "\"one\ntwo\r\nthree\"\r\nx" << QStringList{"one\ntwo\r\nthree", "x"};
        // Text after a closing quote is dropped up to the next separator, and a quote never closed
        // takes the rest of the input.
        QTest::newRow("after closing quote skipped") << "\"ab\"cd,e" << QStringList{"ab", "e"};
        QTest::newRow("unterminated quote runs to end")
            << "\"abc\r\ndef" << QStringList{"abc\r\ndef"};
        // A lone LF or CR also ends a field, and an empty line yields an empty field, but empty
        // input yields no fields.
        QTest::newRow("bare LF and CR") << "a\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("empty line is an empty field") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("no trailing line end") << "\"x\"" << QStringList{"x"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void reader()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, fields);
        DelimitedReader r(input);
        QCOMPARE(r.readAll(), fields);
        QVERIFY(r.atEnd());
    }

    void readerMarksQuotingAndLines()
    {
        DelimitedReader r("\"a\nb\"\r\n12\r\n\"open");
        auto f = r.next();
        QVERIFY(f && f->quoted && f->terminated && f->line == 1);
        f = r.next();
        QVERIFY(f && !f->quoted && f->line == 3);
        f = r.next();
        // The third field opens a quote that never closes: it is still returned, marked not
        // terminated, and after it the reader has nothing more.
        QVERIFY(f && f->quoted && !f->terminated);
        QVERIFY(!r.next());
    }

    void writerRecordsAndRefusesQuotes()
    {
        DelimitedWriter w;
        QVERIFY(w.writeString("Arial"));
        w.writeTruth(true);
        w.writeTruth(false);
        w.writeNumber(16777215);
        QVERIFY(w.writeString("two\nlines"));
        // A string with a double quote is refused, and the expected text shows none of it was
        // written.
        QVERIFY(!w.writeString("say \"hi\""));
        // Strings are quoted, truths written as #TRUE#/#FALSE# and numbers bare, each followed by
        // CRLF; a newline inside a string is kept as is.
        QCOMPARE(w.text(),
                 QString("\"Arial\"\r\n#TRUE#\r\n#FALSE#\r\n16777215\r\n\"two\nlines\"\r\n"));
        // What is written reads back.
        DelimitedReader r(w.text());
        QCOMPARE(r.readAll(),
                 (QStringList{"Arial", "#TRUE#", "#FALSE#", "16777215", "two\nlines"}));
    }
};

QTEST_GUILESS_MAIN(tst_TextFormats)
#include "tst_textformats.moc"
