#pragma once

// What the importer window hands to the importer's rules (conversion, rename, delete,
// the zipped kind, the integrity check) and what those rules may do to the window.
// main() wires the real rules; tests record the calls.

#include <QString>
#include <QStringList>

namespace Bringover {

// The window as a batch sees it.
class BatchView
{
public:
    virtual ~BatchView() = default;
    virtual void clearReport() = 0;
    // Adds lines to the list report and scrolls to its last line.
    virtual void addReportLines(const QStringList &lines) = 0;
    // ShowPercentProgress on picProg (the zipped kind: ZProgBar with zipBar true).
    virtual void showProgress(int value, int scale, bool zipBar = false) = 0;
    // Texts a batch shows on picProg (the zipped kind).
    virtual void showProgressText(const QString &text) = 0;
    virtual void letEventsRun() = 0;
};

// One batch: the selection taken when it started.
struct BatchInput
{
    int kind = 0;              // ProjectKind
    bool autoSave = false;     // AutoSave
    bool deleteZipped = false; // "Delete zipped on convert"
    bool shelled = false;      // a shelled run (progress is drawn for every project)
    QString importFolder;      // full path of Import
    QStringList selected;      // selected entries of the Import folder list, in list order
};

class ImporterCommands
{
public:
    virtual ~ImporterCommands() = default;
    // ConvertSelected for the kind; true when a project failed (ProblemsSeen).
    virtual bool ConvertSelected(const BatchInput &input, BatchView &view) = 0;
    // RenameSelected with the name the user typed (the window asked and checked it);
    // true when a project failed.
    virtual bool RenameSelected(const BatchInput &input, const QString &newName,
                                BatchView &view) = 0;
    // DeleteSelected after the user answered Yes to the window's question.
    virtual void DeleteSelected(const BatchInput &input, BatchView &view) = 0;
    // The problems box after a batch with problems.
    virtual void ShowTemplateProblems() = 0;
    // After a shelled conversion with shllprA = 1: the regular files (and links
    // themselves) directly in Import.
    virtual void CleanImportFolder(const QString &importFolder) = 0;
    // "Run Integrity Checker" and "/pt", "/pta" (asked first unless shelled).
    virtual void RunIntegrityCheck(bool shelled, BatchView &view) = 0;
    // "___Set Integrity Options": frmIntegopt, modal over the main window.
    virtual void ShowIntegrityOptions() = 0;
};

// Rules not wired yet: every batch does nothing and reports no problem.
// TODO(lead): replace with the importer core's batches when they land.
class UnwiredCommands : public ImporterCommands
{
public:
    bool ConvertSelected(const BatchInput &, BatchView &) override { return false; }
    bool RenameSelected(const BatchInput &, const QString &, BatchView &) override { return false; }
    void DeleteSelected(const BatchInput &, BatchView &) override {}
    void ShowTemplateProblems() override {}
    void CleanImportFolder(const QString &) override {}
    void RunIntegrityCheck(bool, BatchView &) override {}
    void ShowIntegrityOptions() override {}
};

} // namespace Bringover
