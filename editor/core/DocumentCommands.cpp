/*
 * Runs the New, Open, Save and close commands of an EditorDocument through an environment of
 * prompts, file dialogs, the project folder and sounds. Each command that would drop changes first
 * asks through AskSaveChanges, which may save. Saving encodes the document with Crdx::write,
 * writes the whole file through FileLayer, and reports refusals and failures in prompts. Opening
 * clears the items, loads the file over the remaining fields and signals the result, leaving a
 * partly read document untitled and changed. aboutToReplaceItems is emitted before items are
 * replaced, and during opening the loading flag brackets the replacement.
 */
#include "DocumentCommands.h"

#include "FileLayer.h"
#include "SuiteErrors.h"

DocumentCommands::DocumentCommands(EditorDocument &document, EditorEnvironment env, QObject *parent)
    : QObject(parent), m_doc(document), m_env(env)
{
}

Prompter::Answer DocumentCommands::AskSaveChanges()
{
    const bool untitled = m_doc.DocumentPath().isEmpty();
    const QString name = untitled ? QStringLiteral("<Not saved as file yet>") : m_doc.projectName();
    Prompter::Message m;
    m.text = QStringLiteral("The project named:    ") + name +
             QStringLiteral("\n\nhas changed would you like to save your changes?");
    m.title = QStringLiteral("Save changes");
    m.buttons = Prompter::Buttons::YesNoCancel;
    m.icon = Prompter::Icon::Question;
    m.defaultButton = untitled ? 0 : 1;
    const Prompter::Answer answer = m_env.prompter.ask(m);
    // No and Cancel go back to the caller unchanged, and nothing is saved.
    if (answer != Prompter::Answer::Yes)
        return answer;
    // A save that was refused or failed keeps the work: the caller stops as on Cancel.
    // A cancelled save dialog lets it go on as after No.
    const SaveOutcome saved = SaveDocument(m_doc.DocumentPath());
    if (saved == SaveOutcome::Failed || saved == SaveOutcome::Refused)
        return Prompter::Answer::Cancel;
    return answer;
}

void DocumentCommands::showSaveError(int errorNumber, const QString &description, int step)
{
    // step is one of the Step constants that SaveDocument chooses from the failed file step.
    m_env.prompter.ask({QStringLiteral("Save fail error: ") + QString::number(errorNumber) +
                            QLatin1Char('\n') + description + QStringLiteral("\nError line: ") +
                            QString::number(step),
                        QStringLiteral("Error saving file. Please report Error"),
                        Prompter::Buttons::Ok, Prompter::Icon::Exclamation, 0, false});
}

DocumentCommands::SaveOutcome DocumentCommands::SaveDocument(const QString &givenPath)
{
    QString path = givenPath;
    // Without a path, the user chooses one in the CaseProjects folder; cancelling writes nothing.
    if (path.isEmpty()) {
        const auto chosen =
            m_env.dialogs.saveFile({m_env.folder.entry(QStringLiteral("CaseProjects")),
                                    fileFilter(), QString(), QString(), CommonDialogs::SaveFlags});
        if (!chosen)
            return SaveOutcome::Cancelled;
        path = *chosen;
    }

    // Encoding comes before any file is touched, so a refusal leaves the file on disk and the
    // document's path as they were.
    const Crdx::WriteResult written = Crdx::write(m_doc.fields());
    if (!written.ok) {
        // A text the format cannot hold: refuse, change nothing.
        const QString what =
            written.refusedFontName
                ? QStringLiteral("The font name \"%1\" ").arg(m_doc.fields().fontName)
                : QStringLiteral("Item %1:\n\n%2\n\n")
                      .arg(written.refusedItem + 1)
                      .arg(m_doc.fields().items.at(written.refusedItem));
        const QString why =
            written.lackingCharacters.isEmpty()
                ? QStringLiteral(
                      "contains a double quote (\"), which a track card file cannot hold.")
                : QStringLiteral("contains characters a track card file cannot hold: ") +
                      written.lackingCharacters.join(QLatin1Char(' '));
        m_env.prompter.ask(
            {what + why + QStringLiteral("\nPlease change it and save again. Nothing was saved."),
             QStringLiteral("Cannot save"), Prompter::Buttons::Ok, Prompter::Icon::Exclamation, 0,
             false});
        return SaveOutcome::Refused;
    }

    const FileLayer::WriteResult r = FileLayer::writeWholeFile(path, written.bytes);
    if (!r.ok) {
        using Step = FileLayer::WriteResult::Step;
        // An open failure maps to StepCreate, with PathNotFound when the folder is missing and
        // PathFileAccess otherwise. A write failure maps to StepFirstRecord, with DiskFull or
        // DeviceIO. Any other failure maps to StepClose with PathFileAccess.
        int number = SuiteErrors::PathFileAccess;
        int step = StepClose;
        if (r.failedStep == Step::Open) {
            step = StepCreate;
            if (r.folderMissing)
                number = SuiteErrors::PathNotFound;
        } else if (r.failedStep == Step::Write) {
            step = StepFirstRecord;
            number = r.diskFull ? SuiteErrors::DiskFull : SuiteErrors::DeviceIO;
        }
        const QString description = SuiteErrors::description(number);
        // After a failed write the document becomes untitled, so the next Save asks for a path;
        // the changed flag is kept.
        m_doc.setDocumentPath(QString());
        showSaveError(number, description + QStringLiteral(" (") + r.error + QLatin1Char(')'),
                      step);
        return SaveOutcome::Failed;
    }

    // The path is stored and the changed flag cleared only after the whole file was written.
    m_doc.setDocumentPath(path);
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\saved.wav"), false);
    m_doc.setPRJ_CHANGE(false);
    return SaveOutcome::Saved;
}

bool DocumentCommands::OpenDocument()
{
    // Cancel stops before the open dialog appears; No, or a save that went through, goes on.
    if (m_doc.PRJ_CHANGE() && AskSaveChanges() == Prompter::Answer::Cancel)
        return false;
    const auto chosen =
        m_env.dialogs.openFile({m_env.folder.entry(QStringLiteral("CaseProjects")), fileFilter(),
                                QString(), QString(), CommonDialogs::OpenFlags});
    // A cancelled open dialog returns false with the document untouched.
    if (!chosen)
        return false;
    return openFile(*chosen);
}

bool DocumentCommands::openFile(const QString &path)
{
    const QString *chosen = &path;
    Q_EMIT aboutToReplaceItems();
    m_doc.setLoading(true);
    // base keeps the current appearance fields without items, so any field the file never reaches
    // keeps the previous document's value.
    TableListDocument base = m_doc.fields();
    base.items.clear();
    // The items are replaced before reading, so even a failed read leaves none of the old items.
    m_doc.replace(base);

    const FileLayer::ReadResult file = FileLayer::readWholeFile(*chosen);
    Crdx::ReadResult result;
    if (file.ok) {
        result = Crdx::read(file.bytes, base);
    } else {
        // A file that cannot be read counts as failing at the font name record, with the file
        // layer's error as the reason.
        result.document = base;
        result.complete = false;
        result.failedRecord = Crdx::FontNameRecord;
        result.reason = file.error;
    }
    m_doc.replace(result.document);

    if (result.complete) {
        m_doc.setDocumentPath(*chosen);
        m_doc.setPRJ_CHANGE(false);
        m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\opened.wav"), false);
    } else {
        // The window now holds part of this file: it must not be saved over the
        // previous document, so it is untitled and changed.
        m_doc.setDocumentPath(QString());
        m_doc.setPRJ_CHANGE(true);
    }
    m_doc.setLoading(false);
    // The command returns true even for an incomplete read; result carries the failed record and
    // the reason.
    Q_EMIT documentOpened(result);
    return true;
}

bool DocumentCommands::NewDocument()
{
    if (m_doc.PRJ_CHANGE() && AskSaveChanges() == Prompter::Answer::Cancel)
        return false;
    Q_EMIT aboutToReplaceItems();
    // Only the items are emptied: the appearance fields of the previous document stay.
    m_doc.setDocumentPath(QString());
    TableListDocument fields = m_doc.fields();
    fields.items.clear();
    m_doc.replace(fields);
    Q_EMIT documentCleared();
    m_doc.setPRJ_CHANGE(false);
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\deleted.wav"), false);
    return true;
}

bool DocumentCommands::closeCheck(bool fromUser)
{
    if (!m_doc.PRJ_CHANGE())
        return true;
    const Prompter::Answer answer = AskSaveChanges();
    // Only a Cancel from the user blocks closing. A save that failed or was refused becomes Cancel
    // in AskSaveChanges, so it blocks too; any other close goes on whatever the answer.
    return !(answer == Prompter::Answer::Cancel && fromUser);
}
