// The update launcher's file changes made to fail at each step: putting the downloaded
// updater in service ("uud") and deleting a registered file (a number).
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "Relayer.h"

#include <QTemporaryDir>
#include <QTest>

using JobResult = Relayer::JobResult;

namespace {
QByteArray updaterBytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 13 + i / 257);
    return b;
}

struct Fixture
{
    QTemporaryDir dir;
    QString folder = dir.filePath("Trayline");
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    const QByteArray fresh = updaterBytes(150000);

    Fixture()
    {
        QDir().mkpath(folder + "/UpdtTemp");
        settings.SaveSuiteSetting("CColors", "dfPath", folder);
    }
    QString download() const { return folder + "/UpdtTemp/TLupdt.exe"; }
    QString inService() const { return folder + "/TLupdt.exe"; }
    FolderSnapshot snapshot() const { return FolderSnapshot::of(folder); }
};
} // namespace

class tst_FaultsUpdater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Relayer::setFaultHook({});
        FileLayer::setFaultHook({});
    }

    // The copy, its check and the replacing rename fail in turn: both copies stay as they
    // were and no temporary file is left. When deleting the download fails, the new
    // updater is in service, whole, and the download is kept.
    void eachStepFails_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("oldUpdater");
        for (const bool old : {true, false}) {
            const char *over = old ? "over the old updater" : "no updater yet";
            for (const char *step : {"copy", "check", "replace", "remove"})
                QTest::addRow("%s, %s", step, over) << QString(step) << old;
        }
    }
    void eachStepFails()
    {
        QFETCH(QString, step);
        QFETCH(bool, oldUpdater);
        Fixture f;
        QVERIFY(FileLayer::writeWholeFile(f.download(), f.fresh).ok);
        if (oldUpdater)
            QVERIFY(FileLayer::writeWholeFile(f.inService(), "old updater").ok);
        const FolderSnapshot before = f.snapshot();

        auto fails = [step](const char *s, const QString &) { return step != QLatin1String(s); };
        Relayer::setFaultHook(fails);
        FileLayer::setFaultHook(fails);
        const JobResult result = Relayer::installUpdater(InstallFolder(f.folder));
        cleanup();

        const QStringList changed = FolderSnapshot::differences(before, f.snapshot());
        if (step == QLatin1String("remove")) {
            QCOMPARE(result, JobResult::UpdaterInstalledDownloadKept);
            QCOMPARE(changed,
                     QStringList{(oldUpdater ? "changed: " : "new: ") + QString("TLupdt.exe")});
            QCOMPARE(FileLayer::readWholeFile(f.inService()).bytes, f.fresh);
        } else {
            QCOMPARE(result, JobResult::UpdaterNotInstalled);
            QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        }

        // Without the fault the same job completes: the new updater in service, the
        // download gone, nothing else.
        const JobResult again = Relayer::installUpdater(InstallFolder(f.folder));
        QCOMPARE(again, JobResult::UpdaterInstalled);
        QCOMPARE(FileLayer::readWholeFile(f.inService()).bytes, f.fresh);
        QCOMPARE(f.snapshot().entries.keys(), QStringList({"TLupdt.exe", "UpdtTemp"}));
    }

    // A folder where either copy should be: nothing changes.
    void folderInTheWay_data()
    {
        QTest::addColumn<bool>("inService");
        QTest::newRow("folder named TLupdt.exe") << true;
        QTest::newRow("download is a folder") << false;
    }
    void folderInTheWay()
    {
        QFETCH(bool, inService);
        Fixture f;
        if (inService) {
            QVERIFY(FileLayer::writeWholeFile(f.download(), f.fresh).ok);
            QVERIFY(QDir().mkpath(f.inService() + "/inside"));
        } else {
            QVERIFY(QDir().mkpath(f.download()));
            QVERIFY(FileLayer::writeWholeFile(f.inService(), "old updater").ok);
        }
        const FolderSnapshot before = f.snapshot();
        QCOMPARE(Relayer::installUpdater(InstallFolder(f.folder)), JobResult::UpdaterNotInstalled);
        const QStringList changed = FolderSnapshot::differences(before, f.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
    }

    // Deleting the file registered under a number fails: the file stays whole.
    void registeredFileThatCannotBeDeleted()
    {
        Fixture f;
        const QString target = f.folder + "/old.dll";
        QVERIFY(FileLayer::writeWholeFile(target, f.fresh).ok);
        f.settings.SaveSuiteSetting("Relayer", "7", target);
        FileLayer::setFaultHook(
            [](const char *s, const QString &) { return qstrcmp(s, "remove") != 0; });
        Relayer relayer(InstallFolder(f.folder), f.settings, "/7");
        QCOMPARE(relayer.runJob(), JobResult::FileNotDeleted);
        QCOMPARE(FileLayer::readWholeFile(target).bytes, f.fresh);
    }
};

QTEST_GUILESS_MAIN(tst_FaultsUpdater)
#include "tst_faults_updater.moc"
