#include "DocumentCommands.h"
#include "FileLayer.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// A complete card file with CRLF records: a quoted font name, four #TRUE#/#FALSE# flags, five
// numeric records, then one quoted record per item. It is the "old file" whose bytes must survive
// every failed or refused save. It is also exactly what saving items One and Two at font size 10
// produces.
const QByteArray kTwoItems =
    "\"Arial\"\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n10\r\n100\r\n0\r\n"
    "0\r\n16777215\r\n\"One\"\r\n\"Two\"\r\n";

QByteArray readFile(const QString &path)
{
    return FileLayer::readWholeFile(path).bytes;
}
// A QVERIFY failure here returns only from this helper. It records the failure, but the calling
// test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(FileLayer::writeWholeFile(path, bytes).ok);
}
} // namespace

// One editor's worth of document, commands and scripted surroundings.
struct Fixture
{
    // Members are built in declaration order: dir must exist before settings and sounds take paths
    // from it, and doc, prompter, dialogs and sounds before commands binds to them.
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    // ISLevtsnds is the key under CColors that soundsOffPlayNothing sets to False to silence the
    // sounds.
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player};
    EditorDocument doc;
    DocumentCommands commands{
        doc, EditorEnvironment{InstallFolder(dir.path()), prompter, dialogs, sounds}};

    // The save dialog's start folder is expected to be CaseProjects, and every test file is
    // written there, so it must exist first.
    Fixture() { QDir(dir.path()).mkdir("CaseProjects"); }
    QString path(const char *name) const
    {
        return dir.filePath(QLatin1String("CaseProjects/") + name);
    }
    // Goes through doc.edit, after which the tests expect PRJ_CHANGE to be set.
    void editItems(const QStringList &items)
    {
        doc.edit([&](TableListDocument &d) { d.items = items; });
    }
};

class tst_DocumentCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so a fault hook set by one data row cannot make later saves
    // fail.
    void cleanup() { FileLayer::setFaultHook({}); }

    // The returned answer is simply the scripted one; the test checks the message. An untitled
    // document shows a placeholder and default button 0. A named one shows only the file name, not
    // the folder, and default button 1.
    void askSaveChangesTexts()
    {
        Fixture f;
        f.prompter.answers = {Prompter::Answer::No};
        QCOMPARE(f.commands.AskSaveChanges(), Prompter::Answer::No);
        auto m = f.prompter.asked.last();
        QCOMPARE(m.text, QString("The project named:    <Not saved as file yet>\n\n"
                                 "has changed would you like to save your changes?"));
        QCOMPARE(m.title, QString("Save changes"));
        QCOMPARE(m.buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(m.icon, Prompter::Icon::Question);
        QCOMPARE(m.defaultButton, 0);

        f.doc.setDocumentPath(f.path("Best of.crdx"));
        f.prompter.answers = {Prompter::Answer::Cancel};
        QCOMPARE(f.commands.AskSaveChanges(), Prompter::Answer::Cancel);
        m = f.prompter.asked.last();
        QVERIFY(m.text.startsWith("The project named:    Best of.crdx\n\n"));
        QCOMPARE(m.defaultButton, 1);
    }

    // An empty path makes SaveDocument open the save dialog. With no file scripted the dialog is
    // cancelled: the result is Cancelled, and the document stays changed, with no prompt and no
    // sound. The flags value is compared as a plain number.
    void saveAsUntitledAsksThenWrites()
    {
        Fixture f;
        f.editItems({"One", "Two"});
        f.doc.edit([](TableListDocument &d) { d.fontSize = 10; });
        QVERIFY(f.doc.PRJ_CHANGE());

        // Cancelled dialog: nothing happens.
        QCOMPARE(f.commands.SaveDocument({}), DocumentCommands::SaveOutcome::Cancelled);
        QCOMPARE(f.dialogs.calls.size(), 1);
        const auto call = f.dialogs.calls.first();
        QCOMPARE(call.kind, QString("save"));
        QCOMPARE(call.file.initDir, f.dir.filePath("CaseProjects"));
        QCOMPARE(call.file.filter, QString("Trackcard (*.crdx)|*.crdx|"));
        QCOMPARE(call.file.fileName, QString());
        QCOMPARE(call.flags, 34830);
        QVERIFY(f.doc.PRJ_CHANGE());
        QVERIFY(f.prompter.asked.isEmpty());
        QVERIFY(f.player.played.isEmpty());

        // A name typed without an extension is used as typed.
        f.dialogs.files = {f.path("mix")};
        QCOMPARE(f.commands.SaveDocument({}), DocumentCommands::SaveOutcome::Saved);
        QCOMPARE(readFile(f.path("mix")), kTwoItems);
        QCOMPARE(f.doc.DocumentPath(), f.path("mix"));
        QVERIFY(!f.doc.PRJ_CHANGE());
        QCOMPARE(f.player.names(), QStringList{"saved.wav"});

        // With a path, Save-As writes straight to it.
        f.editItems({"One"});
        // The dialog count stays at 2, so a save given a path opens no dialog.
        QCOMPARE(f.commands.SaveDocument(f.doc.DocumentPath()),
                 DocumentCommands::SaveOutcome::Saved);
        QCOMPARE(f.dialogs.calls.size(), 2);
        QVERIFY(readFile(f.path("mix")).endsWith("\"One\"\r\n"));
    }

    // Each row names the FileLayer step to fail and the "Error line" number that the error message
    // must end with.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("line");
        QTest::newRow("create") << "open" << 108;
        QTest::newRow("write") << "write" << 110;
        QTest::newRow("close") << "commit" << 128;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, step);
        QFETCH(int, line);
        Fixture f;
        writeFile(f.path("old.crdx"), kTwoItems);
        f.doc.setDocumentPath(f.path("old.crdx"));
        f.editItems({"Changed"});
        // The hook answers true for every step except the row's step, and a false answer makes
        // that step fail.
        FileLayer::setFaultHook(
            [&](const char *s, const QString &) { return step != QLatin1String(s); });

        // A failed save must leave the old file's bytes in place and no other file in the folder.
        // QDir::Hidden also catches hidden leftovers.
        QCOMPARE(f.commands.SaveDocument(f.doc.DocumentPath()),
                 DocumentCommands::SaveOutcome::Failed);
        QCOMPARE(readFile(f.path("old.crdx")), kTwoItems);
        QCOMPARE(QDir(f.dir.filePath("CaseProjects")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"old.crdx"});
        // The path is cleared after a failure, so the next Save goes through Save-As instead of
        // the same file; the changed flag stays and no sound plays.
        QCOMPARE(f.doc.DocumentPath(), QString());
        QVERIFY(f.doc.PRJ_CHANGE());
        QVERIFY(f.player.played.isEmpty());
        const auto m = f.prompter.asked.last();
        QCOMPARE(m.title, QString("Error saving file. Please report Error"));
        QCOMPARE(m.icon, Prompter::Icon::Exclamation);
        QVERIFY(m.text.startsWith("Save fail error: "));
        QVERIFY2(m.text.endsWith(QString("\nError line: %1").arg(line)), qPrintable(m.text));
    }

    void saveOverAFileSizeLimitReportsDiskFull()
    {
        Fixture f;
        writeFile(f.path("old.crdx"), kTwoItems);
        f.doc.setDocumentPath(f.path("old.crdx"));
        // 200 items of 40 characters, each written as quotes plus CRLF, come to 200 × 44 = 8800
        // bytes, well over the 2048-byte limit below.
        f.editItems(QStringList(200, QString(40, QLatin1Char('x'))));
        {
            // The limit lives only in this block, so it covers the save but not the read-back of
            // the old file.
            const FileSizeLimit limit(2048);
            QVERIFY(limit.ok());
            QCOMPARE(f.commands.SaveDocument(f.doc.DocumentPath()),
                     DocumentCommands::SaveOutcome::Failed);
        }
        QCOMPARE(readFile(f.path("old.crdx")), kTwoItems);
        QCOMPARE(QDir(f.dir.filePath("CaseProjects")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"old.crdx"});
        QVERIFY(f.doc.PRJ_CHANGE());
        const QString text = f.prompter.asked.last().text;
        QVERIFY2(text.startsWith("Save fail error: 61\nDisk full") &&
                     text.endsWith("Error line: 110"),
                 qPrintable(text));
    }

    void saveIntoAMissingFolderReportsPathNotFound()
    {
        Fixture f;
        QCOMPARE(f.commands.SaveDocument(f.dir.filePath("gone/x.crdx")),
                 DocumentCommands::SaveOutcome::Failed);
        QVERIFY(f.prompter.asked.last().text.startsWith("Save fail error: 76\nPath not found"));
        QVERIFY(f.prompter.asked.last().text.endsWith("Error line: 108"));
    }

    // Rows of text the card file cannot store: an item holding a double quote, an item with
    // characters outside Windows-1252, and such a font name. `shown` lists parts the refusal must
    // contain. In "Dvořák №9 – 交響曲" only ř, № and the three CJK characters are listed, because
    // Windows-1252 holds á and the en dash.
    void textTheFileCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("double quote") << "Arial" << QStringList{"One", "12\" Remix"}
                                      << QStringList{"Item 2", "12\" Remix", "double quote"};
        QTest::newRow("characters Windows-1252 lacks")
            << "Arial" << QStringList{"One", QString::fromUtf8("Dvořák №9 – 交響曲")}
            << QStringList{"Item 2", QString::fromUtf8("Dvořák №9 – 交響曲"),
                           QString::fromUtf8(": ř № 交 響 曲\n")};
        QTest::newRow("font name lacking")
            << QString::fromUtf8("MS 明朝") << QStringList{"One"}
            << QStringList{QString::fromUtf8("The font name \"MS 明朝\""),
                           QString::fromUtf8(": 明 朝\n")};
    }
    void textTheFileCannotHoldIsRefused()
    {
        QFETCH(QString, fontName);
        QFETCH(QStringList, items);
        QFETCH(QStringList, shown);
        Fixture f;
        writeFile(f.path("old.crdx"), kTwoItems);
        f.doc.setDocumentPath(f.path("old.crdx"));
        f.doc.edit([&](TableListDocument &d) {
            d.fontName = fontName;
            d.items = items;
        });
        // Refused differs from Failed: nothing is written, but the document keeps its path
        // (checked below). Exactly one prompt explains the refusal.
        QCOMPARE(f.commands.SaveDocument(f.doc.DocumentPath()),
                 DocumentCommands::SaveOutcome::Refused);
        QCOMPARE(readFile(f.path("old.crdx")), kTwoItems);
        QCOMPARE(QDir(f.dir.filePath("CaseProjects")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"old.crdx"});
        QCOMPARE(f.doc.DocumentPath(), f.path("old.crdx"));
        QVERIFY(f.doc.PRJ_CHANGE());
        QVERIFY(f.player.played.isEmpty());
        QCOMPARE(f.prompter.asked.size(), 1);
        const QString text = f.prompter.asked.last().text;
        for (const QString &part : shown)
            QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY2(text.endsWith("Nothing was saved."), qPrintable(text));
    }

    // "Save changes?" answered Yes, then the save does not happen: New, Open and the close
    // box stop as on Cancel and the work stays.
    void yesWithASaveThatDoesNotHappenStopsTheCommand_data()
    {
        // Nine rows, each of the three commands crossed with each of the three reasons the save
        // cannot happen.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        for (const char *command : {"new", "open", "close box"})
            for (const char *why : {"write fails", "double quote", "characters Windows-1252 lacks"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(command, why))) << command << why;
    }
    void yesWithASaveThatDoesNotHappenStopsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, why);
        Fixture f;
        writeFile(f.path("old.crdx"), kTwoItems);
        writeFile(f.path("other.crdx"), kTwoItems);
        f.doc.setDocumentPath(f.path("old.crdx"));
        // Two reasons make the item unstorable. "write fails" keeps a plain item and instead fails
        // the FileLayer write step.
        QString item = "Changed";
        if (why == "double quote")
            item = "12\" Remix";
        else if (why == "characters Windows-1252 lacks")
            item = QString::fromUtf8("Dvořák №9");
        else
            FileLayer::setFaultHook(
                [](const char *step, const QString &) { return qstrcmp(step, "write") != 0; });
        f.editItems({item});
        f.prompter.answers = {Prompter::Answer::Yes};
        // The document already has a path, so Yes saves straight to old.crdx without a dialog.
        // other.crdx is queued so an open dialog would succeed if it were ever reached.
        f.dialogs.files = {f.path("other.crdx")};

        bool went = true;
        if (command == "new")
            went = f.commands.NewDocument();
        else if (command == "open")
            went = f.commands.OpenDocument();
        else
            went = f.commands.closeCheck(true);
        // Every command reports that it stopped, and the document, its changed flag and old.crdx
        // are all as before.
        QVERIFY(!went);
        QCOMPARE(f.doc.fields().items, QStringList{item});
        QVERIFY(f.doc.PRJ_CHANGE());
        QVERIFY(f.dialogs.calls.isEmpty()); // no open dialog either
        QCOMPARE(readFile(f.path("old.crdx")), kTwoItems);
        QCOMPARE(f.prompter.asked.size(), 2); // the question, then why nothing was saved
        QVERIFY(f.player.played.isEmpty());
    }

    void openReadsTheFile()
    {
        Fixture f;
        writeFile(f.path("a.crdx"), kTwoItems);
        f.editItems({"x"});
        // Marked unchanged so Open asks no save question and goes straight to the dialog.
        f.doc.setPRJ_CHANGE(false);
        QSignalSpy replacing(&f.commands, &DocumentCommands::aboutToReplaceItems);
        QSignalSpy opened(&f.commands, &DocumentCommands::documentOpened);
        f.dialogs.files = {f.path("a.crdx")};
        // A successful open replaces the fields with the file's, stores the path and clears the
        // changed flag. It plays opened.wav and emits aboutToReplaceItems and documentOpened once
        // each.
        QVERIFY(f.commands.OpenDocument());
        QCOMPARE(f.dialogs.calls.first().flags, 38924);
        QCOMPARE(f.dialogs.calls.first().kind, QString("open"));
        QCOMPARE(f.doc.fields().items, (QStringList{"One", "Two"}));
        QCOMPARE(f.doc.fields().fontSize, 10);
        QCOMPARE(f.doc.DocumentPath(), f.path("a.crdx"));
        QVERIFY(!f.doc.PRJ_CHANGE());
        QVERIFY(!f.doc.isLoading());
        QCOMPARE(f.player.names(), QStringList{"opened.wav"});
        QCOMPARE(replacing.size(), 1);
        QCOMPARE(opened.size(), 1);
    }

    void openAsksToSaveFirst()
    {
        Fixture f;
        f.editItems({"keep"});
        f.prompter.answers = {Prompter::Answer::Cancel};
        // Cancel to the save question stops before any dialog. No goes on to the dialog, which has
        // no file queued, so Open returns false and the document keeps its items and changed flag.
        QVERIFY(!f.commands.OpenDocument());
        QVERIFY(f.dialogs.calls.isEmpty());
        QCOMPARE(f.doc.fields().items, QStringList{"keep"});

        // Cancelled open dialog: document untouched.
        f.prompter.answers = {Prompter::Answer::No};
        QVERIFY(!f.commands.OpenDocument());
        QCOMPARE(f.doc.fields().items, QStringList{"keep"});
        QVERIFY(f.doc.PRJ_CHANGE());
    }

    void failedOpenKeepsWhatWasReadAndProtectsThePreviousFile()
    {
        Fixture f;
        writeFile(f.path("prev.crdx"), kTwoItems);
        // Same record layout as kTwoItems but with other font and flag values, a size record of 30
        // and a single item "x".
        writeFile(f.path("bad.crdx"), "\"Courier "
                                      "New\"\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#"
                                      "\r\n30\r\n100\r\n0\r\n0\r\n0\r\n\"x\"\r\n");
        f.dialogs.files = {f.path("prev.crdx"), f.path("bad.crdx")};
        QVERIFY(f.commands.OpenDocument());
        // Created after the first open so only the second open's signal is seen; its first
        // argument carries the Crdx::ReadResult.
        QSignalSpy opened(&f.commands, &DocumentCommands::documentOpened);
        QVERIFY(f.commands.OpenDocument());
        const auto result = opened.first().first().value<Crdx::ReadResult>();
        // The read keeps the font name and flags it got before failing. It reports the size as
        // cleared (the previous 10 stays) and takes no items.
        QVERIFY(result.fontSizeCleared());
        QCOMPARE(f.doc.fields().fontName, QString("Courier New"));
        QVERIFY(f.doc.fields().bold && f.doc.fields().italic && !f.doc.fields().underline);
        QCOMPARE(f.doc.fields().fontSize, 10); // the previous size stays in the sample
        QVERIFY(f.doc.fields().items.isEmpty());
        QVERIFY(!f.doc.isLoading());
        // Untitled and changed: Save-As asks for a name, the previous file is safe.
        QCOMPARE(f.doc.DocumentPath(), QString());
        QVERIFY(f.doc.PRJ_CHANGE());
        QCOMPARE(f.player.names(), QStringList{"opened.wav"});
        QCOMPARE(f.commands.SaveDocument(f.doc.DocumentPath()),
                 DocumentCommands::SaveOutcome::Cancelled);
        QCOMPARE(readFile(f.path("prev.crdx")), kTwoItems);
    }

    // A named pipe chosen in the open dialog is not waited for: reading stops at record 1.
    void openOfANamedPipeStopsAtRecord1()
    {
        Fixture f;
        // mkfifo creates a FIFO. Opening it for reading would block until a writer appears, and
        // none ever does, so the test finishes only if the reader refuses it first.
        QVERIFY(::mkfifo(QFile::encodeName(f.path("pipe.crdx")).constData(), 0600) == 0);
        f.editItems({"keep"});
        f.doc.setPRJ_CHANGE(false);
        QSignalSpy opened(&f.commands, &DocumentCommands::documentOpened);
        f.dialogs.files = {f.path("pipe.crdx")};
        QVERIFY(f.commands.OpenDocument());
        const auto result = opened.first().first().value<Crdx::ReadResult>();
        QCOMPARE(result.failedRecord, 1);
        QCOMPARE(result.reason, QString("not a regular file"));
        QVERIFY(f.doc.fields().items.isEmpty());
        QCOMPARE(f.doc.DocumentPath(), QString());
        QVERIFY(!f.doc.isLoading());
    }

    // New asks the save question (No). It empties the items but keeps the look, such as bold,
    // clears the path and the changed flag, and plays deleted.wav. Cancel leaves the items alone.
    void newEmptiesTheListAndKeepsTheLook()
    {
        Fixture f;
        f.doc.setDocumentPath(f.path("a.crdx"));
        f.doc.edit([](TableListDocument &d) {
            d.items = {"a"};
            d.bold = true;
        });
        f.prompter.answers = {Prompter::Answer::No};
        QVERIFY(f.commands.NewDocument());
        QVERIFY(f.doc.fields().items.isEmpty());
        QVERIFY(f.doc.fields().bold);
        QCOMPARE(f.doc.DocumentPath(), QString());
        QVERIFY(!f.doc.PRJ_CHANGE());
        QCOMPARE(f.player.names(), QStringList{"deleted.wav"});

        f.editItems({"b"});
        f.prompter.answers = {Prompter::Answer::Cancel};
        QVERIFY(!f.commands.NewDocument());
        QCOMPARE(f.doc.fields().items, QStringList{"b"});
    }

    // `closes` is the expected return of closeCheck and `questions` the number of prompts shown.
    // Cancel keeps the window open only when the close comes from the user; an unchanged document
    // is closed without asking.
    void closeCheck_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fromUser");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        using A = Prompter::Answer;
        QTest::newRow("unchanged") << false << int(A::Cancel) << true << true << 0;
        QTest::newRow("cancel from close box stays")
            << true << int(A::Cancel) << true << false << 1;
        QTest::newRow("cancel from program closes") << true << int(A::Cancel) << false << true << 1;
        QTest::newRow("no closes") << true << int(A::No) << true << true << 1;
    }
    void closeCheck()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, fromUser);
        Fixture f;
        f.doc.setPRJ_CHANGE(changed);
        // Rows hold the answer as an int; it is turned back into a Prompter::Answer here.
        f.prompter.answers = {Prompter::Answer(answer)};
        QTEST(f.commands.closeCheck(fromUser), "closes");
        QTEST(int(f.prompter.asked.size()), "questions");
    }

    // Yes on an untitled document opens the Save-As dialog, which is cancelled. Unlike a save that
    // fails or is refused, the close still goes ahead and nothing is written.
    void yesOnUntitledThenCancelledSaveCloses()
    {
        Fixture f;
        f.editItems({"a"});
        f.prompter.answers = {Prompter::Answer::Yes};
        QVERIFY(f.commands.closeCheck(true));
        QCOMPARE(f.dialogs.calls.size(), 1);
        QVERIFY(QDir(f.dir.filePath("CaseProjects")).isEmpty());
    }

    void soundsOffPlayNothing()
    {
        Fixture f;
        // With ISLevtsnds set to False neither a save nor New plays anything. New asks nothing,
        // because the save just cleared the changed flag.
        f.settings.SaveSuiteSetting("CColors", "ISLevtsnds", "False");
        f.dialogs.files = {f.path("q.crdx")};
        QCOMPARE(f.commands.SaveDocument({}), DocumentCommands::SaveOutcome::Saved);
        QVERIFY(f.commands.NewDocument());
        QVERIFY(f.player.played.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DocumentCommands)
#include "tst_documentcommands.moc"
