// The built Oldsweep with its window on a real X display: the user asks it to close while
// it works and answers the close question with the keyboard.

#include "CleanerRules.h"
#include "FileRegistry.h"
#include "FolderSnapshot.h"
#include "XCloseRequest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QString xdotool(const QStringList &args, int timeoutMs = 15000)
{
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().section('\n', 0, 0);
}

// Waits for the close question, answers it with key, and waits until it is gone.
void answerCloseQuestion(const char *key)
{
    const QString box =
        xdotool({"search", "--sync", "--onlyvisible", "--name", "^Process working\\.\\.\\.$"});
    QVERIFY2(!box.isEmpty(), "the close question did not appear");
    xdotool({"windowfocus", box});
    QThread::msleep(200);
    xdotool({"key", "--clearmodifiers", key});
    QElapsedTimer clock;
    clock.start();
    while (
        !xdotool({"search", "--onlyvisible", "--name", "^Process working\\.\\.\\.$"}).isEmpty()) {
        QVERIFY2(clock.elapsed() < 10000, "the close question stayed");
        QThread::msleep(100);
    }
}
} // namespace

class tst_OldsweepScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closeQuestion()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display (xvfb-run)");
        QTemporaryDir root;
        const QString folder = root.filePath("Tray line");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(OLDSWEEP_PATH, folder + "/Oldsweep"));
        write(folder + "/Trayline.exe", "main program");
        write(folder + "/St6unst.000", "CONFIG: Title: \"Trayline\"\r\n");
        write(folder + "/St6unst.001", "CONFIG: Title: \"Trayline\"\r\n");
        write(folder + "/iupdates.dat", "/old/a.wav\r\n");
        FileRegistry hive = FileRegistry::userHive();
        for (const char *name : {"ST6UNST #1", "ST6UNST #2", "ST6UNST #3"}) {
            const QString key = CleanerRules::kUninstallKey + "\\" + name;
            hive.setValue(key, "DisplayName", RegistryValue::fromString("Trayline"));
            hive.setValue(key, "UninstallString",
                          RegistryValue::fromString("x -n \"" + folder + "/gone.log\""));
        }
        const FolderSnapshot before = FolderSnapshot::of(folder);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(folder + "/Oldsweep", {});
        QVERIFY(program.waitForStarted());
        const QString window =
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^Please Stand By$"});
        QVERIFY2(!window.isEmpty(), "the window did not appear");

        // No: the run goes on, the window stays.
        QVERIFY(sendCloseRequest(window.toULong()));
        answerCloseQuestion("n");
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Please Stand By$"}), window);

        // Yes: the run stops at its next step and the program ends.
        QVERIFY(sendCloseRequest(window.toULong()));
        answerCloseQuestion("y");
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Stopped before its deletions: everything as it was, nothing half-written.
        QCOMPARE(FolderSnapshot::differences(before, FolderSnapshot::of(folder)), QStringList());
        QCOMPARE(hive.subKeys(CleanerRules::kUninstallKey).size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_OldsweepScreen)
#include "tst_oldsweepscreen.moc"
