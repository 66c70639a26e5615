#include "SuiteSettings.h"

#include <QTemporaryDir>
#include <QTest>

class tst_SuiteSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userStoreIsTheSharedTraylineFile()
    {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        SuiteSettings a = SuiteSettings::userStore();
        QCOMPARE(a.iniFile(), home.path() + "/Trayline/Trayline.ini");
        // A second program sees the value at once: nothing is cached.
        SuiteSettings b = SuiteSettings::userStore();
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
        QCOMPARE(s.GetSuiteSetting("Relayer", "file", "none"), QString("none"));
        QVERIFY(s.DeleteSuiteSection("Relayer"));
        QVERIFY(!s.hasSetting("Relayer", "File"));
        QVERIFY(!s.hasSetting("Relayer", "Other"));
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL1"), QString("Times New Roman"));
        s.saveNumber("CColors", "ISL10", 2500);
        QCOMPARE(s.GetSuiteSetting("CColors", "ISL10"), QString("2500"));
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
        QCOMPARE(SuiteSettings(dir.filePath("t.ini")).GetSuiteSetting("CColors", "dfHlpF"), path);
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
        const auto v = parseTruth(text);
        QCOMPARE(v.has_value() ? int(*v) : -1, expected);
    }
};

QTEST_GUILESS_MAIN(tst_SuiteSettings)
#include "tst_suitesettings.moc"
