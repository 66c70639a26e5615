// The registry's file writes made to fail at each step: the hive stays byte for byte as
// it was, no temporary or lock file is left, and the caller gets Failed with a reason.
#include "FileLayer.h"
#include "FileRegistry.h"
#include "FolderSnapshot.h"
#include "Kestrel.h"
#include "Registration.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList kWriteSteps = {QStringLiteral("open"), QStringLiteral("write"),
                                 QStringLiteral("commit")};
}

class tst_FaultsRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FileLayer::setFaultHook({}); }

    void eachStepFails_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("existing");
        for (const bool existing : {true, false}) {
            const char *over = existing ? "over a hive" : "no hive yet";
            QTest::addRow("create, %s", over) << 1 << existing;
            QTest::addRow("write, %s", over) << 2 << existing;
            QTest::addRow("replace, %s", over) << 3 << existing;
        }
    }
    void eachStepFails()
    {
        QFETCH(int, failAt);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        FileRegistry reg(dir.filePath("Trayline/Registry.json"));
        if (existing) {
            QCOMPARE(
                reg.setValue("Software\\Trayline", "Path", RegistryValue::fromString("/opt/t")),
                RegistryStatus::Ok);
        } else {
            QVERIFY(QDir().mkpath(dir.filePath("Trayline")));
        }
        const FolderSnapshot before = FolderSnapshot::of(dir.path());

        // Every kind of change goes through the same write.
        const std::function<RegistryStatus()> changes[] = {
            [&] {
                return reg.setValue("Software\\Trayline", "Count", RegistryValue::fromNumber(3));
            },
            [&] { return reg.createKey("Software\\Other"); },
            [&] { return reg.deleteValue("Software\\Trayline", "Path"); },
            [&] { return reg.deleteKey("Software\\Trayline"); },
        };
        for (const auto &change : changes) {
            if (!existing && &change != &changes[0] && &change != &changes[1])
                continue; // nothing to delete in an empty hive
            StepFailer failer{kWriteSteps, failAt};
            FileLayer::setFaultHook(std::ref(failer));
            QCOMPARE(change(), RegistryStatus::Failed);
            FileLayer::setFaultHook({});
            QVERIFY(!reg.lastError().isEmpty());
            const QStringList changed =
                FolderSnapshot::differences(before, FolderSnapshot::of(dir.path()));
            QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        }
        // Without the fault the change is made whole.
        QCOMPARE(reg.setValue("Software\\Trayline", "Count", RegistryValue::fromNumber(3)),
                 RegistryStatus::Ok);
        QCOMPARE(reg.value("Software\\Trayline", "Count")->number, 3u);
        QCOMPARE(FolderSnapshot::of(dir.path()).entries.keys(),
                 QStringList({"Trayline", "Trayline/Registry.json"}));
    }

    // The hive's place is taken: a folder named like the hive, or a file where its folder
    // should be. Nothing changes.
    void hiveCannotBeMade_data()
    {
        QTest::addColumn<QString>("hive");
        QTest::newRow("folder in the hive's place") << "Taken/Registry.json";
        QTest::newRow("file in the folder's place") << "Plain/Registry.json";
    }
    void hiveCannotBeMade()
    {
        QFETCH(QString, hive);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Taken/Registry.json/inside")));
        QVERIFY(FileLayer::writeWholeFile(dir.filePath("Plain"), "a file").ok);
        const FolderSnapshot before = FolderSnapshot::of(dir.path());
        FileRegistry reg(dir.filePath(hive));
        QCOMPARE(reg.createKey("Software"), RegistryStatus::Failed);
        QVERIFY(!reg.lastError().isEmpty());
        const QStringList changed =
            FolderSnapshot::differences(before, FolderSnapshot::of(dir.path()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
    }

    // The control library's registration and its removal are each one write of the hive.
    void registrationIsOneWrite()
    {
        QTemporaryDir dir;
        FileRegistry reg(dir.filePath("Trayline/Registry.json"));
        StepFailer counter{{QStringLiteral("commit")}, 0};
        FileLayer::setFaultHook(std::ref(counter));
        QCOMPARE(Registration::registerServer(reg, "/opt/t/libKestrel.so"), Kestrel::Result::Ok);
        QCOMPARE(counter.seen, 1);
        QCOMPARE(Registration::unregisterServer(reg), Kestrel::Result::Ok);
        QCOMPARE(counter.seen, 2);
        QCOMPARE(Registration::unregisterServer(reg), Kestrel::Result::Ok); // nothing to write
        QCOMPARE(counter.seen, 2);
    }

    // A registration or removal whose write fails at any step leaves the hive as it was:
    // an earlier registration stays whole, and so do other programs' keys.
    void failedRegistrationKeepsTheEarlierOne_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("unregister");
        for (const bool unregister : {false, true}) {
            const char *what = unregister ? "unregister" : "register again";
            QTest::addRow("%s, create fails", what) << 1 << unregister;
            QTest::addRow("%s, write fails", what) << 2 << unregister;
            QTest::addRow("%s, replace fails", what) << 3 << unregister;
        }
    }
    void failedRegistrationKeepsTheEarlierOne()
    {
        QFETCH(int, failAt);
        QFETCH(bool, unregister);
        QTemporaryDir dir;
        FileRegistry reg(dir.filePath("Trayline/Registry.json"));
        QCOMPARE(reg.setValue("HKEY_CLASSES_ROOT\\CLSID\\{other}", {},
                              RegistryValue::fromString("someone else")),
                 RegistryStatus::Ok);
        QCOMPARE(Registration::registerServer(reg, "/opt/old/libKestrel.so"), Kestrel::Result::Ok);
        const FolderSnapshot before = FolderSnapshot::of(dir.path());

        StepFailer failer{kWriteSteps, failAt};
        FileLayer::setFaultHook(std::ref(failer));
        const qint32 result = unregister
                                  ? Registration::unregisterServer(reg)
                                  : Registration::registerServer(reg, "/opt/new/libKestrel.so");
        FileLayer::setFaultHook({});
        QCOMPARE(result, Kestrel::Result::ClassRegistrationFailed);
        const QStringList changed =
            FolderSnapshot::differences(before, FolderSnapshot::of(dir.path()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
    }
};

QTEST_GUILESS_MAIN(tst_FaultsRegistry)
#include "tst_faults_registry.moc"
