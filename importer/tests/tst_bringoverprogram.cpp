// The program as a process on a temporary installation folder: the shelled runs end by
// themselves with status 0 and leave the folders as the switch says.
#include "Cp1252.h"
#include "SuiteSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test slot runs a copy of the built program as a separate process in a fresh temporary tree,
// then checks the program's exit status and the folders it leaves behind.
class tst_BringoverProgram : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test slot, so each test starts with a new tree, a new
    // configuration and a newly copied program.
    void init();
    void convertAllCaseProjects();
    void convertAllTemplates();
    void switchesThatDoNothing_data();
    void switchesThatDoNothing();
    void cleanUpAfterShelledRun();
    void integrityCheck();
    void integrityCheckLeavesPictures_data();
    void integrityCheckLeavesPictures();
    void secondInstanceEndsSilently();

private:
    QString path(const QString &rel) const { return m_root + QLatin1Char('/') + rel; }
    // If the open fails, QVERIFY marks the test failed but only returns from put, so the calling
    // test keeps running.
    void put(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The section header, followed by crums18 to 20 naming three pictures as Windows paths; for
    // example "one.CDL" with ".tlp" names onet.tlp, oneb.tlp and onee.tlp, and each picture file
    // holds the bytes "picture".
    void project(const QString &name, const QString &section, const QString &ext) const
    {
        // completeBaseName drops only the last suffix, so "one.CDL" gives "one".
        const QString base = QFileInfo(name).completeBaseName();
        put("Import/" + name, Cp1252::encode("[" + section + "]\r\ncrums18=C:\\x\\" + base + "t" +
                                             ext + "\r\ncrums19=C:\\x\\" + base + "b" + ext +
                                             "\r\ncrums20=C:\\x\\" + base + "e" + ext + "\r\n"));
        for (const char *p : {"t", "b", "e"})
            put("Import/" + base + p + ext, "picture");
    }
    // Hidden entries are included and the sort by name is case sensitive, so upper case names such
    // as "Two.cdl" come before "one.CDL" in the expected lists.
    QStringList entries(const QString &rel) const
    {
        return QDir(path(rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }
    // The result is the exit code, or -100 when the process was killed after the timeout, or -200
    // when it crashed; neither negative value can be a real exit code.
    int run(const QStringList &args, int timeoutMs = 30000);
    QProcess *start(const QStringList &args);

    // Assigning a new QTemporaryDir in init destroys the previous one, which removes the previous
    // test's tree.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_config;
};

void tst_BringoverProgram::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The installation folder and the configuration folder are siblings inside one temporary
    // directory, so the program finds only the settings written below.
    m_root = m_dir->path() + "/inst";
    m_config = m_dir->path() + "/config";
    QDir().mkpath(m_root + "/Import");
    QDir().mkpath(m_config + "/Trayline");
    // The XDG runtime directory must be owned by the user with mode 0700, or Qt warns and may not
    // use it.
    QDir().mkpath(m_dir->path() + "/run");
    QFile::setPermissions(m_dir->path() + "/run",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // BRINGOVER_PATH is the built program; the copy runs from inside the installation folder.
    QVERIFY(QFile::copy(QStringLiteral(BRINGOVER_PATH), m_root + "/Bringover"));
    QFile::setPermissions(m_root + "/Bringover",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SuiteSettings settings(m_config + "/Trayline/Trayline.ini");
    settings.saveTruth("CColors", "IPTevtsnds", false);
    settings.saveTruth("CColors", "autoIP", true);
}

QProcess *tst_BringoverProgram::start(const QStringList &args)
{
    // The process is a child of the test object, so Qt frees it with that object.
    auto *p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program create windows without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // HOME, the config home and the runtime directory all point into the temporary tree, so the
    // program reads the Trayline.ini written in init and not the user's own.
    env.insert("HOME", m_dir->path());
    env.insert("XDG_CONFIG_HOME", m_config);
    env.insert("XDG_RUNTIME_DIR", m_dir->path() + "/run");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_root);
    p->start(m_root + "/Bringover", args);
    return p;
}

int tst_BringoverProgram::run(const QStringList &args, int timeoutMs)
{
    QProcess *p = start(args);
    // On a timeout the process is killed and waited for, so no run outlives its test.
    if (!p->waitForFinished(timeoutMs)) {
        p->kill();
        p->waitForFinished();
        return -100;
    }
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -200;
}

void tst_BringoverProgram::convertAllCaseProjects()
{
    project("one.CDL", "CDL_FILE", ".tlp");
    project("Two.cdl", "CDL_FILE", ".tlp");
    project("tpl.QMX", "TRAYLINE_TEMPLATE_FILE", ".tlptmp");
    // "/pa" converts both case projects whatever the case of their suffix, and it leaves the
    // template project and its pictures in Import.
    QCOMPARE(run({"/pa"}), 0);
    QCOMPARE(entries("CaseProjects"), QStringList({"Two.cdl", "Twob.tlp", "Twoe.tlp", "Twot.tlp",
                                                   "one.CDL", "oneb.tlp", "onee.tlp", "onet.tlp"}));
    QCOMPARE(entries("Import"),
             QStringList({"tpl.QMX", "tplb.tlptmp", "tple.tlptmp", "tplt.tlptmp"}));
    QVERIFY(entries("Templates").isEmpty());
    QVERIFY(!QFile::exists(path("Errorlog.dat")));
}

void tst_BringoverProgram::convertAllTemplates()
{
    project("tpl.QMX", "TRAYLINE_TEMPLATE_FILE", ".tlptmp");
    project("one.CDL", "CDL_FILE", ".tlp");
    // autoIP is set to false before "/ta" so the test can check that the run does not change it.
    SuiteSettings(m_config + "/Trayline/Trayline.ini").saveTruth("CColors", "autoIP", false);
    QCOMPARE(run({"/ta"}), 0);
    QCOMPARE(entries("Templates"),
             QStringList({"tpl.QMX", "tplb.tlptmp", "tple.tlptmp", "tplt.tlptmp"}));
    QCOMPARE(entries("Import"), QStringList({"one.CDL", "oneb.tlp", "onee.tlp", "onet.tlp"}));
    // The check mark of "Auto Convert & Save" is kept as it was, not the switch's AutoSave.
    QCOMPARE(
        SuiteSettings(m_config + "/Trayline/Trayline.ini").GetSuiteSetting("CColors", "autoIP"),
        QStringLiteral("False"));
}

void tst_BringoverProgram::switchesThatDoNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("upper case") << QStringList{"/P"};
    QTest::newRow("further text") << QStringList{"/pa", "x"};
    QTest::newRow("other word") << QStringList{"hello"};
}

void tst_BringoverProgram::switchesThatDoNothing()
{
    QFETCH(QStringList, args);
    project("one.CDL", "CDL_FILE", ".tlp");
    const QStringList before = entries("Import");
    QCOMPARE(run(args), 0);
    QCOMPARE(entries("Import"), before);
    QVERIFY(entries("CaseProjects").isEmpty());
}

// "/pt" checks both folders unattended and closes by itself when no pictures are left.
void tst_BringoverProgram::integrityCheck()
{
    project("one.CDL", "CDL_FILE", ".tlp");
    project("tpl.QMX", "TRAYLINE_TEMPLATE_FILE", ".tlptmp");
    QCOMPARE(run({"/pa"}), 0);
    QCOMPARE(run({"/ta"}), 0);
    // Both conversions must have filled their folders, each with one project and its three
    // pictures, before the check runs.
    const QStringList cases = entries("CaseProjects"), templates = entries("Templates");
    QCOMPARE(cases.size(), 4);
    QCOMPARE(templates.size(), 4);
    // The stale project files disappear from Import during "/pt", while the .txt file stays.
    put("Import/stale.CDL", "stale");
    put("Import/stale.tlptmp", "stale");
    put("Import/keep.txt", "kept");
    QCOMPARE(run({"/pt"}), 0);
    QCOMPARE(entries("CaseProjects"), cases);
    QCOMPARE(entries("Templates"), templates);
    QCOMPARE(entries("Import"), QStringList{"keep.txt"});
}

void tst_BringoverProgram::integrityCheckLeavesPictures_data()
{
    QTest::addColumn<QString>("dorp");
    QTest::newRow("0 restores") << "0";
    QTest::newRow("1 deletes") << "1";
}

// Pictures that no project names are left over in Import by "/pt"; the left-over window
// restores or deletes them as dorp says, without showing itself, and the run ends.
void tst_BringoverProgram::integrityCheckLeavesPictures()
{
    QFETCH(QString, dorp);
    project("one.CDL", "CDL_FILE", ".tlp");
    project("tpl.QMX", "TRAYLINE_TEMPLATE_FILE", ".tlptmp");
    QCOMPARE(run({"/pa"}), 0);
    QCOMPARE(run({"/ta"}), 0);
    QStringList cases = entries("CaseProjects"), templates = entries("Templates");
    // No project names these two pictures, so "/pt" treats them as left-overs.
    put("CaseProjects/orphan.tlp", "picture");
    put("Templates/stray.tlptmp", "picture");
    SuiteSettings(m_config + "/Trayline/Trayline.ini").SaveSuiteSetting("CColors", "dorp", dorp);
    QCOMPARE(run({"/pt"}), 0);
    // With dorp "0" the left-overs return to their folders, so they are added and the lists are
    // sorted again to match the sorted output of entries.
    if (dorp == "0") {
        cases << "orphan.tlp";
        templates << "stray.tlptmp";
        cases.sort();
        templates.sort();
    }
    QVERIFY(entries("Import").isEmpty());
    QCOMPARE(entries("CaseProjects"), cases);
    QCOMPARE(entries("Templates"), templates);
}

void tst_BringoverProgram::cleanUpAfterShelledRun()
{
    // With shllprA set to "1", the shelled run also removes the other files in Import after
    // converting; only the subfolder and its contents stay.
    SuiteSettings(m_config + "/Trayline/Trayline.ini").SaveSuiteSetting("CColors", "shllprA", "1");
    project("one.CDL", "CDL_FILE", ".tlp");
    put("Import/leftover.tlp", "x");
    put("Import/readme.txt", "x");
    QDir().mkpath(path("Import/sub"));
    put("Import/sub/keep.txt", "x");
    QCOMPARE(run({"/pa"}), 0);
    QCOMPARE(entries("Import"), QStringList({"sub"}));
    QCOMPARE(entries("Import/sub"), QStringList({"keep.txt"}));
    QVERIFY(QFile::exists(path("CaseProjects/one.CDL")));
}

void tst_BringoverProgram::secondInstanceEndsSilently()
{
    // The first instance, started without arguments, keeps running and holds the single instance.
    QProcess *first = start({});
    QVERIFY(first->waitForStarted());
    // The pause gives the first instance time to start before the second one runs.
    QTest::qWait(1500);
    QCOMPARE(first->state(), QProcess::Running);
    project("one.CDL", "CDL_FILE", ".tlp");
    // The second instance must end by itself with status 0 within 10 s, without converting
    // anything.
    QCOMPARE(run({"/pa"}, 10000), 0);
    QVERIFY(entries("CaseProjects").isEmpty()); // the second one did nothing
    first->kill();
    first->waitForFinished();
}

// A QCoreApplication is enough, because only the launched program needs a platform.
QTEST_GUILESS_MAIN(tst_BringoverProgram)
#include "tst_bringoverprogram.moc"
