/*
 * Tests the registry through FileRegistry on temporary hive files and through FakeRegistry in
 * memory. The tests cover the round trip of each value type, case-insensitive lookup with the
 * first spelling kept, creation order, deletes and the rejection of an empty path. Others check
 * that damaged files are never rewritten and that a change whose write step fails leaves the file
 * as it was. Faults are injected through FileLayer::setFaultHook, which cleanup resets after each
 * test.
 */
#include "FakeRegistry.h"
#include "FileLayer.h"
#include "FileRegistry.h"
#include "RegistryTree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(RegistryValue)

class tst_Registry : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test, so a hook set by a test that fails halfway does not leak into the
    // next test.
    void cleanup() { FileLayer::setFaultHook({}); }

    void valuesSurviveTheFile_data()
    {
        QTest::addColumn<RegistryValue>("value");
        QTest::newRow("string") << RegistryValue::fromString(
            QStringLiteral("C:\\Trayline \"x\"\n"));
        QTest::newRow("empty string") << RegistryValue::fromString(QString());
        QTest::newRow("expand string")
            << RegistryValue::fromExpandString(QStringLiteral("%HOME%/x"));
        // The explicit length of 6 keeps the NUL byte, which would otherwise end the literal.
        QTest::newRow("binary") << RegistryValue::fromBinary(QByteArray("\x00\xff\x10 ab", 6));
        QTest::newRow("number 0") << RegistryValue::fromNumber(0);
        // Checks the upper edge of the range that valueFromJson accepts.
        QTest::newRow("number max") << RegistryValue::fromNumber(0xFFFFFFFFu);
        QTest::newRow("multi string") << RegistryValue::fromMultiString(
            {QStringLiteral("a"), QString(), QStringLiteral("ü")});
    }
    void valuesSurviveTheFile()
    {
        QFETCH(RegistryValue, value);
        QTemporaryDir dir;
        // The sub folder does not exist yet, so the change must create it.
        const QString hive = dir.filePath(QStringLiteral("sub/Registry.json"));
        FileRegistry writer(hive);
        QCOMPARE(writer.setValue(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\X"),
                                 QStringLiteral("V"), value),
                 RegistryStatus::Ok);
        // A second instance reads the file back, so the value has passed through JSON, and it is
        // looked up in another case.
        const FileRegistry reader(hive);
        const auto back =
            reader.value(QStringLiteral("hkey_local_machine\\software\\x"), QStringLiteral("v"));
        QVERIFY(back.has_value());
        QVERIFY(*back == value);
        // Shows that operator== can also answer false, so the check above means something.
        QVERIFY(!(*back == RegistryValue::fromNumber(12345)));
    }

    void keysAndValues()
    {
        QTemporaryDir dir;
        FileRegistry reg(dir.filePath(QStringLiteral("Registry.json")));
        const QString un = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Uninstall");
        QVERIFY(!reg.keyExists(un));
        // Zeta is created before Alpha, so the sub key list checks creation order and not
        // alphabetical order.
        QCOMPARE(reg.createKey(un + QStringLiteral("\\Zeta")), RegistryStatus::Ok);
        QCOMPARE(reg.setValue(un + QStringLiteral("\\Alpha\\Deep"), QString(),
                              RegistryValue::fromString(QStringLiteral("default"))),
                 RegistryStatus::Ok);
        QCOMPARE(reg.setValue(un + QStringLiteral("\\alpha"), QStringLiteral("DisplayName"),
                              RegistryValue::fromString(QStringLiteral("one"))),
                 RegistryStatus::Ok);
        QCOMPARE(reg.setValue(un + QStringLiteral("\\ALPHA"), QStringLiteral("displayname"),
                              RegistryValue::fromString(QStringLiteral("two"))),
                 RegistryStatus::Ok);
        QCOMPARE(reg.setValue(un + QStringLiteral("\\Alpha"), QStringLiteral("Count"),
                              RegistryValue::fromNumber(3)),
                 RegistryStatus::Ok);

        // Creation order and the first spelling are kept; lookups ignore case.
        QCOMPARE(reg.subKeys(un), QStringList({QStringLiteral("Zeta"), QStringLiteral("Alpha")}));
        // The value names keep the first spelling, even though the second set used "displayname".
        QCOMPARE(reg.valueNames(un + QStringLiteral("\\Alpha")),
                 QStringList({QStringLiteral("DisplayName"), QStringLiteral("Count")}));
        QCOMPARE(reg.value(un + QStringLiteral("\\Alpha"), QStringLiteral("DISPLAYNAME"))->text,
                 QStringLiteral("two"));
        // The doubled and trailing separators are dropped by splitPath, and the empty name reads
        // the default value.
        QCOMPARE(reg.value(un + QStringLiteral("\\\\Alpha\\Deep\\"), QString())->text,
                 QStringLiteral("default"));

        QCOMPARE(reg.deleteValue(un + QStringLiteral("\\Alpha"), QStringLiteral("Count")),
                 RegistryStatus::Ok);
        // A value that was already deleted reports NotFound rather than Ok.
        QCOMPARE(reg.deleteValue(un + QStringLiteral("\\Alpha"), QStringLiteral("Count")),
                 RegistryStatus::NotFound);
        QCOMPARE(reg.deleteValue(un + QStringLiteral("\\Nope"), QStringLiteral("Count")),
                 RegistryStatus::NotFound);

        // A key goes with everything below it; its neighbours stay.
        QCOMPARE(reg.deleteKey(un + QStringLiteral("\\alpha")), RegistryStatus::Ok);
        QVERIFY(!reg.keyExists(un + QStringLiteral("\\Alpha\\Deep")));
        QCOMPARE(reg.subKeys(un), QStringList({QStringLiteral("Zeta")}));
        QCOMPARE(reg.deleteKey(un + QStringLiteral("\\Alpha")), RegistryStatus::NotFound);

        // The top itself is no key.
        QCOMPARE(reg.createKey(QStringLiteral("\\")), RegistryStatus::Failed);
        // An empty path names the top, so this fails instead of creating a key.
        QCOMPARE(reg.setValue(QString(), QStringLiteral("x"), RegistryValue::fromNumber(1)),
                 RegistryStatus::Failed);
        QCOMPARE(reg.deleteKey(QString()), RegistryStatus::Failed);
    }

    void damagedHiveIsNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Four ways of not being a hive: text that is not JSON, JSON without the tag, a number
        // below 0, and a child name that holds a separator (the escape gives A\B).
        QTest::newRow("not json") << QByteArray("[HKEY_CLASSES_ROOT]\r\n@=\"x\"\r\n");
        QTest::newRow("other json") << QByteArray("{\"keys\": []}");
        QTest::newRow("bad value")
            << QByteArray("{\"hive\":\"Trayline registry hive\",\"version\":1,\"keys\":[{\"name\":"
                          "\"K\",\"values\":[{\"name\":\"n\",\"type\":\"number\",\"data\":-1}]}]}");
        QTest::newRow("bad key name")
            << QByteArray("{\"hive\":\"Trayline registry hive\",\"version\":1,\"keys\":[{\"name\":"
                          "\"A\\\\B\"}]}");
    }
    void damagedHiveIsNeverOverwritten()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Registry.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        FileRegistry reg(path);
        // A damaged file reads as empty, but lastError tells it apart from a hive that is truly
        // empty.
        QVERIFY(reg.subKeys(QString()).isEmpty());
        QVERIFY(!reg.lastError().isEmpty());
        QCOMPARE(
            reg.setValue(QStringLiteral("K"), QStringLiteral("n"), RegistryValue::fromNumber(1)),
            RegistryStatus::Failed);
        QCOMPARE(reg.deleteKey(QStringLiteral("K")), RegistryStatus::Failed);
        QVERIFY(!reg.read([](const RegistryTree &) { QFAIL("a damaged hive is not read"); }));
        // The file's bytes are exactly those written, so none of the failed calls touched it.
        QCOMPARE(FileLayer::readWholeFile(path).bytes, bytes);
    }

    // The whole hive at one read sees what the calls key by key see.
    void readWholeHive()
    {
        QTemporaryDir dir;
        FileRegistry reg(dir.filePath(QStringLiteral("Registry.json")));
        // A missing file reads as an empty hive, and read still succeeds.
        QVERIFY(reg.read([](const RegistryTree &t) { QVERIFY(t.subKeys(QString()).isEmpty()); }));
        QCOMPARE(reg.setValue(QStringLiteral("A\\B"), QStringLiteral("v"),
                              RegistryValue::fromString(QStringLiteral("x"))),
                 RegistryStatus::Ok);
        bool seen = false;
        QVERIFY(reg.read([&seen](const RegistryTree &t) {
            seen = t.value(QStringLiteral("a\\b"), QStringLiteral("V")) ==
                   RegistryValue::fromString(QStringLiteral("x"));
        }));
        QVERIFY(seen);
    }

    void failedWriteKeepsTheHive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Registry.json"));
        FileRegistry reg(path);
        QCOMPARE(
            reg.setValue(QStringLiteral("K"), QStringLiteral("a"), RegistryValue::fromNumber(1)),
            RegistryStatus::Ok);
        const QByteArray before = FileLayer::readWholeFile(path).bytes;
        // The hook answers false only for the step named commit, and the change must then fail.
        FileLayer::setFaultHook(
            [](const char *step, const QString &) { return qstrcmp(step, "commit") != 0; });
        QCOMPARE(
            reg.setValue(QStringLiteral("K"), QStringLiteral("b"), RegistryValue::fromNumber(2)),
            RegistryStatus::Failed);
        QVERIFY(!reg.lastError().isEmpty());
        FileLayer::setFaultHook({});
        // Both the bytes and a fresh read show the old hive without value b.
        QCOMPARE(FileLayer::readWholeFile(path).bytes, before);
        QVERIFY(!reg.value(QStringLiteral("K"), QStringLiteral("b")));

        // A folder where the hive should be: changes fail, nothing is lost.
        FileRegistry inFolder(dir.path());
        // The hive path is the folder itself, so load cannot read it and the change fails before
        // any write.
        QCOMPARE(inFolder.createKey(QStringLiteral("K")), RegistryStatus::Failed);
    }

    void fakeCanRefuseChanges()
    {
        FakeRegistry reg;
        QCOMPARE(reg.createKey(QStringLiteral("A\\B")), RegistryStatus::Ok);
        // From here on, every change fails and the tree keeps A\B; changes counts only the first
        // successful call.
        reg.failChanges = true;
        QCOMPARE(reg.deleteKey(QStringLiteral("A")), RegistryStatus::Failed);
        QVERIFY(reg.keyExists(QStringLiteral("a\\b")));
        QCOMPARE(reg.changes, 1);
    }
};

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
