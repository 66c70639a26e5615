// Starting programs for real: arguments reach the program exactly, nothing goes through
// a shell, and a program that is not there is reported.

#include "ProcessLauncher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
// A detached start returns before the child runs, so this checks every 20 ms for the file until
// the deadline (10 s by default) passes.
bool waitForFile(const QString &path, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
} // namespace

class tst_ProcessLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void argumentsArePassedAsTheyAre()
    {
        QTemporaryDir dir;
        const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
        QVERIFY(!touch.isEmpty());
        // Every shell-special character stays part of the one argument.
        const QString name = dir.filePath(QStringLiteral("a b;touch x \"q\" $(y) `z` & |*"));
        QtProcessLauncher launcher;
        const auto r = launcher.startDetached({touch, {name}, dir.path()});
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.processId > 0);
        QVERIFY(waitForFile(name));
        // Gives any stray command time to make further files before exactly one file is counted.
        QThread::msleep(100);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
    }

    void workingDirectoryIsUsed()
    {
        QTemporaryDir dir;
        const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
        QtProcessLauncher launcher;
        // "here" is a relative name, so it must be made in the given working directory.
        QVERIFY(launcher.startDetached({touch, {QStringLiteral("here")}, dir.path()}).ok);
        QVERIFY(waitForFile(dir.filePath(QStringLiteral("here"))));
    }

    void programThatCannotRunIsReported()
    {
        QTemporaryDir dir;
        QtProcessLauncher launcher;
        const auto missing =
            launcher.startDetached({dir.filePath(QStringLiteral("none.exe")), {}, {}});
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains(QStringLiteral("none.exe")));

        // Rejected because it is a folder.
        const auto folder = launcher.startDetached({dir.path(), {}, {}});
        QVERIFY(!folder.ok);

        QFile text(dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a program\n");
        text.close();
        // The text file exists but is not executable.
        QVERIFY(!launcher.startDetached({text.fileName(), {}, {}}).ok);
    }
};

QTEST_GUILESS_MAIN(tst_ProcessLauncher)
#include "tst_processlauncher.moc"
