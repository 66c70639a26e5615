// The Trkcrd program as scripts call it.

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run
{
    int exitCode = -1;
    QByteArray err;
};

Run trkcrd(const QStringList &args, bool withDisplay = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!withDisplay) {
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TRKCRD_PATH), args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}
} // namespace

class tst_TrkcrdProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportRoundTrips_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &name : QDir(TEST_DATA).entryList({"*.crdx"}))
            if (!name.startsWith("bad"))
                QTest::newRow(qPrintable(name)) << name;
    }
    void exportRoundTrips()
    {
        QFETCH(QString, file);
        QTemporaryDir out;
        const QString input = QStringLiteral(TEST_DATA "/") + file;
        const Run r = trkcrd({"--export", input, out.filePath("out.crdx")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        QCOMPARE(readAll(out.filePath("out.crdx")), readAll(input));
    }

    void exportReportsTheFailingRecord()
    {
        QTemporaryDir out;
        const QString input = QStringLiteral(TEST_DATA "/bad-fontsize.crdx");
        const Run r = trkcrd({"--export", input, out.filePath("out.crdx")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith((input + ": stopped reading at record 6: ").toUtf8()), r.err.constData());
        QVERIFY(!QFile::exists(out.filePath("out.crdx")));

        const Run missing = trkcrd({"--export", out.filePath("none.crdx"), out.filePath("out.crdx")});
        QCOMPARE(missing.exitCode, 2);
        QVERIFY(missing.err.contains("stopped reading at record 1: "));
        QVERIFY(!QFile::exists(out.filePath("out.crdx")));
    }

    void exportIsNotStoppedByARunningEditorOrAMissingMainProgram()
    {
        // The editor's lock is held while the export runs.
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).mkpath(".");
        QLockFile lock(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Trkcrd.lock");
        QVERIFY(lock.tryLock(0));
        QTemporaryDir out;
        const Run r = trkcrd({"--export", QStringLiteral(TEST_DATA "/tracks.crdx"), out.filePath("o.crdx")});
        QCOMPARE(r.exitCode, 0);
    }

    void secondEditorEndsBySelf()
    {
        // The first editor's lock is held: a second start ends by itself, showing nothing.
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).mkpath(".");
        QLockFile lock(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Trkcrd.lock");
        QVERIFY(lock.tryLock(0));
        QTemporaryDir folder;
        QVERIFY(QFile::copy(TRKCRD_PATH, folder.filePath("Trkcrd")));
        QVERIFY(QDir(folder.path()).mkdir("Trayline.exe"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(folder.filePath("Trkcrd"), {});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_TrkcrdProgram)
#include "tst_trkcrdprogram.moc"
