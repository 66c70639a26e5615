// The update launcher's rules, without a window.

#include "Relayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Look = Relayer::Look;
using JobResult = Relayer::JobResult;

namespace {
// QVERIFY2 returns only from this helper, so a failed open leaves the calling test to fail on its
// later comparisons.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// A missing file reads as "<missing>", which never equals the small contents the tests write, so a
// lost copy shows in the comparison message.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each byte is seed + 7i + i/251 reduced to eight bits; bytes 256 apart always differ because
// their i/251 terms differ by one or two, so a chunk copied to the wrong place shows. For seed 3
// and i = 251: 3 + 1757 + 1 = 1761, stored as 1761 mod 256 = 225.
QByteArray updaterBytes(int size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

// An installation folder registered as the suite's, with its own settings store.
struct Fixture
{
    // dir is declared first because folder and settings are initialised from its path, and members
    // are built in declaration order.
    QTemporaryDir dir;
    QString folder = dir.filePath("Trayline");
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    // Counts calls of the event callback passed to each Relayer.
    int eventRuns = 0;

    Fixture()
    {
        QDir().mkpath(folder + "/UpdtTemp");
        settings.SaveSuiteSetting("CColors", "dfPath", folder);
    }
    // Each call makes a new Relayer holding a reference to settings, so it must not outlive the
    // Fixture.
    Relayer relayer(const QString &commandLine)
    {
        return Relayer(InstallFolder(folder), settings, commandLine, [this] { ++eventRuns; });
    }
    // The same paths installUpdater builds: the download under UpdtTemp and the updater in
    // service.
    QString download() const { return folder + "/UpdtTemp/TLupdt.exe"; }
    QString inService() const { return folder + "/TLupdt.exe"; }
    // Hidden entries are listed too and names are sorted, so any temporary file left beside
    // TLupdt.exe makes the list differ.
    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }
};
} // namespace

class tst_Relayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fault hook is static, so it is cleared after each test run to keep an injected failure
    // out of the next one.
    void cleanup() { Relayer::setFaultHook({}); }

    void numberTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("7") << "7" << true;
        QTest::newRow("blanks around") << " 7 " << true;
        QTest::newRow("decimal") << "7.0" << true;
        QTest::newRow("point first") << ".5" << true;
        QTest::newRow("signed") << "-12" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("5x") << "5x" << false;
        QTest::newRow("x") << "x" << false;
        QTest::newRow("uud") << "uud" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("point alone") << "." << false;
        // Trimming keeps the inner blank, where the scan stops short of the end.
        QTest::newRow("two numbers") << "7 8" << false;
        // A mantissa is found, but an exponent mark needs at least one digit after it.
        QTest::newRow("exponent without digits") << "1e" << false;
        // IsNumeric takes the argument, so a whole command line with its switch character is no
        // number.
        QTest::newRow("path") << "/7" << false;
    }
    void numberTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(Relayer::IsNumeric(text), number);
    }

    void start_data()
    {
        // dfPath: {folder} the installation folder, {root} the folder above it, which also
        // holds "Link" (a link to the installation folder), "Other" (another folder) and
        // "LinkToOther"; null: dfPath absent.
        QTest::addColumn<QString>("dfPath");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("jobDelay");
        QTest::newRow("uud") << "{folder}"
                             << "/uud" << int(Look::Update) << 3000;
        QTest::newRow("number") << "{folder}"
                                << "/7" << int(Look::Maximised) << 1000;
        QTest::newRow("any word waits like a number") << "{folder}"
                                                      << "/x" << int(Look::Maximised) << 1000;
        // The comparison with "uud" is case-sensitive.
        QTest::newRow("UUD is another word") << "{folder}"
                                             << "/UUD" << int(Look::Maximised) << 1000;
        // argumentOf drops the first character whatever it is, so "-uud" still gives "uud".
        QTest::newRow("switch character not looked at") << "{folder}"
                                                        << "-uud" << int(Look::Update) << 3000;
        // An empty command line means no job, even in the registered folder.
        QTest::newRow("empty command") << "{folder}"
                                       << "" << int(Look::Plain) << 0;
        // "/" leaves an empty argument, but the command line itself is not empty, so it waits like
        // any other word.
        QTest::newRow("switch alone") << "{folder}"
                                      << "/" << int(Look::Maximised) << 1000;
        // The same folder however dfPath spells it.
        QTest::newRow("dfPath with a trailing slash") << "{folder}/"
                                                      << "/uud" << int(Look::Update) << 3000;
        QTest::newRow("dfPath through a link") << "{root}/Link"
                                               << "/uud" << int(Look::Update) << 3000;
        QTest::newRow("dfPath with ..") << "{folder}/UpdtTemp/.."
                                        << "/7" << int(Look::Maximised) << 1000;
        QTest::newRow("dfPath with . and doubled slashes") << "{root}//./Trayline"
                                                           << "/7" << int(Look::Maximised) << 1000;
        // Another folder or none.
        QTest::newRow("dfPath absent") << QString() << "/uud" << int(Look::Plain) << 0;
        QTest::newRow("dfPath empty") << ""
                                      << "/uud" << int(Look::Plain) << 0;
        QTest::newRow("other folder") << "{root}/Other"
                                      << "/7" << int(Look::Plain) << 0;
        QTest::newRow("link to another folder") << "{root}/LinkToOther"
                                                << "/7" << int(Look::Plain) << 0;
        // A folder that does not exist never matches the installation folder.
        QTest::newRow("missing folder") << "/opt/elsewhere"
                                        << "/7" << int(Look::Plain) << 0;
        QTest::newRow(".. leading out") << "{folder}/.."
                                        << "/uud" << int(Look::Plain) << 0;
        // Linux names are case-sensitive: in other letter case it names no such folder.
        QTest::newRow("other letter case") << "{FOLDER}"
                                           << "/uud" << int(Look::Plain) << 0;
        // A relative path would depend on the working folder (here: the folder above).
        QTest::newRow("relative path") << "Trayline"
                                       << "/uud" << int(Look::Plain) << 0;
        // A file inside the folder, written by start(), is not the folder itself.
        QTest::newRow("a file") << "{folder}/TLupdt.exe"
                                << "/uud" << int(Look::Plain) << 0;
    }
    void start()
    {
        QFETCH(QString, dfPath);
        QFETCH(QString, commandLine);
        QFETCH(int, look);
        QFETCH(int, jobDelay);
        Fixture f;
        const QString root = f.dir.path();
        QVERIFY(QDir().mkpath(root + "/Other"));
        QVERIFY(QFile::link(f.folder, root + "/Link"));
        QVERIFY(QFile::link(root + "/Other", root + "/LinkToOther"));
        write(f.inService(), "old");
        // A null row removes the dfPath the Fixture saved.
        if (dfPath.isNull())
            f.settings.DeleteSuiteSetting("CColors", "dfPath");
        else
            f.settings.SaveSuiteSetting("CColors", "dfPath",
                                        QString(dfPath)
                                            .replace("{folder}", f.folder)
                                            .replace("{FOLDER}", f.folder.toUpper())
                                            .replace("{root}", root));
        // The working folder is the root while Form_Load runs, so the row "Trayline" would name
        // the installation folder if relative paths were accepted; it is restored before the
        // comparisons, so a failed one does not leave it changed.
        const QString before = QDir::currentPath();
        QDir::setCurrent(root);
        const Relayer::Start s = f.relayer(commandLine).Form_Load();
        QDir::setCurrent(before);
        QCOMPARE(int(s.look), look);
        QCOMPARE(s.jobDelay, jobDelay);
    }

    // The blanks around the saved path are trimmed before the file is looked for; the CColors
    // section survives, and the callback has run at least once during the deletion.
    void registeredFileDeleted()
    {
        Fixture f;
        write(f.folder + "/old.dll", "x");
        f.settings.SaveSuiteSetting("Relayer", "7", "  " + f.folder + "/old.dll  ");
        f.settings.SaveSuiteSetting("Relayer", "8", f.folder + "/other.dll");
        QCOMPARE(f.relayer("/7").runJob(), JobResult::FileDeleted);
        QVERIFY(!QFile::exists(f.folder + "/old.dll"));
        QVERIFY(!f.settings.hasSetting("Relayer", "7"));
        QVERIFY(!f.settings.hasSetting("Relayer", "8")); // the whole section goes
        QVERIFY(f.settings.hasSetting("CColors", "dfPath"));
        QVERIFY(f.eventRuns > 0);
    }

    void registeredFileNotThere_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("value"); // null: key absent
        QTest::newRow("key absent") << "/7" << QString();
        QTest::newRow("empty value") << "/7"
                                     << "";
        QTest::newRow("blanks only") << "/7"
                                     << "   ";
        QTest::newRow("file missing") << "/7"
                                      << "/nonexistent/old.dll";
        QTest::newRow("5x is no number") << "/5x"
                                         << "@file";
        QTest::newRow("x") << "/x"
                           << "@file";
        // Not a full path: it would depend on the working folder (here the folder that
        // holds the file), so it counts as missing.
        QTest::newRow("relative path") << "/7"
                                       << "old.dll";
        QTest::newRow("relative path with ./") << "/7"
                                               << "./old.dll";
    }
    // Key 9 names the real file, so anything clearing the section would show; the working folder
    // is the installation folder, so "old.dll" and "./old.dll" would find the file if relative
    // paths were taken.
    void registeredFileNotThere()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, value);
        Fixture f;
        const QString file = f.folder + "/old.dll";
        write(file, "x");
        const QString key = Relayer::argumentOf(commandLine);
        if (!value.isNull())
            f.settings.SaveSuiteSetting("Relayer", key, value == "@file" ? file : value);
        f.settings.SaveSuiteSetting("Relayer", "9", file);
        const QString before = QDir::currentPath();
        QDir::setCurrent(f.folder);
        const JobResult result = f.relayer(commandLine).runJob();
        QDir::setCurrent(before);
        QCOMPARE(result, JobResult::Nothing);
        QVERIFY(QFile::exists(file));
        QVERIFY(f.settings.hasSetting("Relayer", "9")); // the section stays
    }

    // The first run finds only key 7 and changes nothing; once key 7.0 names the file, the same
    // command deletes it.
    void numberFormsNameTheirOwnKey()
    {
        Fixture f;
        write(f.folder + "/a.dll", "x");
        f.settings.SaveSuiteSetting("Relayer", "7", f.folder + "/a.dll");
        // "7.0" is a number, but its key is "7.0", not "7".
        QCOMPARE(f.relayer("/7.0").runJob(), JobResult::Nothing);
        f.settings.SaveSuiteSetting("Relayer", "7.0", f.folder + "/a.dll");
        QCOMPARE(f.relayer("/7.0").runJob(), JobResult::FileDeleted);
        QVERIFY(!QFile::exists(f.folder + "/a.dll"));
    }

    // Removing a folder fails, so the job reports FileNotDeleted and the folder keeps its
    // contents, while key 3 is cleared all the same.
    void registeredFolderIsNotDeleted()
    {
        Fixture f;
        QDir().mkpath(f.folder + "/Keep/inner");
        f.settings.SaveSuiteSetting("Relayer", "3", f.folder + "/Keep");
        QCOMPARE(f.relayer("/3").runJob(), JobResult::FileNotDeleted);
        QVERIFY(QFileInfo(f.folder + "/Keep/inner").isDir());
        QVERIFY(!f.settings.hasSetting("Relayer", "3"));
    }

    // Without UpdtTemp/TLupdt.exe the job stops at its first check and leaves the old updater
    // alone.
    void updaterWithoutDownloadChangesNothing()
    {
        Fixture f;
        write(f.inService(), "old");
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::Nothing);
        QCOMPARE(read(f.inService()), QByteArray("old"));
    }

    void updaterPutInService_data()
    {
        QTest::addColumn<bool>("oldCopy");
        QTest::newRow("first updater") << false;
        QTest::newRow("replaces the old one") << true;
    }
    // The size is 307217 bytes: four full 64 KiB reads and a short one of 45073, so the copy and
    // the byte check cross chunk edges. The owner and group execute bits must reach the updater in
    // service, since the copy takes the download's permissions.
    void updaterPutInService()
    {
        QFETCH(bool, oldCopy);
        Fixture f;
        const QByteArray fresh = updaterBytes(300 * 1024 + 17, 3);
        write(f.download(), fresh);
        QFile::setPermissions(f.download(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup);
        if (oldCopy)
            write(f.inService(), "old updater");
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::UpdaterInstalled);
        QCOMPARE(read(f.inService()), fresh);
        QVERIFY(!QFile::exists(f.download()));
        QVERIFY(QFileInfo(f.inService()).permissions() & QFile::ExeOwner);
        QVERIFY(QFileInfo(f.inService()).permissions() & QFile::ExeGroup);
        QCOMPARE(f.entries(), QStringList({"TLupdt.exe", "UpdtTemp"})); // no temporary left
        // On success the callback runs after the copy, after the rename and after the download is
        // removed, three times in all.
        QVERIFY(f.eventRuns >= 2);
    }

    void failedStepLosesNoCopy_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("copy") << "copy";
        QTest::newRow("check") << "check";
        QTest::newRow("replace") << "replace";
    }
    // The hook refuses only the named step; 70000 bytes take one full 64 KiB read and one of 4464.
    // In each case the temporary copy, still set to remove itself, is gone, and the download and
    // the old updater keep their bytes.
    void failedStepLosesNoCopy()
    {
        QFETCH(QString, step);
        Fixture f;
        const QByteArray fresh = updaterBytes(70000, 9);
        write(f.download(), fresh);
        write(f.inService(), "old updater");
        Relayer::setFaultHook([step](const char *s, const QString &) { return step != s; });
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::UpdaterNotInstalled);
        QCOMPARE(read(f.download()), fresh);
        QCOMPARE(read(f.inService()), QByteArray("old updater"));
        QCOMPARE(f.entries(), QStringList({"TLupdt.exe", "UpdtTemp"}));
    }

    // A folder named TLupdt.exe blocks the rename, so the job fails after copy and check; the
    // temporary copy is removed and the folder keeps its contents.
    void folderInTheWayLosesNoCopy()
    {
        Fixture f;
        write(f.download(), "new");
        QDir().mkpath(f.inService() + "/inside");
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::UpdaterNotInstalled);
        QCOMPARE(read(f.download()), QByteArray("new"));
        QVERIFY(QFileInfo(f.inService() + "/inside").isDir());
        QCOMPARE(f.entries(), QStringList({"TLupdt.exe", "UpdtTemp"}));
    }

    // With UpdtTemp a link to the folder itself, the download and the updater in service resolve
    // to the same file, so the job returns Nothing and keeps the only copy.
    void downloadThatIsTheUpdaterInServiceIsKept()
    {
        // UpdtTemp leads back into the installation folder.
        Fixture f;
        QDir(f.folder).rmdir("UpdtTemp");
        QVERIFY(QFile::link(f.folder, f.folder + "/UpdtTemp"));
        write(f.inService(), "the only copy");
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::Nothing);
        QCOMPARE(read(f.inService()), QByteArray("the only copy"));
    }

    // The download path exists but is a folder, so a step of the copy fails; the job reports
    // UpdaterNotInstalled and both paths stay as they were.
    void downloadThatIsAFolderChangesNothing()
    {
        Fixture f;
        QDir().mkpath(f.download());
        write(f.inService(), "old");
        QCOMPARE(f.relayer("/uud").runJob(), JobResult::UpdaterNotInstalled);
        QCOMPARE(read(f.inService()), QByteArray("old"));
        QVERIFY(QFileInfo(f.download()).isDir());
    }
};

// Runs with a QCoreApplication only, since these tests open no window.
QTEST_GUILESS_MAIN(tst_Relayer)
#include "tst_relayer.moc"
