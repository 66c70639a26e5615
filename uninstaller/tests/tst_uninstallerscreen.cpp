// The built UnInstaller on a real X display: a person answers its question with the
// keyboard (xdotool), and the setup uninstaller it starts removes the installation.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
// On a failed open, QVERIFY2 records the failure with the path and returns from this helper only,
// so the calling test carries on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Returns xdotool's trimmed standard output; if it has not finished within timeoutMs, it is killed
// and an empty string comes back, which the test reads as nothing found.
QString xdotool(const QStringList &args, int timeoutMs = 15000)
{
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Polls done every 50 ms until it holds or ms milliseconds pass, and returns whether it held; with
// the default that is at most about 300 checks.
bool waitUntil(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}
} // namespace

class tst_UnInstallerScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answerYesWithTheKeyboard()
    {
        // Both xdotool and the xcb platform need an X server, so the test stops here without one.
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display (xvfb-run)");
        QTemporaryDir root;
        const QString app = root.filePath("Tray line");
        // Laid out as installed: the stand-in setup uninstaller in the subfolder Windows.
        QDir().mkpath(app + "/Windows");
        QVERIFY(QFile::copy(UNINSTALLER_PATH, app + "/UnInstaller"));
        QVERIFY(QFile::copy(STUB_PATH, app + "/Windows/St6unst.exe"));
        write(app + "/Trkcrd", "installed by the setup");
        write(app + "/update.dat", "added by an update");
        // update.dat is named by its absolute path on a CRLF-ended line, and the log below leaves
        // it out, so its removal traces back to this list.
        write(app + "/iupdates.dat", app.toUtf8() + "/update.dat\r\n");
        QByteArray log = "CONFIG: Title: \"Trayline\"\r\n";
        // The empty suffix yields the application folder itself, as in FOLDER: "<root>/Tray line".
        for (const char *folder : {"", "/Windows"})
            log += "FOLDER: \"" + app.toUtf8() + folder + "\"\r\n";
        for (const char *file : {"/Trkcrd", "/UnInstaller", "/Windows/St6unst.exe"})
            log += "FILE: \"" + app.toUtf8() + file + "\"\r\n";
        write(app + "/St6unst.log", log);

        QProcess uninstaller;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Forcing xcb puts the child's window on the X display that xdotool searches.
        env.remove("WINDIR");
        env.insert("QT_QPA_PLATFORM", "xcb");
        uninstaller.setProcessEnvironment(env);
        uninstaller.start(app + "/UnInstaller", {});
        QVERIFY(uninstaller.waitForStarted());

        // With --sync, xdotool waits for a visible window whose title matches exactly; the anchors
        // reject longer titles containing these words.
        const QString box =
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^Confirm uninstall$"});
        QVERIFY2(!box.isEmpty(), "the confirmation did not appear");
        // The search prints one id per line and may find several, so only the first is used.
        const QString id = box.section('\n', 0, 0);
        QCOMPARE(xdotool({"getwindowname", id}), QString("Confirm uninstall"));
        // Nothing happens before the answer.
        QVERIFY(QFile::exists(app + "/update.dat"));
        xdotool({"windowfocus", id});
        // The pause lets focus settle before the keystroke, and --clearmodifiers makes it arrive
        // as a plain y.
        QThread::msleep(200);
        xdotool({"key", "--clearmodifiers", "y"});

        QVERIFY(uninstaller.waitForFinished(15000));
        QCOMPARE(uninstaller.exitCode(), 0);
        // The update's file went first; the stand-in then removes the whole installation.
        QVERIFY(!QFile::exists(app + "/update.dat"));
        QVERIFY(!QFile::exists(app + "/iupdates.dat"));
        // The folder can still be going away after the uninstaller exits, so it is polled, and on
        // timeout the message lists whatever remains.
        QVERIFY2(
            waitUntil([&] { return !QFileInfo::exists(app); }),
            qPrintable(QDir(app).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ")));
    }
};

// The test process itself needs no GUI; only the started program shows a window.
QTEST_GUILESS_MAIN(tst_UnInstallerScreen)
#include "tst_uninstallerscreen.moc"
