// Project files: the reader's values and the writer's bytes.
#include "ProfileFile.h"
#include "ProjectSettings.h"

#include <QTest>

class tst_ProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void projectKeysRoundTrip();
    void pictureNames_data();
    void pictureNames();
};

// Each row gives the raw file bytes, the section and key to look up, and the expected value.
// "<default>" marks rows where the lookup must fall back to the default that read() passes.
// "<cp1252>" marks the one row that read() checks character by character instead.
void tst_ProfileFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Shared CRLF file for several rows: crums2 is a bare value, and crums1 is quoted with blanks
    // inside the quotes.
    const QByteArray crlf = "[CDL_FILE]\r\ncrums2=Arial Black\r\ncrums1=\"  My CD  \"\r\n";
    QTest::newRow("plain") << crlf << "CDL_FILE"
                           << "crums2"
                           << "Arial Black";
    QTest::newRow("quotes removed, blanks inside kept") << crlf << "CDL_FILE"
                                                        << "crums1"
                                                        << "  My CD  ";
    QTest::newRow("LF input") << QByteArray("[CDL_FILE]\ncrums2=Times\n") << "CDL_FILE"
                              << "crums2"
                              << "Times";
    QTest::newRow("last line without line end")
        << QByteArray("[CDL_FILE]\r\ncrums2=Times") << "CDL_FILE"
        << "crums2"
        << "Times";
    QTest::newRow("section and key ignore case") << crlf << "cdl_file"
                                                 << "CRUMS2"
                                                 << "Arial Black";
    // Blanks and tabs around both the key and the value are dropped, so "  k  " matches "k" and
    // "\t value \t" becomes "value".
    QTest::newRow("blanks and tabs trimmed") << QByteArray("[S]\r\n  k  =\t value \t\r\n") << "S"
                                             << "k"
                                             << "value";
    // Only the outermost pair of quotes is stripped, so ""x"" keeps its inner quotes and reads as
    // "x".
    QTest::newRow("one pair of quotes only") << QByteArray("[S]\r\nk=\"\"x\"\"\r\n") << "S"
                                             << "k"
                                             << "\"x\"";
    // A quote with no closing partner is not removed.
    QTest::newRow("lone quote stays") << QByteArray("[S]\r\nk=\"x\r\n") << "S"
                                      << "k"
                                      << "\"x";
    // Trimming comes before quote removal: ` " a " ` trims to `" a "`, and stripping the quotes
    // then leaves " a " with its inner blanks.
    QTest::newRow("quotes then trimmed value") << QByteArray("[S]\r\nk= \" a \" \r\n") << "S"
                                               << "k"
                                               << " a ";
    QTest::newRow("missing key") << crlf << "CDL_FILE"
                                 << "crums9"
                                 << "<default>";
    QTest::newRow("missing section") << crlf << "OTHER"
                                     << "crums2"
                                     << "<default>";
    // A key is only found under its own section, so k under [A] does not answer a lookup in [B].
    QTest::newRow("key of another section") << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n") << "B"
                                            << "k"
                                            << "<default>";
    // When a key appears twice, the first occurrence wins.
    QTest::newRow("first of two keys") << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << "S"
                                       << "k"
                                       << "1";
    QTest::newRow("empty file") << QByteArray() << "S"
                                << "k"
                                << "<default>";
    // Backslashes, semicolons and commas inside a value are ordinary characters and are neither
    // escapes nor comment starts.
    QTest::newRow("backslashes and semicolons kept")
        << QByteArray("[S]\r\nk=C:\\a;b,c\\d.tlp\r\n") << "S"
        << "k"
        << "C:\\a;b,c\\d.tlp";
    QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "S"
                                 << "k"
                                 << "";
    // A value longer than 254 characters is cut to 254. The quoted row below shows that the quotes
    // do not change the length that arrives.
    QTest::newRow("300 characters arrive as 254")
        << QByteArray("[S]\r\nk=" + QByteArray(300, 'x') + "\r\n") << "S"
        << "k" << QString(254, 'x');
    QTest::newRow("quoted 300 characters arrive as 254")
        << QByteArray("[S]\r\nk=\"" + QByteArray(300, 'y') + "\"\r\n") << "S"
        << "k" << QString(254, 'y');
    // Builds a value holding every byte from 0x80 to 0xFF once, 128 bytes in all.
    QByteArray high = "[S]\r\nk=";
    for (int b = 0x80; b <= 0xFF; ++b)
        high += char(b);
    QTest::newRow("bytes 0x80 to 0xFF") << QByteArray(high + "\r\n") << "S"
                                        << "k"
                                        << "<cp1252>";
}

void tst_ProfileFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const ProfileFile p(file);
    const QString v = p.value(section, key, QStringLiteral("<default>"));
    // The high bytes must decode as Windows-1252, one character per byte. The first and last
    // characters are checked; 0xFF maps to U+00FF.
    if (expected == QLatin1String("<cp1252>")) {
        QCOMPARE(v.size(), 128);
        QCOMPARE(v.at(0), QChar(0x20AC)); // 0x80 is the euro sign
        QCOMPARE(v.at(0x7F), QChar(0xFF));
        return;
    }
    QCOMPARE(v, expected);
}

// The "after" column is compared byte for byte, so line ends, spacing and untouched lines all
// count.
void tst_ProfileFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << "S"
                              << "k"
                              << "v" << QByteArray("[S]\r\nk=v\r\n");
    // The matching line is rewritten as key=value without blanks or quotes, using the caller's
    // spelling "k" in place of "K". The comment line and every other line stay byte-identical.
    QTest::newRow("replaced in place, other bytes kept")
        << QByteArray("; note\r\n[S]\r\na = 1\r\nK = \"old\" \r\nz=3\r\n") << "s"
        << "k"
        << "new" << QByteArray("; note\r\n[S]\r\na = 1\r\nk=new\r\nz=3\r\n");
    // A replaced line keeps its own LF ending, and setValue does not switch it to CR LF.
    QTest::newRow("LF line end of a replaced line stays") << QByteArray("[S]\nk=1\nj=2\n") << "S"
                                                          << "k"
                                                          << "9" << QByteArray("[S]\nk=9\nj=2\n");
    // A new key goes after the last line of its section, before the blank line that separates it
    // from the next section.
    QTest::newRow("missing key at the end of its section")
        << QByteArray("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n") << "A"
        << "n"
        << "x" << QByteArray("[A]\r\na=1\r\nn=x\r\n\r\n[B]\r\nb=2\r\n");
    QTest::newRow("missing key in the last section") << QByteArray("[A]\r\na=1\r\n") << "a"
                                                     << "n"
                                                     << "x" << QByteArray("[A]\r\na=1\r\nn=x\r\n");
    // When the last line has no line end, CR LF is added before the new line is appended.
    QTest::newRow("last line without line end gets CR LF first")
        << QByteArray("[A]\r\na=1") << "A"
        << "n"
        << "x" << QByteArray("[A]\r\na=1\r\nn=x\r\n");
    QTest::newRow("last line ending in a lone CR gets LF")
        << QByteArray("[A]\r\na=1\r") << "A"
        << "n"
        << "x" << QByteArray("[A]\r\na=1\r\nn=x\r\n");
    // A missing section is appended at the end with its header and key, and no blank line is put
    // before it.
    QTest::newRow("missing section at the end, no blank line")
        << QByteArray("[A]\r\na=1\r\n") << "B"
        << "k"
        << "v" << QByteArray("[A]\r\na=1\r\n[B]\r\nk=v\r\n");
    QTest::newRow("missing section after a last line without line end")
        << QByteArray("[A]\r\na=1") << "B"
        << "k"
        << "v" << QByteArray("[A]\r\na=1\r\n[B]\r\nk=v\r\n");
    // The value is encoded as Windows-1252, so é becomes byte 0xE9. The high bytes on other lines
    // pass through unchanged.
    QTest::newRow("high bytes elsewhere kept")
        << QByteArray("[A]\r\nt=\x80\xff\xe9\r\nk=1\r\n") << "A"
        << "k"
        << "\u00e9" << QByteArray("[A]\r\nt=\x80\xff\xe9\r\nk=\xe9\r\n");
    // Each CR and LF in a value becomes a blank, so the value cannot spill onto new lines:
    // "a\r\nb" is written as "a  b".
    QTest::newRow("line ends inside a value become blanks")
        << QByteArray() << "S"
        << "k"
        << "a\r\nb" << QByteArray("[S]\r\nk=a  b\r\n");
}

void tst_ProfileFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    ProfileFile p(before);
    p.setValue(section, key, value);
    QCOMPARE(p.bytes(), after);
}

void tst_ProfileFile::projectKeysRoundTrip()
{
    // A project read and written again keeps its values; crums1 is written in quotes;
    // a missing crums0 gets the header of its kind; unknown keys stay where they were.
    const QByteArray src = "[TRAYLINE_TEMPLATE_FILE]\r\nextra=keep me\r\ncrums1= My title \r\n"
                           "crums2=Courier New\r\ncrums18=C:\\a\\t.tlptmp\r\n";
    ProfileFile in(src);
    // values is indexed by crums number. values[1] comes back trimmed, and values[16] shows that
    // an absent key gets a default.
    const auto values = ProjectSettings::read(in, QStringLiteral("TRAYLINE_TEMPLATE_FILE"), 1);
    QVERIFY(values[0].startsWith(QLatin1String("If you modify")));
    QVERIFY(values[0].endsWith(QLatin1String("DO NOT MODIFY!")));
    QCOMPARE(values[1], QStringLiteral("My title"));
    QCOMPARE(values[16], QStringLiteral("16777215"));
    // Writes over a copy of the same source, so the unknown key "extra" stays on its original
    // line.
    ProfileFile out(src);
    ProjectSettings::write(out, QStringLiteral("TRAYLINE_TEMPLATE_FILE"), values);
    QVERIFY(out.bytes().startsWith(
        "[TRAYLINE_TEMPLATE_FILE]\r\nextra=keep me\r\ncrums1=\"My title\"\r\n"));
    // Reading back with a lower-case section name gives the same list, because section lookup
    // ignores case.
    const auto again = ProjectSettings::read(out, QStringLiteral("trayline_template_file"), 1);
    QCOMPARE(again, values);
    // A second write of the same values changes nothing, byte for byte.
    ProfileFile twice(out.bytes());
    ProjectSettings::write(twice, QStringLiteral("TRAYLINE_TEMPLATE_FILE"), again);
    QCOMPARE(twice.bytes(), out.bytes());
}

void tst_ProfileFile::pictureNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows path") << "C:\\Users\\x\\a.tlp"
                                  << "a.tlp";
    QTest::newRow("unix path") << "/home/x/b.tlp"
                               << "b.tlp";
    QTest::newRow("bare name") << "c.tlp"
                               << "c.tlp";
    QTest::newRow("climbing") << "sub/../../Templates/x.tlptmp"
                              << "x.tlptmp";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dot") << "C:\\."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("trailing separator") << "C:\\dir\\"
                                        << "";
}

void tst_ProfileFile::pictureNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QCOMPARE(ProjectSettings::pictureName(stored), name);
}

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_profilefile.moc"
