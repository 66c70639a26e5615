#pragma once

#include "CommonDialogs.h"
#include "ErrorLog.h"
#include "EventSounds.h"
#include "ImporterKinds.h"
#include "InstallFolder.h"
#include "LeftOversSeam.h"
#include "ProjectSettings.h"
#include "Prompter.h"
#include "SuiteErrors.h"
#include "SuiteSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What the importer works with; main() wires the real things, tests their stand-ins.
struct BringoverEnv
{
    InstallFolder folder;
    SuiteSettings &settings;
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds;                 // the importer's sounds ("IPTevtsnds")
    ErrorLog::Clock clock;               // time of the error log's entries
    std::function<void()> processEvents; // lets pending window events run (may be empty)
    LeftOversSeam *leftOvers = nullptr;  // the left-over pictures window (may be null)
};

// What the window shows of the importer's work. Every call has a do-nothing default, so
// the core runs without a window (tests, shelled runs before the window exists).
class BringoverView
{
public:
    virtual ~BringoverView() = default;
    // SetKind applied a row: caption, list patterns and folders.
    virtual void kindApplied(const ImporterKinds::KindRow &) {}
    // A kind was chosen as the menu entries "Case Projects" / "Template Projects" /
    // "Zipped Projects" do (check marks, Label3, Label2, Label4's place).
    virtual void kindChosen(int /*projectKind*/) {}
    // The list report changed: redraw it and scroll to its last line.
    virtual void reportChanged() {}
    // A batch starts: disable the Convert button and the Import folder list, show the
    // hourglass and picProg.
    virtual void batchStarted() {}
    // A batch ended: refresh both lists, enable the button and the list, hide picProg,
    // normal pointer.
    virtual void batchEnded() {}
    // ShowPercentProgress: draw value over scaleWidth with its text ("50.00%").
    virtual void showPercentProgress(int /*value*/, int /*scaleWidth*/, const QString &) {}
    virtual void clearProgress() {}
    // Hourglass on or off (delete).
    virtual void setBusy(bool) {}
    // Shelled runs: Label4 / Label2 texts (bold while a shelled run works) and the
    // Convert button.
    virtual void setStatusTexts(const QString & /*label4*/, const QString & /*label2*/) {}
    virtual void setConvertButtonVisible(bool) {}
    // picProg cleared and, unless text is empty, the text printed on it.
    virtual void showProgressText(const QString & /*text*/) {}
    // ZProgBar: shown (with its bar cleared) or hidden, and its bar drawn up to done of
    // total bytes.
    virtual void showZipProgress(bool /*shown*/) {}
    virtual void zipProgress(qint64 /*done*/, qint64 /*total*/) {}
    // The integrity check starts (true) or ends (false): while it runs the window cannot
    // be closed and the Import folder list, its menu and the Convert button stay disabled;
    // at its end Label2 and Label4 show again what they showed at its start.
    virtual void integrityCheckRunning(bool) {}
};

// The selected entries of the Import folder list, taken when a command starts: the
// command works on this copy whatever happens to the list meanwhile.
struct ListSelection
{
    QString folder;      // the list's folder (Import)
    QStringList entries; // every entry of the list, in list order
    QList<int> selected; // indexes of the selected entries, ascending
    int selectedCount() const { return int(selected.size()); }
};

// Converting zipped projects (kind 2); the archive support fills it in. The core starts
// and ends the batch around it (batchStarted, batchEnded).
class ZippedProjectsSeam
{
public:
    virtual ~ZippedProjectsSeam() = default;
    virtual void convertSelectedArchives(class BringoverCore &, const ListSelection &) {}
};

// The importer's rules without widgets: the window state of frmBringover (kind, auto
// save, problems, the project's settings, the list report) and every operation on
// projects in the Import folder.
class BringoverCore
{
public:
    static constexpr qint64 ErrorLogLimit = 500000;

    BringoverCore(BringoverEnv env, BringoverView *view = nullptr,
                  ZippedProjectsSeam *zipped = nullptr);

    void setView(BringoverView *view);
    BringoverView *viewPtr() const { return m_view; }
    void setZippedSeam(ZippedProjectsSeam *zipped);
    const BringoverEnv &env() const { return m_env; }

    // --- start and close ---------------------------------------------------------
    // Reads the check marks (autoIP, autoIPDZ) and creates the missing folders, then
    // SetKind(0). AutoSave follows "Auto Convert & Save".
    void Form_Load();
    // Saves the check marks of "Delete zipped on convert" and "Auto Convert & Save" and
    // plays the closing sound, waiting for it.
    void Form_Unload();
    // doAll_subfilesexit: Export, Import, CaseProjects, Templates when missing.
    void doAll_subfilesexit();
    // The icon choice zII: 1 to 10, anything else reads as 1.
    int iconChoice() const;
    void saveIconChoice(int n);
    bool soundsOn() const;
    void setSoundsOn(bool on); // "sounds on/off": saved at once as IPTevtsnds

    // --- kinds and texts -----------------------------------------------------------
    int ProjectKind = ImporterKinds::CaseProjects;
    QString DestSubfolder = QStringLiteral("/CaseProjects/");
    QString PictureExt = QStringLiteral(".tlp");
    bool AutoSave = false;
    bool ConversionCancelled = false;
    bool ProblemsSeen = false;
    ProjectSettings::Values projectSettings;
    // Check marks of the menu that persist.
    bool autoIPChecked = false;   // "Auto Convert & Save"
    bool autoIPDZChecked = false; // "Delete zipped on convert"
    bool shelledRun = false;      // a shelled run draws progress in every batch

    // SetKind(k): applies row k (0 to 4); any other k changes nothing.
    void SetKind(int k);
    // The menu entries' kind choice: ProjectKind = kind, SetKind(kind), and the view.
    void chooseKind(int kind);
    const ImporterKinds::KindRow &currentRow() const { return m_row; }
    QString KindText(int id) const;

    // --- folders and lists ----------------------------------------------------------
    QString importFolder() const;
    // The Import folder list: regular files of Import matching the current row's pattern.
    QStringList importEntries() const;
    // The destination list of the current row.
    QStringList destinationEntries() const;
    // Every entry of the Import folder list, all selected.
    ListSelection selectAll() const;
    // cDoesfilExzt: a file or folder (or a link) of that name exists.
    static bool cDoesfilExzt(const QString &path);

    // --- one project ------------------------------------------------------------------
    int ConvertProject(const QString &path, const QString &name, bool autoSave);
    void ReportConversion(const QString &path, const QString &name, int result);
    int RenameProject(const QString &path, const QString &name, const QString &newName);
    void ReportRename(const QString &oldName, const QString &oldPath, const QString &newFileName,
                      int result);
    void DeleteProject(const QString &path);
    // The file the last conversion or rename wrote (empty when none).
    QString lastTarget() const { return m_lastTarget; }

    // --- batches (each on the selection taken at its start) ---------------------------
    void ConvertSelected(const ListSelection &selection);
    // Asks for the new name; an empty answer, a cancel, or a name that holds '/', '\' or
    // NUL or is "." or ".." ends the command.
    void RenameSelected(const ListSelection &selection);
    // The same with the name already asked by the window (checked here all the same).
    void RenameSelected(const ListSelection &selection, const QString &newName);
    static bool acceptableNewName(const QString &newName);
    // Asks "Delete the file(s) from your Import folder?" and deletes on Yes.
    void DeleteSelected(const ListSelection &selection);
    // The deletion after the window has asked and the user answered Yes.
    void DeleteSelectedConfirmed(const ListSelection &selection);
    // A selection of the given entries of folder, all selected, in the given order.
    static ListSelection selectionOf(const QString &folder, const QStringList &entries);
    bool batchRunning() const { return m_batchRunning; }

    // --- list report --------------------------------------------------------------------
    const QStringList &listReport() const { return m_report; }
    void ClearListReport();
    void addReportLines(const QStringList &lines);
    // "Save list report": save dialog, then every line with CR LF. False when cancelled
    // or not written (no message either way).
    bool SaveListReport();

    // --- progress, problems, log ---------------------------------------------------------
    void setProgressScale(int entries) { m_progressScale = entries; }
    int progressScale() const { return m_progressScale; }
    void ShowPercentProgress(int value);
    static QString percentText(int value, int scaleWidth);
    // The problems message after a batch.
    void ShowTemplateProblems();
    static QString templateProblemsText();
    void WritErrLogToFile(const QString &sfName, const QString &sErrorD, const QString &sInBracket);
    ErrorLog errorLog() const;
    // After a shelled conversion with shllprA = 1: removes every regular file and every
    // link (the link itself) directly in Import; never a folder, never recursively.
    void shellCleanUp();

private:
    struct PicturePlan
    {
        QString name; // text after the last separator of the stored path
        bool valid = false;
        QString newPath;
        bool problem = false;
    };
    void readProject(const QString &path, SuiteErrors::Error &error);
    bool pictureInImport(const QString &name) const;
    QString importPicture(const QString &name) const;
    SuiteErrors::Error writeProjectTo(const QString &target);
    void showConversionError(const SuiteErrors::Error &error);
    std::optional<QString> askSaveTarget(const QString &name);
    void logBatchError(const SuiteErrors::Error &error);
    void sound(const char *file);
    void events();
    static bool samePath(const QString &a, const QString &b);

    BringoverEnv m_env;
    BringoverView m_nullView;
    BringoverView *m_view;
    ZippedProjectsSeam m_nullZipped;
    ZippedProjectsSeam *m_zipped;
    ImporterKinds::KindRow m_row;
    QStringList m_report;
    int m_progressScale = 1;
    bool m_batchRunning = false;
    QString m_lastTarget;
    QStringList m_renameMoved; // pictures moved by the rename in progress (new paths)
};
