// Conversion, rename and delete of projects in the Import folder, the batches, the
// list report and the clean-up of shelled runs.
#include "BringoverFixture.h"
#include "FolderSnapshot.h"
#include "ImportFiles.h"
#include "ImporterStrings.h"
#include "ProfileFile.h"

#include <QAction>
#include <QTest>
#include <sys/stat.h>

namespace {
// This is the report's separator line, 90 characters long as kindsAndTexts checks. Each project's
// block in the list report starts and ends with it.
const QString sep = ImporterStrings::separatorLine();
}

class tst_BringoverCore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void kindsAndTexts();
    void convertWithAllPictures();
    void convertFails_data();
    void convertFails();
    void missingPictureReport();
    void cancelledSaveDialog();
    void savedOverItsOwnFile();
    void unwritableTarget_data();
    void unwritableTarget();
    void autoSaveUpdatesExistingProject();
    void renameWithAllPictures();
    void renameAnswersThatEndTheCommand_data();
    void renameAnswersThatEndTheCommand();
    void renameRollsBackWhenAMoveFails();
    void deleteProject();
    void deleteHostile();
    void batchWorksOnItsSelection();
    void shellCleanUp();
    void listReportFileAndTexts();
    void captionsFromTheStringTable();
};

// HOME and the XDG variables are pointed into a temporary folder, so any code that resolves paths
// from them writes there and not into the user's real folders.
void tst_BringoverCore::initTestCase()
{
    // static, so the folder outlives this function and lasts for the whole test run.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
}

void tst_BringoverCore::kindsAndTexts()
{
    BringoverFixture f;
    QVERIFY(f.exists("Export") && f.exists("Import") && f.exists("CaseProjects") &&
            f.exists("Templates"));
    // A fresh core starts on the CDL row, kind 0.
    QCOMPARE(ImporterKinds::windowCaption(f.core->currentRow()),
             QStringLiteral("Import Trayline Projects  -  Pattern type \"CDL\""));
    QCOMPARE(f.core->KindText(109), QStringLiteral("Save Import file to Caseprojects folder"));
    // Kind 1 switches the destination to Templates and the picture extension to .tlptmp, and the
    // texts follow the kind.
    f.core->chooseKind(1);
    QCOMPARE(f.core->DestSubfolder, QStringLiteral("/Templates/"));
    QCOMPARE(f.core->PictureExt, QStringLiteral(".tlptmp"));
    QCOMPARE(f.core->KindText(105), QStringLiteral(" Files were moved to the Templates Folder"));
    // SetKind(3) changes the row but leaves ProjectKind at 1. SetKind(7) then ends on row k 3.
    f.core->SetKind(3); // the integrity check's rows leave the kind alone
    QCOMPARE(f.core->ProjectKind, 1);
    QCOMPARE(f.core->currentRow().destPattern, QStringLiteral("*.CDL;*.cdl;*.tlp"));
    f.core->SetKind(7);
    QCOMPARE(f.core->currentRow().k, 3);
    // An unknown text number yields an empty string rather than failing.
    QCOMPARE(f.core->KindText(999), QString());
    QCOMPARE(sep.size(), 90);
    // The Import folder list: regular files only, letter case ignored, sorted ignoring case.
    f.core->chooseKind(0);
    // Only A.CDL and b.cdl are listed. The others are left out: c.CDLx for its extension, dir.CDL
    // as a folder, pipe.CDL as a fifo, and zero.CDL as a link to a device. A.CDL sorts before
    // b.cdl because letter case is ignored.
    f.put("Import/b.cdl", "x");
    f.put("Import/A.CDL", "x");
    f.put("Import/c.CDLx", "x");
    QDir().mkpath(f.path("Import/dir.CDL"));
    ::mkfifo(QFile::encodeName(f.path("Import/pipe.CDL")).constData(), 0644);
    QFile::link("/dev/zero", f.path("Import/zero.CDL"));
    QCOMPARE(f.core->importEntries(), QStringList({"A.CDL", "b.cdl"}));
}

// With AutoSave on there is no dialog. The project goes to CaseProjects with each picture path
// rewritten to its new absolute place, crums1 written in quotes, and a crums0 warning added.
// Import ends up empty and one "saved" sound plays.
void tst_BringoverCore::convertWithAllPictures()
{
    BringoverFixture f;
    f.standardProject();
    f.core->AutoSave = true;
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", true);
    QCOMPARE(r, 0);
    f.core->ReportConversion(f.importPath("one.CDL"), "one.CDL", r);
    const ProfileFile out(f.get("CaseProjects/one.CDL"));
    QCOMPARE(out.value("CDL_FILE", "crums18"), f.root + "/CaseProjects/a.tlp");
    QCOMPARE(out.value("CDL_FILE", "crums19"), f.root + "/CaseProjects/b.tlp");
    QCOMPARE(out.value("CDL_FILE", "crums20"), f.root + "/CaseProjects/c.tlp");
    QVERIFY(out.bytes().contains("\r\ncrums1=\"Title\"\r\n"));
    QVERIFY(out.value("CDL_FILE", "crums0").endsWith("Warning - DO NOT MODIFY"));
    QCOMPARE(f.get("CaseProjects/a.tlp"), QByteArray("AAA"));
    QCOMPARE(f.get("CaseProjects/c.tlp"), QByteArray("CCC"));
    QCOMPARE(QDir(f.path("Import")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(f.core->listReport(),
             QStringList({" ", sep, "Project:  one.CDL", " Conversion Succesful",
                          " Files were moved to the Caseprojects Folder", sep}));
    QCOMPARE(f.player.names(), QStringList({"saved.wav"}));
    QVERIFY(!f.core->ProblemsSeen);
}

// Each row gives the top picture path and a setup step. Every row must end with -1 and leave the
// whole tree byte for byte as before.
void tst_BringoverCore::convertFails_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("setup");
    QTest::newRow("top missing") << "C:\\gone.tlp"
                                 << "";
    QTest::newRow("name taken in CaseProjects") << "C:\\x\\a2.tlp"
                                                << "taken";
    QTest::newRow("empty name") << ""
                                << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    // The climbing path would reach Templates/x.tlptmp, which convertFails writes with "keep" so
    // any overwrite would show in the snapshot.
    QTest::newRow("climbing path") << "sub/../../Templates/x.tlptmp"
                                   << "templates";
    QTest::newRow("picture is a folder") << "C:\\d.tlp"
                                         << "folder";
    QTest::newRow("picture is a pipe") << "C:\\p.tlp"
                                       << "fifo";
    QTest::newRow("picture links to /dev/zero") << "C:\\z.tlp"
                                                << "zero";
    // In these two rows the top picture a2.tlp exists, so only the project file, a device link or
    // a fifo, is at fault.
    QTest::newRow("project links to /dev/zero") << "C:\\a2.tlp"
                                                << "projectzero";
    QTest::newRow("project is a pipe") << "C:\\a2.tlp"
                                       << "projectfifo";
}

void tst_BringoverCore::convertFails()
{
    QFETCH(QString, top);
    QFETCH(QString, setup);
    BringoverFixture f;
    f.project("one.CDL", top, "b.tlp", "c.tlp");
    // a2.tlp, b.tlp and c.tlp are present, so each row fails only because of its own top value or
    // setup.
    f.put("Import/a2.tlp", "A2");
    f.put("Import/b.tlp", "B");
    f.put("Import/c.tlp", "C");
    f.put("Templates/x.tlptmp", "keep");
    if (setup == "taken")
        f.put("CaseProjects/a2.tlp", "mine");
    if (setup == "folder")
        QDir().mkpath(f.path("Import/d.tlp"));
    if (setup == "fifo")
        ::mkfifo(QFile::encodeName(f.path("Import/p.tlp")).constData(), 0644);
    if (setup == "zero")
        QFile::link("/dev/zero", f.path("Import/z.tlp"));
    QString project = f.importPath("one.CDL");
    if (setup == "projectzero") {
        project = f.importPath("zero.CDL");
        QFile::link("/dev/zero", project);
    }
    if (setup == "projectfifo") {
        project = f.importPath("fifo.CDL");
        ::mkfifo(QFile::encodeName(project).constData(), 0644);
    }
    // The snapshot after comparison is taken after ReportConversion too, so neither conversion nor
    // report may write any file here, not even the error log.
    const auto before = FolderSnapshot::of(f.dir.path());
    const int r = f.core->ConvertProject(project, QFileInfo(project).fileName(), true);
    QCOMPARE(r, -1);
    // A failure that is not a cancel leaves ConversionCancelled false, sets ProblemsSeen and plays
    // the critical sound.
    QVERIFY(!f.core->ConversionCancelled);
    f.core->ReportConversion(project, QFileInfo(project).fileName(), r);
    QCOMPARE(FolderSnapshot::of(f.dir.path()).entries, before.entries);
    QVERIFY(f.core->ProblemsSeen);
    // Index 2 because the block begins with " " and then the separator.
    QCOMPARE(f.core->listReport().at(2), "ERROR-Project:  " + QFileInfo(project).fileName());
    QCOMPARE(f.player.names(), QStringList({"critsys.wav"}));
}

void tst_BringoverCore::missingPictureReport()
{
    BringoverFixture f;
    f.standardProject();
    // Rewrites one.CDL so the bottom picture names a file that is absent. Nothing is then moved,
    // not even the pictures that were found.
    f.project("one.CDL", "a.tlp", "C:\\x\\lost.tlp", "c.tlp");
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", true);
    f.core->ReportConversion(f.importPath("one.CDL"), "one.CDL", r);
    QCOMPARE(f.core->listReport(),
             QStringList({" ", sep, "ERROR-Project:  one.CDL", " Internal ERRORS in File > one.CDL",
                          " File > lost.tlp < Is missing or has same name as destination", sep}));
    QVERIFY(f.exists("Import/one.CDL") && f.exists("Import/a.tlp"));
    QVERIFY(!f.exists("CaseProjects/a.tlp"));
}

void tst_BringoverCore::cancelledSaveDialog()
{
    BringoverFixture f;
    f.standardProject();
    // A queued empty file name makes the scripted save dialog answer as cancelled.
    f.dialogs.files << QString(); // cancel
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", false);
    QCOMPARE(r, -1);
    QVERIFY(f.core->ConversionCancelled);
    const auto &req = f.dialogs.calls.at(0).file;
    // The request carries the dialog flags, a pipe-separated filter, CaseProjects as the start
    // folder and the project's own name there as the proposed file.
    QCOMPARE(req.flags, 34830);
    QCOMPARE(req.title, QStringLiteral("Save Import file to Caseprojects folder"));
    QCOMPARE(req.filter, QStringLiteral("CDL Text (*.CDL)|*.CDL|"));
    QCOMPARE(req.initDir, f.root + "/CaseProjects");
    QCOMPARE(req.fileName, f.root + "/CaseProjects/one.CDL");
    f.core->ReportConversion(f.importPath("one.CDL"), "one.CDL", r);
    // A cancelled block has no leading " " line. It lists each picture as cancelled and does not
    // count as a problem.
    QCOMPARE(
        f.core->listReport(),
        QStringList({sep, "CONVERSION-Project:  one.CDL", " Conversion ERRORS in File > one.CDL",
                     " File > a.tlp < Conversion Operation Canceled",
                     " File > b.tlp < Conversion Operation Canceled",
                     " File > c.tlp < Conversion Operation Canceled", sep}));
    QVERIFY(f.exists("Import/one.CDL") && f.exists("Import/a.tlp"));
    QVERIFY(!f.core->ProblemsSeen);
}

void tst_BringoverCore::savedOverItsOwnFile()
{
    BringoverFixture f;
    f.standardProject();
    // Choosing the Import file itself as target rewrites the project in place. Its pictures still
    // move to CaseProjects.
    f.dialogs.files << f.importPath("one.CDL");
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", false);
    QCOMPARE(r, 0);
    f.core->ReportConversion(f.importPath("one.CDL"), "one.CDL", r);
    QVERIFY(f.exists("Import/one.CDL"));
    QCOMPARE(ProfileFile(f.get("Import/one.CDL")).value("CDL_FILE", "crums18"),
             f.root + "/CaseProjects/a.tlp");
    QVERIFY(f.exists("CaseProjects/a.tlp") && !f.exists("Import/a.tlp"));
}

// These rows cover three ways the project target cannot be written: a folder in its place,
// CaseProjects being a plain file, and a dialog answer inside a folder that does not exist.
void tst_BringoverCore::unwritableTarget_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("autoSave");
    QTest::newRow("folder in the project's place") << "folder" << true;
    QTest::newRow("CaseProjects is a file") << "file" << true;
    QTest::newRow("chosen folder missing") << "missing" << false;
}

void tst_BringoverCore::unwritableTarget()
{
    QFETCH(QString, setup);
    QFETCH(bool, autoSave);
    BringoverFixture f;
    f.standardProject();
    if (setup == "folder")
        QDir().mkpath(f.path("CaseProjects/one.CDL"));
    if (setup == "file") {
        QDir(f.path("CaseProjects")).removeRecursively();
        f.put("CaseProjects", "not a folder");
    }
    if (setup == "missing")
        f.dialogs.files << f.path("nowhere/one.CDL");
    const auto before = FolderSnapshot::of(f.dir.path());
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", autoSave);
    QCOMPARE(r, -1);
    f.core->ReportConversion(f.importPath("one.CDL"), "one.CDL", r);
    auto after = FolderSnapshot::of(f.dir.path());
    // The only change allowed is a new Errorlog.dat in the root. It starts with the fixed clock's
    // timestamp, a line naming the command, and "ERROR: ".
    QVERIFY(after.entries.contains("inst/Errorlog.dat"));
    QVERIFY(
        after.entries.value("inst/Errorlog.dat")
            .startsWith("03/05/2024  14:07:09\r\nPerimeter N: cmdConvertSingleAll-RN\r\nERROR: "));
    after.entries.remove("inst/Errorlog.dat");
    QCOMPARE(after.entries, before.entries);
    QVERIFY(!f.core->listReport().contains(" Conversion Succesful"));
    // A message box appears only when the save went through the dialog; with AutoSave the failure
    // is silent apart from the log and report.
    QCOMPARE(f.prompter.asked.size(), autoSave ? 0 : 1);
    if (!autoSave) {
        QCOMPARE(f.prompter.asked.at(0).text,
                 "There was an Error Converting a Case Project;    ERORR: 76");
        QCOMPARE(f.prompter.asked.at(0).title, QStringLiteral("Error Converting a Case Project"));
    }
}

void tst_BringoverCore::autoSaveUpdatesExistingProject()
{
    BringoverFixture f;
    f.standardProject();
    // The existing target keeps its leading comment, its extra key and its other section. crums2
    // is replaced where it stands, the new keys follow it, and no prompt or dialog is used.
    f.put("CaseProjects/one.CDL",
          "; mine\r\n[CDL_FILE]\r\nmykey=1\r\ncrums2=Old\r\n[Other]\r\nx=y");
    const int r = f.core->ConvertProject(f.importPath("one.CDL"), "one.CDL", true);
    QCOMPARE(r, 0);
    const QByteArray out = f.get("CaseProjects/one.CDL");
    QVERIFY(out.startsWith("; mine\r\n[CDL_FILE]\r\nmykey=1\r\ncrums2=Times\r\ncrums0="));
    QVERIFY(out.endsWith("[Other]\r\nx=y"));
    QVERIFY(f.prompter.asked.isEmpty() && f.dialogs.calls.isEmpty());
}

void tst_BringoverCore::renameWithAllPictures()
{
    BringoverFixture f;
    f.standardProject();
    // The answer "Neu" becomes the base name. The dialog proposes it without an extension, and the
    // pictures get _T, _B and _E suffixes for top, bottom and end.
    f.prompter.inputs << "Neu";
    f.dialogs.files << f.path("CaseProjects/Neu.CDL");
    f.core->RenameSelected(BringoverCore::selectionOf(f.path("Import"), {"one.CDL"}));
    QCOMPARE(f.prompter.inputAsked.at(0).title, QStringLiteral("Rename project"));
    QCOMPARE(f.dialogs.calls.at(0).file.fileName, f.root + "/CaseProjects/Neu");
    QCOMPARE(f.get("CaseProjects/Neu_T.tlp"), QByteArray("AAA"));
    QCOMPARE(f.get("CaseProjects/Neu_B.tlp"), QByteArray("BBB"));
    QCOMPARE(f.get("CaseProjects/Neu_E.tlp"), QByteArray("CCC"));
    QCOMPARE(ProfileFile(f.get("CaseProjects/Neu.CDL")).value("CDL_FILE", "crums20"),
             f.root + "/CaseProjects/Neu_E.tlp");
    QVERIFY(!f.exists("Import/one.CDL"));
    QCOMPARE(f.core->listReport(),
             QStringList({" ", sep, "Project:  Neu.CDL", " Conversion Succesful",
                          " Files were moved to the Caseprojects Folder", sep}));
}

// Each answer must end the rename before any dialog or file change: cancel (a null string), empty,
// path separators, an embedded NUL, "." and "..".
void tst_BringoverCore::renameAnswersThatEndTheCommand_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << QString();
    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "../../x";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("NUL") << QString("a") + QChar(u'\0');
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
}

void tst_BringoverCore::renameAnswersThatEndTheCommand()
{
    QFETCH(QString, answer);
    BringoverFixture f;
    f.standardProject();
    // A line already in the report shows that an ended rename neither clears the report nor adds
    // to it.
    f.core->addReportLines({"kept"});
    f.prompter.inputs << answer;
    const auto before = FolderSnapshot::of(f.dir.path());
    f.core->RenameSelected(BringoverCore::selectionOf(f.path("Import"), {"one.CDL"}));
    QVERIFY(f.dialogs.calls.isEmpty());
    QCOMPARE(f.core->listReport(), QStringList({"kept"}));
    QCOMPARE(FolderSnapshot::of(f.dir.path()).entries, before.entries);
}

void tst_BringoverCore::renameRollsBackWhenAMoveFails()
{
    BringoverFixture f;
    f.standardProject();
    f.prompter.inputs << "Neu";
    f.dialogs.files << f.path("CaseProjects/Neu.CDL");
    // The hook is given each file step and its path. Returning false only for the move of c.tlp
    // makes that one move fail after the others have succeeded.
    ImportFiles::setFaultHook([](const char *step, const QString &path) {
        return !(QByteArray(step) == "move" && path.endsWith("c.tlp"));
    });
    const auto before = FolderSnapshot::of(f.dir.path());
    f.core->RenameSelected(BringoverCore::selectionOf(f.path("Import"), {"one.CDL"}));
    // The hook is cleared before any comparison, since a failing QCOMPARE returns at once and
    // would leave it installed for later tests.
    ImportFiles::setFaultHook({});
    auto after = FolderSnapshot::of(f.dir.path());
    after.entries.remove("inst/Errorlog.dat");
    // Everything already moved must be back in place; only the error log may be new.
    QCOMPARE(after.entries, before.entries);
    QCOMPARE(f.prompter.asked.size(), 1); // the error box of every rename
    QVERIFY(f.core->ProblemsSeen);
}

void tst_BringoverCore::deleteProject()
{
    BringoverFixture f;
    f.standardProject();
    f.put("Import/other.tlp", "O");
    const auto sel = BringoverCore::selectionOf(f.path("Import"), {"one.CDL"});
    // Answering No keeps every file. The box's default button is checked as 1.
    f.prompter.answers.push_back(Prompter::Answer::No);
    f.core->DeleteSelected(sel);
    QCOMPARE(f.prompter.asked.at(0).text,
             QStringLiteral("Delete the file(s) from your Import folder?"));
    QCOMPARE(f.prompter.asked.at(0).title, QStringLiteral("Please confirm deletion of file(s)"));
    QCOMPARE(f.prompter.asked.at(0).defaultButton, 1);
    QVERIFY(f.exists("Import/one.CDL"));
    f.prompter.answers.push_back(Prompter::Answer::Yes);
    f.core->DeleteSelected(sel);
    // Yes removes the project and the three pictures it names, but not other.tlp. The declined
    // first call played no sound, so only one "deleted" sound is heard.
    QCOMPARE(QDir(f.path("Import")).entryList(QDir::Files), QStringList({"other.tlp"}));
    QCOMPARE(f.player.names(), QStringList({"deleted.wav"}));
}

void tst_BringoverCore::deleteHostile()
{
    BringoverFixture f;
    f.put("CaseProjects/keep.tlp", "K");
    f.put("keep.tlp", "K");
    // The picture paths climb out of Import, and the selection adds a fifo, a folder and a link.
    // Files outside Import must survive, the fifo and folder must stay, and the link goes while
    // its target stays.
    f.project("one.CDL", "..\\CaseProjects\\keep.tlp", "..", "sub/../../keep.tlp");
    ::mkfifo(QFile::encodeName(f.importPath("pipe.CDL")).constData(), 0644);
    QDir().mkpath(f.path("Import/dir.CDL/inner"));
    f.put("outside.CDL", "[CDL_FILE]\r\n");
    QFile::link(f.path("outside.CDL"), f.importPath("link.CDL"));
    f.prompter.answers.push_back(Prompter::Answer::Yes);
    f.core->DeleteSelected(BringoverCore::selectionOf(
        f.path("Import"), {"one.CDL", "pipe.CDL", "dir.CDL", "link.CDL"}));
    QVERIFY(!f.exists("Import/one.CDL"));
    QVERIFY(f.exists("CaseProjects/keep.tlp") && f.exists("keep.tlp"));
    QVERIFY(f.exists("Import/pipe.CDL") && f.exists("Import/dir.CDL/inner"));
    QVERIFY(!f.exists("Import/link.CDL")); // the link itself
    QVERIFY(f.exists("outside.CDL"));
}

void tst_BringoverCore::batchWorksOnItsSelection()
{
    BringoverFixture f;
    f.standardProject();
    f.project("two.CDL", "C:\\missing.tlp", "x", "y");
    f.project("zed.CDL", "C:\\missing.tlp", "x", "y");
    f.core->AutoSave = true;
    ListSelection sel;
    sel.folder = f.path("Import");
    sel.entries = f.core->importEntries();
    QCOMPARE(sel.entries, QStringList({"one.CDL", "two.CDL", "zed.CDL"}));
    // Only indices 0 and 2 are selected. one.CDL converts; zed.CDL fails on its missing top
    // picture, and two.CDL, not selected, stays untouched.
    sel.selected = {0, 2};
    f.core->ConvertSelected(sel);
    QVERIFY(f.exists("CaseProjects/one.CDL"));
    QVERIFY(f.exists("Import/two.CDL") && f.exists("Import/zed.CDL"));
    // The scale is the number selected; the value is the list index + 1.
    QCOMPARE(f.view.progress, (QList<QPair<int, int>>{{1, 2}, {3, 3}}));
    // The texts count finished items out of the two selected: 1 of 2 gives 50.00%, 2 of 2 gives
    // 100.00%.
    QCOMPARE(f.view.progressTexts, QStringList({"50.00%", "100.00%"}));
    QVERIFY(f.core->ProblemsSeen);
    // The batch reports its end once and is no longer running afterwards.
    QCOMPARE(f.view.batchesEnded, 1);
    QVERIFY(!f.core->batchRunning());
}

void tst_BringoverCore::shellCleanUp()
{
    BringoverFixture f;
    f.put("Import/x.CDL", "1");
    f.put("Import/.hidden", "1");
    f.put("Import/any name.bin", "1");
    f.put("outside.txt", "keep");
    QFile::link(f.path("outside.txt"), f.importPath("link.txt"));
    QDir().mkpath(f.path("Import/folder.tlp/inner"));
    f.put("Import/folder.tlp/inner/deep.tlp", "deep");
    QFile::link(f.path("CaseProjects"), f.importPath("dirlink"));
    f.put("CaseProjects/mine.CDL", "mine");
    ::mkfifo(QFile::encodeName(f.importPath("pipe")).constData(), 0644);
    // Regular files of any name are removed, hidden ones included, and so are links, one to a
    // folder among them, without touching their targets. Subfolders and their contents stay, and
    // so does the fifo.
    f.core->shellCleanUp();
    QCOMPARE(QDir(f.path("Import"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"folder.tlp", "pipe"}));
    QCOMPARE(f.get("outside.txt"), QByteArray("keep"));
    QCOMPARE(f.get("Import/folder.tlp/inner/deep.tlp"), QByteArray("deep"));
    QCOMPARE(f.get("CaseProjects/mine.CDL"), QByteArray("mine"));
}

void tst_BringoverCore::listReportFileAndTexts()
{
    BringoverFixture f;
    f.core->addReportLines({"one", "caf\u00e9"});
    f.dialogs.files << f.path("r.txt");
    // The report is written with CRLF line ends, and é is written as the single byte 0xE9.
    QVERIFY(f.core->SaveListReport());
    const auto &req = f.dialogs.calls.at(0).file;
    // The save dialog proposes "IPDetails" with a .txt filter, starting in the root.
    QCOMPARE(req.fileName, QStringLiteral("IPDetails"));
    QCOMPARE(req.filter, QStringLiteral("ImportListDetails (*.txt)|*.txt|"));
    QCOMPARE(req.initDir, f.root);
    QCOMPARE(f.get("r.txt"), QByteArray("one\r\ncaf\xe9\r\n"));
    // No file name is queued this time, so the dialog cancels and SaveListReport returns false
    // without showing a message.
    QVERIFY(!f.core->SaveListReport()); // cancelled: nothing, no message
    QVERIFY(f.prompter.asked.isEmpty());
    f.core->ShowTemplateProblems();
    QCOMPARE(f.prompter.asked.at(0).title, QStringLiteral("Bringover"));
    QVERIFY(f.prompter.asked.at(0).text.startsWith("Some Templates were missing files or had the "
                                                   "same name as destination file(s)\n\nYou can"));
    QVERIFY(f.prompter.asked.at(0).text.endsWith("update process.\n\nThank You"));
    // percentText rounds to two decimals: 1 of 3 gives 33.33%.
    QCOMPARE(BringoverCore::percentText(1, 3), QStringLiteral("33.33%"));
}

void tst_BringoverCore::captionsFromTheStringTable()
{
    QObject window;
    window.setProperty("tag", "1029");
    window.setProperty("windowTitle", "old");
    auto *convert = new QAction("104", &window);
    auto *icon = new QAction("3", &window);
    auto *label = new QObject(&window);
    label->setProperty("text", "x");
    label->setProperty("tag", "128");
    label->setProperty("toolTip", "no number");
    // Numbers in a tag, or in an action's text, are looked up in the string table. Tag 1029 sets
    // the window title, action text 104 becomes that string, and label tag 128 sets the label's
    // text. Action text 3 stays as it was, and a non-numeric toolTip is left alone.
    ImporterStrings::LoadResCaptions(&window);
    QCOMPARE(window.property("windowTitle").toString(), QStringLiteral("Integrity check options"));
    QCOMPARE(convert->text(), QStringLiteral(" Conversion Succesful"));
    QCOMPARE(icon->text(), QStringLiteral("3"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Press F1 for more help."));
    QCOMPARE(label->property("toolTip").toString(), QStringLiteral("no number"));
}

QTEST_MAIN(tst_BringoverCore)
#include "tst_bringovercore.moc"
