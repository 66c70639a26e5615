#pragma once

#include "InstallFolder.h"
#include "SuiteSettings.h"

#include <QString>

#include <functional>

// The update launcher's rules. Relayer is started with a switch character and one word:
//   "uud"   puts the downloaded updater UpdtTemp/TLupdt.exe in service as TLupdt.exe;
//   a number n  deletes the file registered under key n of section "Relayer" and then
//               clears that section.
// It acts only in the suite's registered installation folder ("dfPath" of "CColors"),
// the same folder as its own however either is spelled (links, "..", a trailing '/').
// It asks nothing and reports nothing; its window shows for a few seconds and it ends.
class Relayer
{
public:
    static constexpr int Timer1Interval = 2000; // from the job (or the start) to the end
    static constexpr int JobDelay = 1000;       // Timer2 for a number or another word
    static constexpr int UpdateJobDelay = 3000; // Timer2 for "uud"

    enum class Look
    {
        Plain,    // normal size with the background picture
        Update,   // normal size, no background picture, Image1 shown
        Maximised // maximised, the background picture at the top left on black
    };

    // What the window does after loading.
    struct Start
    {
        Look look = Look::Plain;
        int jobDelay = 0; // Timer2's interval; 0: no job, Timer1 runs at once
    };

    // What a job did (for tests; the program reports nothing).
    enum class JobResult
    {
        Nothing,
        FileDeleted,      // the registered file was deleted and the section cleared
        FileNotDeleted,   // the registered path could not be deleted; the section is cleared
        UpdaterInstalled, // the downloaded updater is in service and the download is gone
        UpdaterInstalledDownloadKept, // in service, but the download could not be deleted
        UpdaterNotInstalled // the copy could not be completed; both copies are as they were
    };

    // letEventsRun lets pending window events run between file operations.
    Relayer(InstallFolder folder, SuiteSettings &settings, QString commandLine,
            std::function<void()> letEventsRun = {});

    // Window load: the "dfPath" check and the argument decide the look and the job delay.
    Start Form_Load() const;
    // Timer2: the job.
    JobResult runJob();

    QString argument() const { return argumentOf(m_commandLine); }

    // The command-line text without its first character (the switch character).
    static QString argumentOf(const QString &commandLine);
    // The general number test: optional blanks, an optional sign, digits with an optional
    // decimal point, an optional exponent ("7", " 7 ", "-7", "7.0", ".5", "1e3").
    static bool IsNumeric(const QString &text);

    // Puts UpdtTemp/TLupdt.exe in service without ever losing a copy: the download is
    // copied to a temporary file beside TLupdt.exe, checked byte for byte, and renamed
    // over TLupdt.exe in one step; only then is the download deleted. When any step fails
    // the temporary file is removed and both copies stay as they were.
    static JobResult installUpdater(const InstallFolder &folder,
                                    const std::function<void()> &letEventsRun = {});

    // Test hook: called before each step of installUpdater ("copy", "check", "replace")
    // with the target path; returning false makes that step fail. Reset with {}.
    using FaultHook = std::function<bool(const char *step, const QString &path)>;
    static void setFaultHook(FaultHook hook);

private:
    JobResult deleteRegisteredFile();
    void letEventsRun() const;

    InstallFolder m_folder;
    SuiteSettings &m_settings;
    QString m_commandLine;
    std::function<void()> m_letEventsRun;
};
