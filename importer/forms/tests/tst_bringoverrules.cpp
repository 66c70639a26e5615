#include "BringoverRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Bringover;

class tst_BringoverRules : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
    }

    void kindRows_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("importPattern");
        QTest::addColumn<QString>("destPattern");
        QTest::addColumn<QString>("destFolder");
        QTest::addColumn<QString>("extracted");
        const QString base = QStringLiteral("Import Trayline Projects  -  Pattern type ");
        QTest::newRow("0 case") << 0 << base + "\"CDL\""
                                << "\\CaseProjects\\"
                                << ".tlp"
                                << "*.CDL"
                                << "*.CDL"
                                << "CaseProjects"
                                << "";
        QTest::newRow("1 template") << 1 << base + "\"QMX\""
                                    << "\\Templates\\"
                                    << ".tlptmp"
                                    << "*.QMX"
                                    << "*.QMX"
                                    << "Templates"
                                    << "";
        QTest::newRow("2 zipped") << 2 << base + "\"CTZ\""
                                  << "\\CaseProjects\\"
                                  << ".tlp"
                                  << "*.CTZ"
                                  << ""
                                  << ""
                                  << "*.QMX;*.qmx;*.CDL;*.cdl";
        QTest::newRow("3 check cases") << 3 << base + "\"CDL\""
                                       << "\\CaseProjects\\"
                                       << ".tlp"
                                       << "*.CDL"
                                       << "*.CDL;*.cdl;*.tlp"
                                       << "CaseProjects"
                                       << "";
        QTest::newRow("4 check templates") << 4 << base + "\"QMX\""
                                           << "\\Templates\\"
                                           << ".tlptmp"
                                           << "*.QMX"
                                           << "*.QMX;*.qmx;*.tlptmp"
                                           << "Templates"
                                           << "";
    }
    void kindRows()
    {
        QFETCH(int, k);
        const auto row = kindRow(k);
        QVERIFY(row);
        QTEST(kindCaption(*row), "caption");
        QTEST(row->destSubfolder, "dest");
        QTEST(row->pictureExt, "ext");
        QTEST(row->importPattern, "importPattern");
        QTEST(row->destPattern, "destPattern");
        QTEST(row->destFolder, "destFolder");
        QTEST(row->extractedPattern, "extracted");
    }
    void otherKindsChangeNothing()
    {
        QVERIFY(!kindRow(-1));
        QVERIFY(!kindRow(5));
    }

    void kindText()
    {
        const auto table = [](int id) {
            return id == 116   ? QStringLiteral("case")
                   : id == 166 ? QStringLiteral("template")
                               : QString();
        };
        QCOMPARE(KindText(116, 0, table), QStringLiteral("case"));
        QCOMPARE(KindText(116, 1, table), QStringLiteral("template"));
        QCOMPARE(KindText(116, 2, table), QStringLiteral("template"));
        QCOMPARE(KindText(999, 0, table), QString());
    }

    void fileMenu_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("reportLines");
        QTest::addColumn<QString>("enabled"); // c r d s l: convert rename delete save clear
        QTest::newRow("empty list, empty report") << 0 << 0 << false << "*.CDL" << 0 << "-----";
        QTest::newRow("entries, none selected") << 3 << 0 << false << "*.CDL" << 0 << "c----";
        QTest::newRow("one selected") << 3 << 1 << false << "*.CDL" << 0 << "crd--";
        QTest::newRow("two selected") << 3 << 2 << false << "*.CDL" << 0 << "c-d--";
        QTest::newRow("counting stopped above two") << 9 << 3 << false << "*.CDL" << 0 << "c-d--";
        QTest::newRow("one selected, zipped checked") << 3 << 1 << true << "*.CTZ" << 0 << "c-d--";
        QTest::newRow("one selected, CTZ pattern") << 3 << 1 << false << "*.CTZ" << 0 << "c-d--";
        QTest::newRow("report has lines") << 0 << 0 << false << "*.QMX" << 4 << "---sl";
    }
    void fileMenu()
    {
        QFETCH(int, entries);
        QFETCH(int, selected);
        QFETCH(bool, zipped);
        QFETCH(QString, pattern);
        QFETCH(int, reportLines);
        const FileMenuState s = fileMenuState(entries, selected, zipped, pattern, reportLines);
        QString got;
        got += s.convert ? 'c' : '-';
        got += s.rename ? 'r' : '-';
        got += s.deleteProject ? 'd' : '-';
        got += s.saveReport ? 's' : '-';
        got += s.clearReport ? 'l' : '-';
        QTEST(got, "enabled");
    }

    void namedProjects()
    {
        const auto show = namedToggle(5280);
        QVERIFY(show && show->showing);
        QCOMPARE(show->frameWidth, 2940);
        QCOMPARE(show->progWidth, 2800);
        QCOMPARE(show->label2Width, 2175);
        QCOMPARE(show->convertLeft, 165);
        QCOMPARE(show->menuCaption, QStringLiteral("Hide named projects"));
        QCOMPARE(show->label2Id, 116);
        const auto hide = namedToggle(2940);
        QVERIFY(hide && !hide->showing);
        QCOMPARE(hide->frameWidth, 5280);
        QCOMPARE(hide->progWidth, 5130);
        QCOMPARE(hide->label2Width, 4425);
        QCOMPARE(hide->convertLeft, 2340);
        QCOMPARE(hide->menuCaption, QStringLiteral("Show named projects"));
        QCOMPARE(hide->label2Id, 136);
        QVERIFY(!namedToggle(4500));
        QCOMPARE(label2IdAfterMenu(0, 5280), 136);
        QCOMPARE(label2IdAfterMenu(1, 2940), 116);
        QCOMPARE(label2IdAfterMenu(2, 5280), 536);
        QCOMPARE(label2IdAfterMenu(0, 4500), 0);
    }

    void icon_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("choice");
        QTest::newRow("absent") << "" << 1;
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("12") << "12" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("-3") << "-3" << 1;
        QTest::newRow("text") << "blue" << 1;
        QTest::newRow("fraction") << "2.5" << 1;
    }
    void icon()
    {
        QFETCH(QString, stored);
        QTEST(iconChoice(stored), "choice");
    }

    void helpSetHelp_data()
    {
        QTest::addColumn<QString>("dfHlpF");
        QTest::addColumn<int>("bNum");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("f1");
        const QString h = QStringLiteral("C:\\Trayline\\TLHelp.chm");
        QTest::newRow("0") << h << 0 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/import.htm";
        QTest::newRow("1") << h << 1 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/project_integrity_checker.htm";
        QTest::newRow("2") << h << 2 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/integrity_check_options.htm";
        QTest::newRow("3 returns the file") << h << 3 << "C:\\Trayline\\TLHIPt.chm"
                                            << "";
        QTest::newRow("7 does nothing") << h << 7 << ""
                                        << "";
        QTest::newRow("no separator") << "TLHelp.chm" << 0 << ""
                                      << "TLHIPt.chm::/import.htm";
        QTest::newRow("slashes") << "/opt/tl/TLHelp.chm" << 1 << ""
                                 << "/opt/tl/TLHIPt.chm::/project_integrity_checker.htm";
    }
    void helpSetHelp()
    {
        QFETCH(QString, dfHlpF);
        QFETCH(int, bNum);
        ImporterHelp help([dfHlpF] { return dfHlpF; });
        QTEST(help.HelpSetHelp(bNum), "returned");
        QTEST(help.f1File(), "f1");
    }
    void helpSetHelpKeepsTheFileForOtherNumbers()
    {
        QString path = QStringLiteral("/a/TLHelp.chm");
        ImporterHelp help([&path] { return path; });
        help.HelpSetHelp(2);
        path = QStringLiteral("/b/TLHelp.chm"); // read anew at every call
        QCOMPARE(help.HelpSetHelp(3), QStringLiteral("/b/TLHIPt.chm"));
        help.HelpSetHelp(9);
        QCOMPARE(help.f1File(), QStringLiteral("/a/TLHIPt.chm::/integrity_check_options.htm"));
    }

    void fileListsShowRegularFilesOnly()
    {
        QTemporaryDir dir;
        const auto touch = [&dir](const char *name) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch("b.CDL");
        touch("A.cdl");
        touch("c.Cdl");
        touch("x.QMX");
        touch("a.tlp");
        touch("CDL");
        touch("d.CDL.bak");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.CDL")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.CDL")).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath("b.CDL"), dir.filePath("link.CDL")));
        QVERIFY(QFile::link(dir.filePath("folder.CDL"), dir.filePath("dirlink.CDL")));
        QVERIFY(QFile::link(dir.filePath("pipe.CDL"), dir.filePath("pipelink.cdl")));
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling.CDL")));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath("device.CDL")));

        QCOMPARE(listFiles(dir.path(), QStringLiteral("*.CDL")),
                 QStringList({"A.cdl", "b.CDL", "c.Cdl", "link.CDL"}));
        QCOMPARE(listFiles(dir.path(), QStringLiteral("*.QMX;*.tlp")),
                 QStringList({"a.tlp", "x.QMX"}));
        QCOMPARE(listFiles(dir.path() + "/missing", QStringLiteral("*.CDL")), QStringList());
        QCOMPARE(listFiles(QString(), QStringLiteral("*.CDL")), QStringList());
    }
    void patternsIgnoreCase()
    {
        QVERIFY(matchesPatterns(QStringLiteral("x.cdl"), QStringLiteral("*.CDL")));
        QVERIFY(matchesPatterns(QStringLiteral("X.TLPTMP"), QStringLiteral("*.QMX;*.tlptmp")));
        QVERIFY(!matchesPatterns(QStringLiteral("x.cdlx"), QStringLiteral("*.CDL")));
        QVERIFY(!matchesPatterns(QStringLiteral("x.tlptmp"), QStringLiteral("*.tlp")));
        QVERIFY(!matchesPatterns(QStringLiteral("x.CDL"), QString()));
    }

    void switches_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("sw");
        QTest::newRow("/p") << "/p" << int(Switch::Cases);
        QTest::newRow("/pa") << "/pa" << int(Switch::CasesAuto);
        QTest::newRow("/t") << "/t" << int(Switch::Templates);
        QTest::newRow("/ta") << "/ta" << int(Switch::TemplatesAuto);
        QTest::newRow("/pt") << "/pt" << int(Switch::Check);
        QTest::newRow("/pta") << "/pta" << int(Switch::CheckAuto);
        QTest::newRow("/P") << "/P" << int(Switch::None);
        QTest::newRow("/p x") << "/p x" << int(Switch::None);
        QTest::newRow("blank") << " /p" << int(Switch::None);
    }
    void switches()
    {
        QFETCH(QString, line);
        QTEST(int(parseSwitch(line)), "sw");
    }
};

QTEST_GUILESS_MAIN(tst_BringoverRules)
#include "tst_bringoverrules.moc"
