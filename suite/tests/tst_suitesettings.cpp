/*
 * Checks SuiteSettings, which keeps section, key and value text in an INI-style file, together
 * with its number and truth helpers and parseTruth from ValueText. The tests show that every read
 * goes back to the file, so a second object or a hand edit is seen at once. A write changes only
 * the lines it must and keeps comments, blank lines, line ends and unknown lines byte for byte.
 * Names and values that cannot stand on one line are refused, and a store whose place holds a
 * folder or a pipe gives defaults and is never replaced. Failed writes are driven through
 * FileLayer's fault hook and leave the old file intact.
 */
#include "FileLayer.h"
#include "SuiteSettings.h"
#include "ValueText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/stat.h>

namespace {
// Fails the test unless every byte was written; f closes as it leaves the scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
// A file that cannot be opened reads as <unreadable>, which no expected content matches.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

class tst_SuiteSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userStoreIsTheSharedTraylineFile()
    {
        QTemporaryDir home;
        // userStore() places its file below XDG_CONFIG_HOME, so pointing that at a temporary
        // folder keeps real settings out of the test.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        SuiteSettings a = SuiteSettings::userStore();
        QCOMPARE(a.iniFile(), home.path() + "/Trayline/Trayline.ini");
        // A second program sees the value at once: nothing is cached.
        SuiteSettings b = SuiteSettings::userStore();
        // Before any save the default passed in comes back; saveTruth then writes False, which the
        // second store reads on its next call and readTruth turns into false.
        QCOMPARE(b.GetSuiteSetting("CColors", "ISLevtsnds", "True"), QString("True"));
        QVERIFY(a.saveTruth("CColors", "ISLevtsnds", false));
        QCOMPARE(b.GetSuiteSetting("CColors", "ISLevtsnds", "True"), QString("False"));
        QVERIFY(!b.readTruth("CColors", "ISLevtsnds", true));
    }

    void keysAreCaseSensitiveAndSectionsDelete()
    {
        QTemporaryDir dir;
        SuiteSettings s(dir.filePath("t.ini"));
        s.SaveSuiteSetting("Relayer", "File", "a");
        s.SaveSuiteSetting("Relayer", "Other", "b");
        s.SaveSuiteSetting("CColors", "ISL1", "Times New Roman");
        // Keys compare with case: File is stored, so file is absent and the default comes back.
        QCOMPARE(s.GetSuiteSetting("Relayer", "file", "none"), QString("none"));
        // Deleting a section drops all of its keys and leaves other sections alone.
        QVERIFY(s.DeleteSuiteSection("Relayer"));
        QVERIFY(!s.hasSetting("Relayer", "File"));
        QVERIFY(!s.hasSetting("Relayer", "Other"));
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1"), QString("Times New Roman"));
        s.saveNumber("CColors", "ISL10", 2500);
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL10"), QString("2500"));
        // saveNumber writes the number as decimal text, and readNumber gives the default unless
        // the whole text is a number, so "12x" reads as 7.
        QCOMPARE(s.readNumber("CColors", "ISL10", 100), 2500);
        s.SaveSuiteSetting("CColors", "ISL11", "12x");
        QCOMPARE(s.readNumber("CColors", "ISL11", 7), 7);
    }

    void valuesWithCommasAndSpecialCharacters()
    {
        QTemporaryDir dir;
        SuiteSettings s(dir.filePath("t.ini"));
        const QString path = "C:\\Program Files\\Trayline\\TLHelp.chm, \"x\" = ;é";
        s.SaveSuiteSetting("CColors", "dfHlpF", path);
        // A fresh object on the same file must read the value back unchanged, including the comma,
        // quotes, equals sign, semicolon and non-ASCII letter.
        QCOMPARE(SuiteSettings(dir.filePath("t.ini")).GetSuiteSetting("CColors", "dfHlpF"), path);
    }

    // Lines written by hand or by other programs read back as the text after the "=".
    void handWrittenLinesReadBackExactly_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma") << QByteArray("dfHlpF=/opt/Trayline,2/TLHelp.chm")
                               << "/opt/Trayline,2/TLHelp.chm";
        QTest::newRow("comma and blank") << QByteArray("dfPath=a, b") << "a, b";
        QTest::newRow("semicolon")
            << QByteArray("dfPath=/srv/a;b ; not a comment") << "/srv/a;b ; not a comment";
        QTest::newRow("number sign") << QByteArray("dfPath=#1 #2") << "#1 #2";
        QTest::newRow("quotes") << QByteArray("dfPath=\"quoted\"") << "\"quoted\"";
        QTest::newRow("one quote") << QByteArray("dfPath=12\" disc") << "12\" disc";
        QTest::newRow("backslashes") << QByteArray("dfHlpF=C:\\Program Files\\new\\TLHelp.chm")
                                     << "C:\\Program Files\\new\\TLHelp.chm";
        QTest::newRow("equals signs") << QByteArray("dfPath=a=b==c") << "a=b==c";
        QTest::newRow("UTF-8") << QByteArray("dfPath=/home/Dvo\xc5\x99\xc3\xa1k \xe2\x84\x96"
                                             "9 \xe4\xba\xa4")
                               << QString::fromUtf8("/home/Dvořák №9 交");
        QTest::newRow("empty") << QByteArray("dfPath=") << "";
        QTest::newRow("blanks kept") << QByteArray("dfPath=  two  blanks  ") << "  two  blanks  ";
        QTest::newRow("tab") << QByteArray("dfPath=\ta\t") << "\ta\t";
        QTest::newRow("blanks around the key") << QByteArray("  dfPath =x") << "x";
        QTest::newRow("at sign") << QByteArray("dfPath=@ByteArray(x)") << "@ByteArray(x)";
        QTest::newRow("percent") << QByteArray("dfPath=100%20") << "100%20";
        // A trailing CR is taken as part of the line end, not the value; every other byte after
        // the = is kept, blanks and tabs included.
        QTest::newRow("CR LF line end") << QByteArray("dfPath=/opt/x\r") << "/opt/x";
        QTest::newRow("brackets") << QByteArray("dfPath=[x]") << "[x]";
    }
    void handWrittenLinesReadBackExactly()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath("Trayline.ini");
        // The key is the trimmed text before the first = of the trimmed line: "  dfPath =x" gives
        // dfPath.
        const QByteArray key = line.trimmed().left(line.trimmed().indexOf('=')).trimmed();
        // The same key under [Other] must not be found under CColors, and the lines around the
        // tested line check that it does not disturb its neighbours.
        writeFile(file, "; written by hand\n[Relayer]\n1=/x\n\n[CColors]\nISL1=Arial\n" + line +
                            "\nISL2=True\n[Other]\n" + key + "=other section\n");
        SuiteSettings s(file);
        QVERIFY(s.hasSetting("CColors", key));
        QCOMPARE(s.GetSuiteSetting("CColors", key, "none"), expected);
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL2"), QString("True"));
        QCOMPARE(s.GetSuiteSetting("Other", key), QString("other section"));
        // What the store writes reads back the same, and stays one line.
        const QByteArray before = fileBytes(file);
        QVERIFY(s.SaveSuiteSetting("CColors", "ISL1", expected));
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1"), expected);
        // Saving expected into ISL1 must change only that line: the new file is the old one with
        // ISL1=Arial replaced.
        QCOMPARE(fileBytes(file),
                 QByteArray(before).replace("ISL1=Arial", "ISL1=" + expected.toUtf8()));
    }

    // A file that the earlier versions of the suite wrote reads the same.
    void filesOfEarlierVersionsRead()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Trayline.ini");
        // A section header written as [%General] is read as the General section.
        writeFile(file,
                  "[%General]\nx=1\n\n[CColors]\nISL1=Times New Roman\nISL10=2500\n"
                  "ISLCDPATH=/media/cdrom\nISLevtsnds=False\ndfHlpF=/opt/Trayline/TLHelp.chm\n"
                  "\n[Relayer]\n3=/opt/Trayline/old.dll\n");
        SuiteSettings s(file);
        QCOMPARE(s.GetSuiteSetting("General", "x"), QString("1"));
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1"), QString("Times New Roman"));
        QCOMPARE(s.readNumber("CColors", "ISL10", 0), 2500);
        QCOMPARE(s.GetSuiteSetting("CColors", "ISLCDPATH"), QString("/media/cdrom"));
        QVERIFY(!s.readTruth("CColors", "ISLevtsnds", true));
        QCOMPARE(s.GetSuiteSetting("Relayer", "3"), QString("/opt/Trayline/old.dll"));
        QVERIFY(!s.hasSetting("Relayer", "x"));
        // Lines before any section are "General" too.
        writeFile(file, "top=1\n[CColors]\nISL1=Arial\n");
        // The file is rewritten after the store was made, and the new content is what gets read,
        // so nothing from the first read is kept.
        QCOMPARE(s.GetSuiteSetting("General", "top"), QString("1"));
        QVERIFY(!s.hasSetting("CColors", "top"));
    }

    // Writing changes the one line of the value, adds a line or a section, and leaves
    // every other line byte for byte: comments, blanks, line ends, unknown lines.
    void writesKeepEveryOtherLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Trayline.ini");
        const QByteArray original = "; Trayline settings\r\n"
                                    "[CColors]\r\n"
                                    "ISL1 = Arial\r\n"
                                    "  # a note\r\n"
                                    "dfHlpF=C:\\x,y\r\n"
                                    "odd line without equals\r\n"
                                    "\r\n"
                                    "[Relayer]\r\n"
                                    "1=/opt/a;b\r\n"
                                    "[CColors]\r\n"
                                    "ISL2=True"; // no line end at the end
        writeFile(file, original);
        SuiteSettings s(file);
        // How the expected bytes come about: the key part "ISL1 " stays and everything after the =
        // is replaced, so "ISL1 = Arial" becomes "ISL1 =Courier New". The new ISL5 goes after the
        // last key line of the first CColors block, ahead of the odd line and the blank. ISL2 is
        // changed in the second CColors block, the missing final line end is added in the file's
        // CR LF style, and the new section follows a blank line at the end.
        QVERIFY(s.SaveSuiteSetting("CColors", "ISL1", "Courier New"));
        QVERIFY(s.saveNumber("CColors", "ISL5", 12));
        QVERIFY(s.SaveSuiteSetting("Relayer", "2", "/opt/c"));
        QVERIFY(s.saveTruth("CColors", "ISL2", false));
        QVERIFY(s.SaveSuiteSetting("New", "k", "v"));
        QCOMPARE(fileBytes(file), QByteArray("; Trayline settings\r\n"
                                             "[CColors]\r\n"
                                             "ISL1 =Courier New\r\n"
                                             "  # a note\r\n"
                                             "dfHlpF=C:\\x,y\r\n"
                                             "ISL5=12\r\n"
                                             "odd line without equals\r\n"
                                             "\r\n"
                                             "[Relayer]\r\n"
                                             "1=/opt/a;b\r\n"
                                             "2=/opt/c\r\n"
                                             "[CColors]\r\n"
                                             "ISL2=False\r\n"
                                             "\r\n"
                                             "[New]\r\n"
                                             "k=v\r\n"));
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1"), QString("Courier New"));

        // Saving the value that is there already does not rewrite the file.
        const QDateTime written = QFileInfo(file).lastModified();
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The time is set 100 seconds back, so any rewrite, even within the same second, would
            // change it.
            QVERIFY(f.setFileTime(written.addSecs(-100), QFileDevice::FileModificationTime));
        }
        QVERIFY(s.SaveSuiteSetting("Relayer", "1", "/opt/a;b"));
        QCOMPARE(QFileInfo(file).lastModified(), written.addSecs(-100));

        // Deleting takes the key's lines or the section with its lines, nothing else.
        QVERIFY(s.DeleteSuiteSetting("CColors", "dfHlpF"));
        QVERIFY(s.DeleteSuiteSection("Relayer"));
        QVERIFY(s.DeleteSuiteSetting("CColors", "absent"));
        QCOMPARE(fileBytes(file), QByteArray("; Trayline settings\r\n"
                                             "[CColors]\r\n"
                                             "ISL1 =Courier New\r\n"
                                             "  # a note\r\n"
                                             "ISL5=12\r\n"
                                             "odd line without equals\r\n"
                                             "\r\n"
                                             "[CColors]\r\n"
                                             "ISL2=False\r\n"
                                             "\r\n"
                                             "[New]\r\n"
                                             "k=v\r\n"));
    }

    void newFileIsPlainLines()
    {
        QTemporaryDir dir;
        const QString file =
            dir.filePath("Trayline/Trayline.ini"); // folder made on the first write
        // The store starts with no file: a read gives the default, and the first save makes the
        // missing folder.
        SuiteSettings s(file);
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1", "none"), QString("none"));
        QVERIFY(s.SaveSuiteSetting("CColors", "dfPath", " a, b;c \"d\" \\e "));
        QVERIFY(s.saveTruth("CColors", "ISLevtsnds", true));
        QVERIFY(s.SaveSuiteSetting("General", "g", "1"));
        // A new file uses LF line ends, and General keys go first with no header. The value keeps
        // its outer blanks, quotes and backslashes exactly as given.
        QCOMPARE(fileBytes(file),
                 QByteArray("g=1\n[CColors]\ndfPath= a, b;c \"d\" \\e \nISLevtsnds=True\n"));
        QCOMPARE(s.GetSuiteSetting("CColors", "dfPath"), QString(" a, b;c \"d\" \\e "));
        // No lock file is left beside the store after the writes.
        QVERIFY(!QFile::exists(file + ".lock"));
    }

    // What cannot stand on one line is refused, the file untouched.
    void unstorableNamesAndValuesAreRefused_data()
    {
        // Each row holds a line break, a key that would read back as something else, or a section
        // name that is empty or contains a bracket.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line feed in value") << "CColors"
                                            << "k"
                                            << "a\nb";
        QTest::newRow("CR in value") << "CColors"
                                     << "k"
                                     << "a\r";
        QTest::newRow("equals in key") << "CColors"
                                       << "a=b"
                                       << "v";
        QTest::newRow("blank around key") << "CColors"
                                          << " k"
                                          << "v";
        QTest::newRow("comment key") << "CColors"
                                     << ";k"
                                     << "v";
        QTest::newRow("empty key") << "CColors"
                                   << ""
                                   << "v";
        QTest::newRow("bracket in section") << "C]x"
                                            << "k"
                                            << "v";
        QTest::newRow("empty section") << ""
                                       << "k"
                                       << "v";
    }
    void unstorableNamesAndValuesAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString file = dir.filePath("Trayline.ini");
        writeFile(file, "[CColors]\nk=old\n");
        SuiteSettings s(file);
        // The refusal is reported as false, and the file keeps its bytes.
        QVERIFY(!s.SaveSuiteSetting(section, key, value));
        QCOMPARE(fileBytes(file), QByteArray("[CColors]\nk=old\n"));
    }

    // A store that cannot be read gives the defaults and is not replaced.
    void unreadableStoreGivesDefaultsAndKeepsItsPlace()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("folder.ini");
        QVERIFY(QDir().mkpath(folder + "/inside"));
        // folder.ini is a folder with something inside it: reads give defaults, saves fail, and
        // what is inside stays.
        SuiteSettings inFolder(folder);
        QCOMPARE(inFolder.GetSuiteSetting("CColors", "ISL1", "none"), QString("none"));
        QVERIFY(!inFolder.SaveSuiteSetting("CColors", "ISL1", "Arial"));
        QVERIFY(QFileInfo(folder + "/inside").isDir());

        // A pipe in the file's place: no read waits for a writer.
        const QString pipe = dir.filePath("pipe.ini");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        SuiteSettings inPipe(pipe);
        QCOMPARE(inPipe.GetSuiteSetting("CColors", "ISL1", "none"), QString("none"));
        QVERIFY(!inPipe.SaveSuiteSetting("CColors", "ISL1", "Arial"));
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

        // A failed replace leaves the file as it was.
        const QString file = dir.filePath("Trayline.ini");
        writeFile(file, "[CColors]\nISL1=Arial\n");
        // The hook lets every step except commit go through, so the replace fails at its last
        // step.
        FileLayer::setFaultHook(
            [](const char *step, const QString &) { return std::strcmp(step, "commit") != 0; });
        SuiteSettings s(file);
        QVERIFY(!s.SaveSuiteSetting("CColors", "ISL1", "Courier"));
        FileLayer::setFaultHook({});
        QCOMPARE(fileBytes(file), QByteArray("[CColors]\nISL1=Arial\n"));
        // Only the pipe and the store are listed: folder.ini is not a file, and no temporary file
        // is left from the failed commit.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"pipe.ini", "Trayline.ini"}));
    }

    void truthText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1 not a truth value
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false lower") << "false" << 0;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("blanks") << " True " << 1;
        QTest::newRow("word") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void truthText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // parseTruth returns an empty optional for text that is not a truth value; the test maps
        // that to -1 so one column covers all three results.
        const auto v = parseTruth(text);
        QCOMPARE(v.has_value() ? int(*v) : -1, expected);
    }
};

// Runs under a QCoreApplication, since no test here opens a window.
QTEST_GUILESS_MAIN(tst_SuiteSettings)
#include "tst_suitesettings.moc"
