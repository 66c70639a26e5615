// The program as a process, in a temporary installation folder.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs a copy of the built executable as a child process, with its home, config and runtime
// folders pointed into temporary directories so that the settings file and the lock file are
// created there.
class tst_BringoverProgram : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Holds the copied executable; the tests look for the program's Import and Export folders
    // beside it.
    QTemporaryDir m_install;

    // The offscreen platform lets the window start without a display, and the XDG and HOME values
    // match what initTestCase sets for this process, so the child and the test's QLockFile use the
    // same run folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        env.insert("HOME", m_home.path());
        return env;
    }
    int run(const QStringList &args, int timeoutMs)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(m_install.filePath("Bringover"), args);
        // On timeout the child is killed and reaped before returning. The value -100 keeps a
        // timeout apart from a crash (-1) and from any real exit code.
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return -100;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_install.isValid());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        // A runtime folder must be owner-only, so it is given only the owner's read, write and
        // execute bits.
        QFile::setPermissions(m_home.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
        // BRINGOVER_PATH is a build-time define naming the built program. The program is copied so
        // that it treats m_install as its installation folder.
        QVERIFY(QFile::copy(QStringLiteral(BRINGOVER_PATH), m_install.filePath("Bringover")));
        QFile::setPermissions(m_install.filePath("Bringover"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void secondInstanceEndsSilently()
    {
        // The first instance holds the lock.
        QLockFile first(m_home.filePath("run/Bringover.lock"));
        // A zero timeout makes tryLock return at once, so the test fails instead of waiting if
        // something else already holds the lock.
        QVERIFY(first.tryLock(0));
        QCOMPARE(run({}, 10000), 0);
        QVERIFY(!QFileInfo::exists(m_install.filePath("Import"))); // it never loaded
        first.unlock();
    }

    void unknownSwitchClosesByItself()
    {
        // "/P" is not a switch the program acts on. The run must still end on its own with exit
        // code 0, after it has created its folders and saved both unset check marks as False.
        QCOMPARE(run({QStringLiteral("/P")}, 20000), 0);
        QVERIFY(QFileInfo(m_install.filePath("Import")).isDir());
        QVERIFY(QFileInfo(m_install.filePath("Export")).isDir());
        // The window's check marks were written as it closed.
        QFile ini(m_home.filePath("config/Trayline/Trayline.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("autoIP=False"));
        QVERIFY(text.contains("autoIPDZ=False"));
    }
};

QTEST_GUILESS_MAIN(tst_BringoverProgram)
#include "tst_bringoverprogram.moc"
