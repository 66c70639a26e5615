// The cleaner's rules as tables: which entries and logs are the product's, which log path
// an uninstall command names, where an updated file belongs, and how the update list is
// read piece by piece.

#include "CleanerRules.h"
#include "CleanerStrings.h"
#include "DelimitedText.h"
#include "SetupLogs.h"
#include "UpdateList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

// Table-driven tests of the cleaner's pure rules: each _data slot adds rows, and its partner slot
// compares the real function against the expected columns.
class tst_CleanerRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void productTest_data()
    {
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("toolkitEntry");
        QTest::addColumn<bool>("product");
        // The two checks are independent: the rows show that the key check ignores case but needs
        // the whole prefix, while the product check is case-sensitive and needs the product name
        // at the start of the display name.
        QTest::newRow("toolkit name, product") << "ST6UNST #1"
                                               << "Trayline 5" << true << true;
        QTest::newRow("lower-case key name") << "st6unst #2"
                                             << "Trayline" << true << true;
        QTest::newRow("other key") << "ST6UNS #1"
                                   << "Trayline" << false << true;
        QTest::newRow("key too short") << "ST6"
                                       << "Trayline" << false << true;
        QTest::newRow("product name in lower case") << "ST6UNST #3"
                                                    << "trayline" << true << false;
        QTest::newRow("product name later") << "ST6UNST #4"
                                            << "The Trayline" << true << false;
        QTest::newRow("empty display name") << "ST6UNST #5"
                                            << "" << true << false;
        QTest::newRow("name cut short") << "ST6UNST #6"
                                        << "Traylin" << true << false;
    }
    void productTest()
    {
        QFETCH(QString, keyName);
        QFETCH(QString, displayName);
        QFETCH(bool, toolkitEntry);
        QFETCH(bool, product);
        QCOMPARE(CleanerRules::isSetupToolkitEntry(keyName), toolkitEntry);
        QCOMPARE(CleanerRules::isProductEntry(displayName), product);
    }

    void logPathOfCommand_data()
    {
        QTest::addColumn<QString>("command");
        // A null string means no path is expected at all, while an empty string is a path that is
        // present but empty; isNull below tells the two apart.
        QTest::addColumn<QString>("log"); // null: no quote, the entry stays untouched
        QTest::newRow("quoted log") << "/w/St6unst.exe -n \"/a/St6unst.log\""
                                    << "/a/St6unst.log";
        QTest::newRow("blanks around") << "x -n   \"/a b/St6unst.001\"   "
                                       << "/a b/St6unst.001";
        // The rows show that the path is everything after the first quote, with the remaining
        // quotes removed and surrounding blanks trimmed.
        QTest::newRow("quote opened only") << "x -n \"/a/St6unst.log "
                                           << "/a/St6unst.log";
        QTest::newRow("from the first quote on") << "\"/w/St6unst.exe\" -n \"/a/St6unst.log\""
                                                 << "/w/St6unst.exe -n /a/St6unst.log";
        QTest::newRow("no quote") << "x -n /a/St6unst.log" << QString();
        QTest::newRow("only a quote") << "\""
                                      << "";
    }
    void logPathOfCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, log);
        const auto got = CleanerRules::logPathOfCommand(command);
        QCOMPARE(got.has_value(), !log.isNull());
        if (got)
            QCOMPARE(*got, log);
    }

    void extensionTable_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("subfolder");
        QTest::newRow("jpg") << "jpg"
                             << "Buttons";
        // The table is case-sensitive: "qmx" and "QMX" both map to Templates, but "Qmx" and "JPG"
        // map to no subfolder.
        QTest::newRow("JPG stays in the folder") << "JPG"
                                                 << "";
        for (const char *e : {"QMX", "qmx", "tlptmp", "CDL", "cdl", "tlp"})
            QTest::newRow(e) << e << "Templates";
        QTest::newRow("Qmx") << "Qmx"
                             << "";
        QTest::newRow("wav") << "wav"
                             << "ASounds";
        QTest::newRow("WAV") << "WAV"
                             << "";
        QTest::newRow("ico") << "ico"
                             << "Iconstamps";
        for (const char *e : {"chm", "exe", "txt", ""})
            QTest::newRow(*e ? e : "none") << e << "";
    }
    void extensionTable()
    {
        QFETCH(QString, ext);
        QFETCH(QString, subfolder);
        QCOMPARE(CleanerRules::subfolderOfExtension(ext), subfolder);
    }

    void rebasedLine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("field");
        // A null QByteArray means no line can be written; "\r\n" is not null, so the "empty" row
        // still expects a line.
        QTest::addColumn<QByteArray>("line"); // null: cannot be written
        const QString f = "/apps/Card";
        QTest::newRow("sound") << f << "D:\\Old\\Sounds\\click.wav"
                               << QByteArray("/apps/Card/ASounds/click.wav\r\n");
        QTest::newRow("text file")
            << f << "D:\\Old\\readme.txt" << QByteArray("/apps/Card/readme.txt\r\n");
        QTest::newRow("linux path")
            << f << "/old/Buttons/b1.jpg" << QByteArray("/apps/Card/Buttons/b1.jpg\r\n");
        QTest::newRow("JPG in capitals") << f << "/old/B.JPG" << QByteArray("/apps/Card/B.JPG\r\n");
        QTest::newRow("no separator")
            << f << "t.qmx" << QByteArray("/apps/Card/Templates/t.qmx\r\n");
        QTest::newRow("no extension") << f << "/old/jpg" << QByteArray("/apps/Card/jpg\r\n");
        QTest::newRow("empty") << f << "" << QByteArray("\r\n");
        // The name after the last separator is empty, so the field is written back unchanged.
        QTest::newRow("ends in a separator") << f << "/old/dir/" << QByteArray("/old/dir/\r\n");
        QTest::newRow("dot") << f << "/old/." << QByteArray("/old/.\r\n");
        QTest::newRow("dot dot") << f << "C:\\old\\.." << QByteArray("C:\\old\\..\r\n");
        // A comma inside the path forces quotes.
        QTest::newRow("comma in the folder")
            << "/a,b"
            << "/x/s.wav" << QByteArray("\"/a,b/ASounds/s.wav\"\r\n");
        // The comma requires quotes, but a quoted field cannot hold a quote, so no line can be
        // written.
        QTest::newRow("quote and comma") << "/a,\"b"
                                         << "/x/s.wav" << QByteArray();
        // A quote that is not the first character needs no quoting.
        QTest::newRow("quote alone is fine") << "/a\"b"
                                             << "/x/s.wav" << QByteArray("/a\"b/ASounds/s.wav\r\n");
        // The blank sits inside the path, not at its end, so no quotes are needed; "y" has no
        // extension, so it goes straight into the folder.
        QTest::newRow("trailing blank") << "/a "
                                        << "/x/y" << QByteArray("/a /y\r\n");
        // The whole path ends in a blank, which an unquoted reading would strip, so it is quoted.
        QTest::newRow("name ends in a blank") << "/a"
                                              << "/x/y " << QByteArray("\"/a/y \"\r\n");
        // The folder holds a character outside Windows-1252, so no line can be written.
        QTest::newRow("folder Windows-1252 lacks")
            << QString::fromUtf8("/p\u0159") << "/x/a.txt" << QByteArray();
        QTest::newRow("Windows-1252 folder") << QString::fromUtf8("/\u00e9t\u00e9") << "/x/a.txt"
                                             << QByteArray("/\xe9t\xe9/a.txt\r\n");
    }
    void rebasedLine()
    {
        QFETCH(QString, folder);
        QFETCH(QString, field);
        QFETCH(QByteArray, line);
        const auto got = UpdateList::rebasedLine(folder, field);
        QCOMPARE(got.has_value(), !line.isNull());
        if (got)
            QCOMPARE(*got, line);
    }

    // The list read piece by piece gives the fields the whole text gives.
    void delimitedStream_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("lines") << QByteArray("a\r\nb\r\n\r\nc");
        QTest::newRow("commas and blanks") << QByteArray("  a , b,\t c  \nd");
        // A quoted field spans a comma and a CR LF, and the text after its closing quote is
        // dropped up to the comma.
        QTest::newRow("quoted over lines") << QByteArray("\"a,\r\nb\"x,y\r\"z");
        QTest::newRow("cr only") << QByteArray("a\rb\r\r");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("trailing comma") << QByteArray("a,");
        QByteArray big;
        for (int i = 0; i < 20000; ++i)
            big += "/p/" + QByteArray::number(i) + (i % 7 ? ",\r\n" : "\"q\",");
        QTest::newRow("larger than a piece") << big;
    }
    void delimitedStream()
    {
        QFETCH(QByteArray, text);
        // The texts are ASCII, so decoding them as Latin-1 here agrees with the stream's
        // Windows-1252 decoding.
        const QStringList whole = DelimitedReader(QString::fromLatin1(text)).readAll();
        qsizetype at = 0;
        DelimitedStream stream(
            [&](char *data, qint64 max) {
                // At most 7 bytes are handed over per call, so fields straddle many reads; the
                // count reaches 0 at the end, which ends the stream.
                const qint64 n = std::min<qint64>(max, std::min<qint64>(7, text.size() - at));
                memcpy(data, text.constData() + at, size_t(n));
                at += n;
                return n;
            },
            4095);
        QStringList pieces;
        while (auto f = stream.next()) {
            QVERIFY(!f->tooLong);
            pieces << f->text;
        }
        QVERIFY(!stream.failed());
        QCOMPARE(pieces, whole);
    }

    void confirmation_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("linesRead");
        // linesRead counts the lines passed to the callback. The first row reads two lines because
        // reading stops at the title line.
        QTest::newRow("title names the product")
            << QByteArray("[Setup]\r\nCONFIG: Title: \"Trayline\"\r\nFILE: x\r\n") << false << true
            << 2;
        // The keyword matches in another case, and the product name matches in capitals.
        QTest::newRow("keyword in another case, product in capitals")
            << QByteArray("config: title: \"TRAYLINE 5\"\nx") << false << true << 1;
        // Reading stops at the title line, so a "Trayline" line after it does not count.
        QTest::newRow("another product")
            << QByteArray("CONFIG: Title: \"Other\"\r\nTrayline\r\n") << false << false << 1;
        // Without a title line, only the last line decides; "b Trayline" confirms the product.
        QTest::newRow("no title line: judged by the last line")
            << QByteArray("a\r\nb Trayline\r\n") << false << true << 2;
        QTest::newRow("no title line, last line not the product")
            << QByteArray("Trayline\r\nb\r\n") << false << false << 2;
        QTest::newRow("empty") << QByteArray() << false << false << 0;
        // In a cut log, the partial last line "Tray" is neither passed to the callback nor judged.
        QTest::newRow("cut: the partial line is not read")
            << QByteArray("a\r\nTray") << true << false << 1;
        QTest::newRow("cut with nothing whole") << QByteArray("Trayline") << true << false << 0;
    }
    void confirmation()
    {
        QFETCH(QByteArray, log);
        QFETCH(bool, truncated);
        QFETCH(bool, confirmed);
        QFETCH(int, linesRead);
        int lines = 0;
        QCOMPARE(CleanerRules::confirmsProduct(log, truncated, [&](const QString &) { ++lines; }),
                 confirmed);
        QCOMPARE(lines, linesRead);
    }

    // The newest log by its place in the list: the case pair are two logs.
    void newestByPlace()
    {
        QTemporaryDir dir;
        // The file names differ in case, so ST6UNST.LOG and st6unst.log are two separate files.
        const QStringList names = {"ST6UNST.LOG", "St6unst.000", "st6unst.log"};
        const QList<int> ages = {300, 100, 200}; // seconds ago: St6unst.000 is the newest
        for (int i = 0; i < names.size(); ++i) {
            QFile f(dir.filePath(names[i]));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            const time_t t = time(nullptr) - ages[i];
            utimbuf times{t, t};
            QCOMPARE(utime(QFile::encodeName(f.fileName()).constData(), &times), 0);
        }
        // A pipe and a folder whose names share the log's stem.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("St6unst.pip")).constData(), 0600) == 0);
        QDir().mkdir(dir.filePath("St6unst.dir"));
        const QStringList listed = SetupLogs::list(dir.path());
        // The expected list leaves out the pipe and the folder and puts St6unst.000 first.
        QCOMPARE(listed, QStringList({"St6unst.000", "ST6UNST.LOG", "st6unst.log"}));
        QStringList paths;
        for (const QString &n : listed)
            paths << dir.filePath(n);
        // Index 0 is St6unst.000, modified 100 seconds ago, the youngest of the three.
        QCOMPARE(SetupLogs::newest(paths).index, 0);
        // A pipe or a folder is no log: passed over, never the newest.
        paths.prepend(dir.filePath("St6unst.pip"));
        paths.prepend(dir.filePath("St6unst.dir"));
        const SetupLogs::Newest n = SetupLogs::newest(paths);
        // With two entries prepended, the newest moves to index 2, and both entries that are not
        // files are reported as unreadable.
        QCOMPARE(n.index, 2);
        QCOMPARE(n.unreadable.size(), 2);
        // Equal times: the first listed wins.
        const time_t t = time(nullptr);
        utimbuf same{t, t};
        // paths.mid(2) are the three logs, all given the same time.
        for (const QString &p : paths.mid(2))
            utime(QFile::encodeName(p).constData(), &same);
        // With equal times the first one listed wins, both among the three logs and among the last
        // two.
        QCOMPARE(SetupLogs::newest(paths.mid(2)).index, 0);
        QCOMPARE(SetupLogs::newest(paths.mid(3)).index, 0);
    }

    void lookUp()
    {
        QTemporaryDir dir;
        // An existing folder counts as existing; a missing path is absent without being an error.
        QVERIFY(CleanerRules::lookUp(dir.path()).exists);
        QVERIFY(!CleanerRules::lookUp(dir.filePath("nothing")).exists);
        QVERIFY(!CleanerRules::lookUp(dir.filePath("nothing")).error.isError());
        // Relative paths, Windows paths and the empty path all count as absent.
        QVERIFY(!CleanerRules::lookUp("relative").exists);
        QVERIFY(!CleanerRules::lookUp("C:\\Apps\\Card\\click.wav").exists);
        QVERIFY(!CleanerRules::lookUp("").exists);
        // A dangling link counts as existing, so the link itself is looked at, not its target.
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
        QVERIFY(CleanerRules::lookUp(dir.filePath("dangling")).exists);
        // A 5001-character path gives error number 52 rather than a plain "absent".
        const auto tooLong = CleanerRules::lookUp("/" + QString(5000, 'a'));
        QVERIFY(!tooLong.exists);
        QCOMPARE(tooLong.error.number, 52);
    }

    // The program's strings, word for word.
    void strings_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("1001")
            << 1001
            << QString("Trayline prior installation cleaner utility is currently cleaning up old "
                       "install log files and install settings from your registry. Please stand by "
                       "the program will start in just a few seconds. Thank You");
        QTest::newRow("1002") << 1002 << QString("Detected prior install settings");
        QTest::newRow("1003") << 1003 << QString("Comparing prior install registry settings");
        QTest::newRow("1004") << 1004 << QString("Comparing prior install LOG files");
        QTest::newRow("1005") << 1005 << QString("Sorting registry settings and log files");
        QTest::newRow("1006") << 1006 << QString("Deleting old registry settings");
        QTest::newRow("1007") << 1007 << QString("Deleting old LOG files");
        QTest::newRow("1008") << 1008 << QString("Cleaning up");
        QTest::newRow("1009") << 1009 << QString("Done");
        QTest::newRow("1010") << 1010
                              << QString("If you see this message please close this dialog and "
                                         "report you had to close it. Thank You");
        QTest::newRow("1011") << 1011 << QString("Please Stand By");
        QTest::newRow("1012") << 1012 << QString("Cleaning up resident LOG files");
        // Id 1013 is expected to give an empty text.
        QTest::newRow("1013: none") << 1013 << QString();
        QTest::newRow("1020") << 1020 << QString("***The current process is still working...***");
        QTest::newRow("1021") << 1021
                              << QString("Aborting now could result in corrupt program settings.");
        QTest::newRow("1022") << 1022 << QString("Do you still want to abort?");
        QTest::newRow("1023") << 1023 << QString("Process working...");
        // The text's two trailing blanks are part of it.
        QTest::newRow("1024") << 1024 << QString("Searching file Log:  ");
        QTest::newRow("1025") << 1025 << QString("Please report the following ERROR: ");
        QTest::newRow("1026")
            << 1026
            << QString("The Trayline prior installation cleaner utility can only be run from");
        QTest::newRow("1027") << 1027
                              << QString("within the same folder that Trayline is located in.");
        QTest::newRow("1028") << 1028 << QString("Must be run in Trayline folder");
    }
    void strings()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(CleanerStrings::text(id), text);
    }
};

// A test main without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_CleanerRules)
#include "tst_cleanerrules.moc"
