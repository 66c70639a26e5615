// The prior-install cleaner's changes made to fail one at a time: every write, rename
// (the replacement of the update list) and delete of a setup log, and the registry's
// deletions. Whatever fails, the newest log and its entry stay, and the update list is
// either the old one or the complete new one, with no temporary file left beside it.
#include "CleanerFixture.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"

namespace {
struct Installation : CleanerFixture
{
    QString other = root.filePath("old");
    QByteArray list;
    QByteArray rebased;

    Installation()
    {
        writeLog(folder + "/St6unst.000", "Trayline", 300);
        writeLog(folder + "/St6unst.001", "Trayline", 200);
        writeLog(folder + "/ST6UNST.LOG", "Trayline", 10);
        writeLog(other + "/St6unst.log", "Trayline", 10);
        addProductEntry("ST6UNST #1", folder + "/St6unst.000");
        addProductEntry("ST6UNST #2", folder + "/ST6UNST.LOG");
        addProductEntry("ST6UNST #3", other + "/St6unst.log");
        for (int i = 0; i < 5000; ++i) {
            list += "/old/f" + QByteArray::number(i) + ".wav\r\n";
            rebased += folder.toUtf8() + "/ASounds/f" + QByteArray::number(i) + ".wav\r\n";
        }
        write(folder + "/iupdates.dat", list);
    }
};
} // namespace

class tst_FaultsOldsweep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FileLayer::setFaultHook({}); }

    void eachFileStepFails()
    {
        int failAt = 1;
        for (;; ++failAt) {
            Installation in;
            StepFailer failer({"open", "write", "commit", "remove"}, failAt);
            FileLayer::setFaultHook(std::ref(failer));
            Oldsweep run(in.environment("/s"));
            QCOMPARE(run.run(), 0);
            FileLayer::setFaultHook({});
            const QString at = QString("step %1 (%2)").arg(failAt).arg(failer.failedPath);

            QVERIFY2(QFile::exists(in.folder + "/ST6UNST.LOG"), qPrintable(at));
            QVERIFY2(in.hasEntry("ST6UNST #2"), qPrintable(at));
            const QByteArray now = in.read(in.folder + "/iupdates.dat");
            QVERIFY2(now == in.list || now == in.rebased, qPrintable(at));
            const QStringList hidden = QDir(in.folder)
                                           .entryList(QDir::Files | QDir::Hidden)
                                           .filter(QRegularExpression("^\\."));
            QVERIFY2(hidden.isEmpty(), qPrintable(at + ": " + hidden.join(", ")));
            // A failed deletion leaves that log; the others still go.
            const int logs = QDir(in.folder).entryList({"St6unst.*"}, QDir::Files).size();
            QVERIFY2(logs <= 2, qPrintable(at));
            if (failer.seen < failAt) {
                QCOMPARE(now, in.rebased); // nothing failed: the whole run
                QCOMPARE(logs, 1);
                QVERIFY(!QFile::exists(in.other + "/St6unst.log"));
                break;
            }
        }
        QVERIFY(failAt > 5);
    }

    // Registry deletions that fail leave the entries; the run goes on with the files.
    void registryDeletionsFail()
    {
        Installation in;
        in.registry.failChanges = true;
        Oldsweep run(in.environment("/s"));
        QCOMPARE(run.run(), 0);
        QCOMPARE(in.entries().size(), 3);
        QCOMPARE(QDir(in.folder).entryList({"St6unst.*"}, QDir::Files),
                 QStringList({"ST6UNST.LOG"}));
        QCOMPARE(in.read(in.folder + "/iupdates.dat"), in.rebased);
    }
};

QTEST_GUILESS_MAIN(tst_FaultsOldsweep)
#include "tst_faults_oldsweep.moc"
