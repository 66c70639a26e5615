// Saving a track card (DocumentCommands::SaveDocument) made to fail at each step.
#include "DocumentCommands.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "SuiteFakes.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Bytes of an earlier card, used as the existing target in eachStepFails and as filler in
// targetCannotBeMade; the successful save must report "changed", so the document's own bytes
// differ from these.
const QByteArray kOld = "\"Arial\"\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n10\r\n100\r\n0\r\n"
                        "0\r\n16777215\r\n\"Old one\"\r\n\"Old two\"\r\n";
// StepFailer counts only these operations, so failAt 1, 2 and 3 fail the open, the write and the
// commit, which the rows below call create, write and replace.
const QStringList kWriteSteps = {QStringLiteral("open"), QStringLiteral("write"),
                                 QStringLiteral("commit")};

// Members are built in declaration order, so dir must come first: settings, sounds and commands
// all take paths under it, and commands takes doc, which is declared just before it.
struct Fixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("config/Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};
    EditorDocument doc;
    DocumentCommands commands{
        doc, EditorEnvironment{InstallFolder(dir.path()), prompter, dialogs, sounds}};

    Fixture()
    {
        // Gives the target a folder; only the "folder missing" row of targetCannotBeMade names one
        // that does not exist.
        QDir(dir.path()).mkpath("CaseProjects");
        // These edits give the document content to save, and eachStepFails expects PRJ_CHANGE to
        // hold until a save succeeds.
        doc.edit([](TableListDocument &d) {
            d.items = QStringList{"New one", "New two\nsecond line", "New three"};
            d.fontSize = 12;
        });
    }
    // path("") yields the CaseProjects folder itself, which targetCannotBeMade uses as the base
    // for mkpath.
    QString path(const QString &name) const { return dir.filePath("CaseProjects/" + name); }
};
} // namespace

class tst_FaultsSaveDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function even when a QCOMPARE returns early, so a hook left installed
    // by a failed check cannot fail file steps in the next test.
    void cleanup() { FileLayer::setFaultHook({}); }

    // Each step of the write fails in turn, over an existing file and over none; then the
    // same save without the fault writes the complete new file.
    void eachStepFails_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("told");
        for (const bool existing : {true, false}) {
            const char *over = existing ? "over a file" : "new file";
            // The create and replace failures expect the same message; only a failed write reports
            // a different error.
            QTest::addRow("create, %s", over)
                << existing << 1 << "Save fail error: 75\nPath/File access error";
            QTest::addRow("write, %s", over)
                << existing << 2 << "Save fail error: 57\nDevice I/O error";
            QTest::addRow("replace, %s", over)
                << existing << 3 << "Save fail error: 75\nPath/File access error";
        }
    }
    void eachStepFails()
    {
        QFETCH(bool, existing);
        QFETCH(int, failAt);
        QFETCH(QString, told);
        Fixture f;
        const QString target = f.path("Best of.crdx");
        if (existing)
            QVERIFY(FileLayer::writeWholeFile(target, kOld).ok);
        // Taken after the old file is written, so an empty difference means kOld is still whole,
        // or that no file appeared where there was none.
        const FolderSnapshot before = FolderSnapshot::of(f.dir.path());

        StepFailer failer{kWriteSteps, failAt};
        FileLayer::setFaultHook(std::ref(failer));
        QCOMPARE(f.commands.SaveDocument(target), DocumentCommands::SaveOutcome::Failed);
        FileLayer::setFaultHook({});
        // The fault must land on the target itself rather than on some other file the save
        // touches.
        QCOMPARE(failer.failedPath, target);

        const QStringList changed =
            FolderSnapshot::differences(before, FolderSnapshot::of(f.dir.path()));
        // Beyond the target, any leftover temporary file under the folder would also show up here.
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        // A failed save asks exactly once, plays no sound and leaves the document marked changed.
        QCOMPARE(f.prompter.asked.size(), 1);
        QCOMPARE(f.prompter.asked[0].title, QString("Error saving file. Please report Error"));
        QVERIFY2(f.prompter.asked[0].text.startsWith(told), qPrintable(f.prompter.asked[0].text));
        QVERIFY(f.player.played.isEmpty());
        QVERIFY(f.doc.PRJ_CHANGE());

        // The same fixture saves again with no fault, which shows that the failure left nothing
        // that blocks a later save.
        QCOMPARE(f.commands.SaveDocument(target), DocumentCommands::SaveOutcome::Saved);
        const QStringList saved =
            FolderSnapshot::differences(before, FolderSnapshot::of(f.dir.path()));
        // For example, over kOld the only difference is "changed: CaseProjects/Best of.crdx"; with
        // no old file it is "new: ...".
        QCOMPARE(saved, QStringList{(existing ? "changed: " : "new: ") +
                                    QString("CaseProjects/Best of.crdx")});
        // The file must hold exactly what Crdx::write gives for the document's fields, not a
        // partial write.
        QCOMPARE(FileLayer::readWholeFile(target).bytes, Crdx::write(f.doc.fields()).bytes);
        QVERIFY(!f.doc.PRJ_CHANGE());
    }

    // What stands in the way of the file: its folder is missing, a folder has its name,
    // or the folder's place is taken by a file.
    void targetCannotBeMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::newRow("folder missing") << "Gone/Best of.crdx"
                                        << "Save fail error: 76\nPath not found";
        QTest::newRow("folder in the file's place")
            << "Taken.crdx"
            << "Save fail error: 75\nPath/File access error";
        QTest::newRow("file in the folder's place") << "Plain/Best of.crdx"
                                                    << "Save fail error: 76\nPath not found";
    }
    // Each row meets a different obstacle: Gone does not exist, Taken.crdx is a folder with a file
    // inside, and Plain is a file, so Plain/Best of.crdx has a file as its parent.
    void targetCannotBeMade()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        Fixture f;
        QDir(f.path("")).mkpath("Taken.crdx/inside");
        QVERIFY(FileLayer::writeWholeFile(f.path("Taken.crdx/inside/keep.crdx"), kOld).ok);
        QVERIFY(FileLayer::writeWholeFile(f.path("Plain"), kOld).ok);
        const FolderSnapshot before = FolderSnapshot::of(f.dir.path());

        QCOMPARE(f.commands.SaveDocument(f.path(name)), DocumentCommands::SaveOutcome::Failed);
        const QStringList changed =
            FolderSnapshot::differences(before, FolderSnapshot::of(f.dir.path()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(f.prompter.asked.size(), 1);
        QVERIFY2(f.prompter.asked[0].text.startsWith(told), qPrintable(f.prompter.asked[0].text));
        QVERIFY(f.prompter.asked[0].text.endsWith("Error line: 108"));
        // A failed save does not adopt the path it tried.
        QCOMPARE(f.doc.DocumentPath(), QString());
    }
};

QTEST_GUILESS_MAIN(tst_FaultsSaveDocument)
#include "tst_faults_savedocument.moc"
