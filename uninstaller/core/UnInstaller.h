#pragma once

#include "InstallFolder.h"
#include "ProcessLauncher.h"
#include "Prompter.h"

#include <QString>
#include <QStringList>

// The uninstall front end ("FH-UnInstaller"). It finds the setup log the setup left in
// the installation folder, asks the user, deletes the files later updates added (the
// update list "iupdates.dat") and starts the setup's own uninstaller "St6unst.exe" on
// that log. It never shows a window of its own: everything is said in message boxes.
class UnInstaller
{
public:
    struct Environment
    {
        InstallFolder folder;  // where the suite is installed
        QString windowsFolder; // where St6unst.exe lives (see WindowsFolder.h)
        Prompter &prompter;
        ProcessLauncher &launcher;
    };

    // How a run ended (for callers and tests; the user only sees the message boxes).
    enum class Outcome
    {
        Started,        // the setup's uninstaller was started
        Refused,        // No to the confirmation
        Declined,       // No to the several-logs question
        NoLog,          // no setup log in the folder
        Failed,         // the uninstall-failed message was shown
        UnexpectedError // the unexpected-error message was shown
    };

    // The command that starts the setup's uninstaller: the command line as the setup
    // toolkit knows it, and the same as a program with its arguments.
    struct Command
    {
        QString commandLine;
        ProcessLauncher::Request request;
    };

    explicit UnInstaller(Environment environment);

    // Everything the program does while its main window loads; the program ends afterwards.
    Outcome Form_Load();

    // The setup logs "St6unst.*" of the installation folder (letter case ignored, hidden
    // files and folders left out), in alphabetical order.
    QStringList setupLogs() const;
    // Of several logs, the one to use: the newest by file date (the first listed wins a
    // tie), by its own name. When a log's date cannot be read (it went away),
    // errorNumber is set instead.
    struct Choice
    {
        QString logName;
        int errorNumber = 0;
        QString errorDescription;
    };
    Choice newestLog(const QStringList &logs) const;

    Command uninstallCommand(const QString &logName) const;

    enum class Confirmation
    {
        Yes,
        No,
        Unreadable
    };
    Confirmation Confirm(const QString &logName);

    // Deletes the files the update list names, then the list. False when the list was
    // read but could not be deleted.
    bool removeUpdateFiles();
    // The entries of the update list "iupdates.dat": its delimited text fields, one path
    // each, as written (a path from the other desktop may carry '\').
    static QStringList readUpdateList(const QByteArray &bytes);

    // The text in double quotes when it holds a blank or a comma, else unchanged.
    static QString QuoteIfNeeded(const QString &text);

    // The message boxes, word for word.
    static Prompter::Message confirmMessage(const QString &title);
    static Prompter::Message severalLogsMessage();
    static Prompter::Message noLogMessage();
    static Prompter::Message uninstallFailedMessage();
    static Prompter::Message unexpectedErrorMessage(int number, const QString &description);

private:
    Outcome run();
    // Started, Refused or Failed. Fails without asking or deleting anything when the
    // setup's uninstaller is no file that can be run.
    Outcome uninstall(const QString &logName);

    Environment m_env;
};
