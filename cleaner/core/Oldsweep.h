#pragma once

#include "InstallFolder.h"
#include "Prompter.h"
#include "Registry.h"
#include "RegistryTree.h"
#include "SuiteErrors.h"
#include "UpdateList.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The prior-install cleaner's run: in the installation folder of the main designer it
// deletes the product's uninstall entries and setup logs that earlier installations left,
// keeps the newest setup log of the folder with its entry, and points the update list
// "iupdates.dat" into the folder when its paths lead elsewhere.
//
// The window only shows what the run tells its View; the run itself needs no widgets.
class Oldsweep
{
public:
    // What the window shows. Every call lets pending window events run, so a close
    // request can arrive (QueryUnload).
    class View
    {
    public:
        virtual ~View() = default;
        virtual void showWindow(const QString &caption, const QString &intro) = 0;
        virtual void showStep(const QString &text) = 0;      // lblShow
        virtual void drawProgress(qint32 value) = 0;         // the progress box
        virtual void showLogSearch(const QString &text) = 0; // lblVerifylog
        virtual void showLogLine(const QString &line) = 0;   // lblVerify, repainted at once
        virtual void clearLogSearch() = 0;                   // both log labels
    };

    struct Environment
    {
        InstallFolder folder;
        Registry &registry;
        Prompter &prompter;
        QString commandLine;               // any text makes the run silent
        std::function<QDateTime()> clock;  // for the error log
        std::function<void(int ms)> pause; // waits, letting window events run
    };

    // How the statements that can fail are numbered in error reports.
    enum Line
    {
        LineLogExists = 36,     // wrkAllSettttings: does the entry's log exist
        LineLogTime = 12,       // the newest-log search: the modification time of a log
        LineLogOpen = 21,       // the confirmation: opening the log
        LineLogRead = 22,       // the confirmation: reading the log
        LineResidentDelete = 57 // wAnyLastLogs: deleting a resident log
    };

    struct LogItem
    {
        QString path;
        QString entry; // the uninstall entry that named it; empty for a resident log
    };

    // The command line the program's arguments make: joined by blanks, an empty argument
    // written as "" (as it stands on the command line), so any argument gives a non-empty
    // command line.
    static QString commandLineOf(const QStringList &arguments);

    explicit Oldsweep(Environment environment);
    void setView(View *view) { m_view = view; }

    // What the program does while its window loads, from the silent switch on: the folder
    // check, then the three cleaning stages. 0 after a run, 2 when the folder is not the
    // main designer's.
    int run();

    bool ShelledRun() const { return m_shelled; }
    bool Working() const { return m_working; }
    bool stopRequested() const { return m_stop; }
    QString CurrentProcName() const { return m_currentProcName; }
    qint32 Progress() const { return m_progress; }

    // The window is about to close: true when it may. While the run works the user is
    // asked; Yes stops the run at its next step.
    bool QueryUnload();

    // The procedures of the run (each records itself in CurrentProcName where it does).
    bool SeeSameFolderTL();
    void wrkAllSettttings();
    void wAnyLastLogs();
    UpdateList::Outcome RebaseUpdateList();
    bool cDoesItExist(const QString &path, SuiteErrors::Error *error = nullptr);
    bool Confir_Mation_If_Varro_File(const QString &log);
    qsizetype Pars_ST_Log_File_Dates_F_Cur(); // index into logFiles, -1 for none
    void pBar(qint32 value);
    QVariant GetRegistryValue(const QString &key, const QString &name,
                              const QVariant &defaultValue = QString());
    void EnumRegistryKeys(const QString &key);
    void DeleteRegistryKey(const QString &key);

    // The working lists.
    QStringList lstIssireg;
    QList<LogItem> logFiles;
    QStringList lstDoAways;
    QStringList lstDoAwayFiles;

    // The message boxes, word for word.
    static Prompter::Message folderMessage();
    static Prompter::Message closeQuestion();
    static Prompter::Message errorMessage(int number, const QString &description, int line,
                                          const QString &source);

private:
    enum class Reaction
    {
        Ignore,
        Retry,
        Abort
    };
    Reaction wrkAllSettttingsFailed(int line, const SuiteErrors::Error &error);
    void WritErrLogToFile(const QString &procedure, int number, int line);
    void PauseUnlessShelled(int ms);
    void showStep(int id);
    bool deleteSetupLog(const QString &path, SuiteErrors::Error *error);
    void setProc(const char *name) { m_currentProcName = QLatin1String(name); }

    Environment m_env;
    View *m_view = nullptr;
    bool m_shelled = false;
    bool m_working = false;
    bool m_stop = false;
    bool m_abortWrk = false;
    // The hive as it was when the entries were listed, read once for the comparison.
    std::optional<RegistryTree> m_snapshot;
    QString m_currentProcName;
    qint32 m_progress = 0;
};
