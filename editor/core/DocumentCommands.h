#pragma once

#include "CommonDialogs.h"
#include "CrdxFormat.h"
#include "EditorDocument.h"
#include "EventSounds.h"
#include "InstallFolder.h"
#include "Prompter.h"

#include <QObject>

// What the document commands need from around them.
struct EditorEnvironment
{
    InstallFolder folder;
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds;
};

// New, Open, Save-As, the "Save changes" question and the close check.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(EditorDocument &document, EditorEnvironment env, QObject *parent = nullptr);

    enum class SaveOutcome
    {
        Saved,
        Cancelled,
        Failed,
        Refused
    };

    // "Save changes": Yes saves; the answer is handed back, Cancel when the save was
    // refused or failed (the work is still unsaved).
    Prompter::Answer AskSaveChanges();
    // Saves to path; an empty path asks for a file name first.
    SaveOutcome SaveDocument(const QString &path);
    // Asks for a file and loads it; false when nothing was opened.
    bool OpenDocument();
    // Loads the file at path as Open does once it is chosen (no question, no dialog).
    bool openFile(const QString &path);
    // Empties the item list; false when the user cancelled.
    bool NewDocument();
    // Whether the main window may close: fromUser is a request from its close box.
    bool closeCheck(bool fromUser);

    static QString fileFilter() { return QStringLiteral("Trackcard (*.crdx)|*.crdx|"); }

    // Step numbers of the save error box.
    enum SaveStep
    {
        StepCreate = 108,
        StepFirstRecord = 110,
        StepItems = 124,
        StepClose = 128
    };

Q_SIGNALS:
    // Before the items are replaced: close the item edit panel without applying and
    // empty the entry box.
    void aboutToReplaceItems();
    // A file was read, completely or up to the failing record.
    void documentOpened(const Crdx::ReadResult &result);
    // The document was emptied by New.
    void documentCleared();

private:
    void showSaveError(int errorNumber, const QString &description, int step);

    EditorDocument &m_doc;
    EditorEnvironment m_env;
};
