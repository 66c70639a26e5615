/*
 * Checks the rules behind the importer window that need no widgets. These are which File menu
 * entries are enabled for a given list, selection, zipped choice and report, and the widths,
 * offsets, caption and label-text id that the named-projects toggle switches between. They also
 * cover how ImporterHelp derives the importer's help file and F1 topic from the suite's help file
 * path. fileMenu and helpSetHelp are data driven: each row is passed to the rule through QFETCH
 * and compared with QTEST against its expected column.
 */
#include "BringoverRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Bringover;

class tst_BringoverRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        // Rename needs exactly one selected entry, while convert and delete stay on for any
        // selection.
        QTest::newRow("two selected") << 3 << 2 << false << "*.CDL" << 0 << "c-d--";
        // A selection count of 3 gives the same result as 2, so only 0, 1 and more than one
        // matter.
        QTest::newRow("counting stopped above two") << 9 << 3 << false << "*.CDL" << 0 << "c-d--";
        // Either the zipped check or a *.CTZ pattern turns rename off, even with one entry
        // selected.
        QTest::newRow("one selected, zipped checked") << 3 << 1 << true << "*.CTZ" << 0 << "c-d--";
        QTest::newRow("one selected, CTZ pattern") << 3 << 1 << false << "*.CTZ" << 0 << "c-d--";
        // Save and clear depend only on the report having lines, and convert needs at least one
        // entry.
        QTest::newRow("report has lines") << 0 << 0 << false << "*.QMX" << 4 << "---sl";
    }
    void fileMenu()
    {
        QFETCH(int, entries);
        QFETCH(int, selected);
        QFETCH(bool, zipped);
        QFETCH(QString, pattern);
        QFETCH(int, reportLines);
        // The five flags are turned into a five-letter string so each row's expectation reads at a
        // glance.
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
        // namedToggle takes the current frame width in twips. 5280 (hidden, full width) yields the
        // layout for showing named projects, 2940 yields the layout for hiding them, and any other
        // width yields no value.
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
        // label2IdAfterMenu pairs a menu index with the frame width. An unrecognised width such as
        // 4500 gives 0 instead of a string id.
        QCOMPARE(label2IdAfterMenu(0, 5280), 136);
        QCOMPARE(label2IdAfterMenu(1, 2940), 116);
        QCOMPARE(label2IdAfterMenu(2, 5280), 536);
        QCOMPARE(label2IdAfterMenu(0, 4500), 0);
    }

    void helpSetHelp_data()
    {
        QTest::addColumn<QString>("dfHlpF");
        QTest::addColumn<int>("bNum");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("f1");
        // The folder of this path is kept and only the file name is replaced, as every expected
        // value below shows.
        const QString h = QStringLiteral("C:\\Trayline\\TLHelp.chm");
        QTest::newRow("0") << h << 0 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/import.htm";
        QTest::newRow("1") << h << 1 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/project_integrity_checker.htm";
        QTest::newRow("2") << h << 2 << ""
                           << "C:\\Trayline\\TLHIPt.chm::/integrity_check_options.htm";
        // Number 3 returns the importer's help file and sets no F1 topic. Numbers 0 to 2 set a
        // topic and return an empty string, and 7 does neither.
        QTest::newRow("3 returns the file") << h << 3 << "C:\\Trayline\\TLHIPt.chm"
                                            << "";
        QTest::newRow("7 does nothing") << h << 7 << ""
                                        << "";
        // A bare file name is replaced as a whole, and forward slashes separate the folder just as
        // backslashes do.
        QTest::newRow("no separator") << "TLHelp.chm" << 0 << ""
                                      << "TLHIPt.chm::/import.htm";
        QTest::newRow("slashes") << "/opt/tl/TLHelp.chm" << 1 << ""
                                 << "/opt/tl/TLHIPt.chm::/project_integrity_checker.htm";
    }
    void helpSetHelp()
    {
        QFETCH(QString, dfHlpF);
        QFETCH(int, bNum);
        // The lambda is the source of the suite help path, and ImporterHelp calls it each time it
        // needs the path.
        ImporterHelp help([dfHlpF] { return dfHlpF; });
        QTEST(help.HelpSetHelp(bNum), "returned");
        QTEST(help.f1File(), "f1");
    }
    void helpSetHelpKeepsTheFileForOtherNumbers()
    {
        QString path = QStringLiteral("/a/TLHelp.chm");
        ImporterHelp help([&path] { return path; });
        // This fixes the F1 topic from the "/a" path, before the path changes.
        help.HelpSetHelp(2);
        path = QStringLiteral("/b/TLHelp.chm"); // read anew at every call
        QCOMPARE(help.HelpSetHelp(3), QStringLiteral("/b/TLHIPt.chm"));
        // A number outside 0 to 3 leaves the earlier F1 topic in place, so it still names the "/a"
        // folder.
        help.HelpSetHelp(9);
        QCOMPARE(help.f1File(), QStringLiteral("/a/TLHIPt.chm::/integrity_check_options.htm"));
    }
};

QTEST_GUILESS_MAIN(tst_BringoverRules)
#include "tst_bringoverrules.moc"
