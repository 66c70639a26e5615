/*
 * Runs the prior-install cleanup: run checks the folder, then calls wrkAllSettttings, wAnyLastLogs
 * and RebaseUpdateList in order, and skips each once m_stop is set. wrkAllSettttings fills the
 * sorted lists lstIssireg, lstDoAways and lstDoAwayFiles and the logFiles candidates. It keeps
 * only the newest product log and deletes the other entries and logs. wAnyLastLogs then reuses
 * those members to thin out the setup logs in the install folder itself. A non-empty command line
 * marks a shelled (silent) run, which skips pauses, dialogs and error log writing. A Yes to the
 * close question sets m_stop, and an Abort in the error dialog sets m_abortWrk; the loops test
 * both between steps.
 */
#include "Oldsweep.h"

#include "CleanerRules.h"
#include "CleanerStrings.h"
#include "Cp1252.h"
#include "ErrorLog.h"
#include "FileLayer.h"
#include "RegistryQuery.h"
#include "SetupLogs.h"
#include "StartupRules.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {
const QString kProgramName = QStringLiteral("Oldsweep");
const QString kErrorLogName = QStringLiteral("errorlog.dat");
constexpr qint64 kErrorLogLimit = 100000;

// A sorted list: alphabetical without regard to letter case, duplicates kept (a new item
// goes after its equals).
void addSorted(QStringList &list, const QString &item)
{
    // upper_bound puts a new item after every item equal to it. Adding "b" to ["a", "B"] gives
    // ["a", "B", "b"].
    const auto at =
        std::upper_bound(list.begin(), list.end(), item, [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    list.insert(at, item);
}

// The value as text, whatever its type.
QString textOf(const QVariant &value)
{
    // Registry byte values are read as Windows-1252 text; every other type goes through QVariant's
    // own conversion.
    if (value.typeId() == QMetaType::QByteArray)
        return Cp1252::decode(value.toByteArray());
    return value.toString();
}

// Whether two paths reach one and the same file.
bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same file.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}
} // namespace

QString Oldsweep::commandLineOf(const QStringList &arguments)
{
    QStringList words;
    for (const QString &argument : arguments)
        words << (argument.isEmpty() ? QStringLiteral("\"\"") : argument);
    return words.join(QLatin1Char(' '));
}

Oldsweep::Oldsweep(Environment environment) : m_env(std::move(environment)) {}

Prompter::Message Oldsweep::folderMessage()
{
    return {CleanerStrings::text(1026) + QLatin1Char('\n') + CleanerStrings::text(1027) +
                QLatin1Char('\n'),
            CleanerStrings::text(1028),
            Prompter::Buttons::Ok,
            Prompter::Icon::Critical,
            0,
            true};
}

Prompter::Message Oldsweep::closeQuestion()
{
    return {CleanerStrings::text(1020) + QStringLiteral("\n\n") + CleanerStrings::text(1021) +
                QStringLiteral("\n\n\n") + CleanerStrings::text(1022) + QStringLiteral("\n\n\n"),
            CleanerStrings::text(1023),
            Prompter::Buttons::YesNo,
            Prompter::Icon::Critical,
            1,
            true};
}

Prompter::Message Oldsweep::errorMessage(int number, const QString &description, int line,
                                         const QString &source)
{
    return {CleanerStrings::text(1025) + QString::number(number) + QStringLiteral("\n\n") +
                description + QStringLiteral("\n\n") + QStringLiteral("Error Line: ") +
                QString::number(line) + QLatin1Char('\n') + QStringLiteral("Error Source: ") +
                source + QLatin1Char('\n'),
            kProgramName,
            Prompter::Buttons::AbortRetryIgnore,
            Prompter::Icon::Exclamation,
            0,
            false};
}

int Oldsweep::run()
{
    // Every later choice between silent and interactive behaviour reads m_shelled, so it is set
    // before anything else.
    m_shelled = !m_env.commandLine.isEmpty();
    // Exit code 2 means the main program was not found in the install folder.
    if (!SeeSameFolderTL())
        return 2;
    setProc("JLoad");
    if (m_view)
        m_view->showWindow(CleanerStrings::text(1011), CleanerStrings::text(1001));
    // While m_working is true, QueryUnload asks before letting the window close.
    m_working = true;
    // An abort inside wrkAllSettttings sets only m_abortWrk, so wAnyLastLogs and RebaseUpdateList
    // still run afterwards.
    if (!m_stop)
        wrkAllSettttings();
    if (!m_stop)
        wAnyLastLogs();
    if (!m_stop)
        RebaseUpdateList();
    m_working = false;
    return 0;
}

bool Oldsweep::QueryUnload()
{
    if (!m_working)
        return true;
    // Any answer but Yes keeps the window open and the work going.
    if (m_env.prompter.ask(closeQuestion()) != Prompter::Answer::Yes)
        return false;
    m_working = false;
    // The work loops test m_stop between steps and return early, leaving the remaining steps
    // undone.
    m_stop = true;
    return true;
}

bool Oldsweep::SeeSameFolderTL()
{
    if (FileOrFolderExists(m_env.folder.entry(QLatin1String(kMainProgram))))
        return true;
    if (!m_shelled)
        m_env.prompter.ask(folderMessage());
    return false;
}

void Oldsweep::PauseUnlessShelled(int ms)
{
    // Pauses happen only in interactive runs, and only when a pause callback was supplied.
    if (!m_shelled && m_env.pause)
        m_env.pause(ms);
}

void Oldsweep::showStep(int id)
{
    if (m_view)
        m_view->showStep(CleanerStrings::text(id));
}

void Oldsweep::pBar(qint32 value)
{
    setProc("pBar");
    if (m_view)
        m_view->drawProgress(value);
}

void Oldsweep::WritErrLogToFile(const QString &procedure, int number, int line)
{
    // A shelled run writes no error log.
    if (m_shelled)
        return;
    // The log is errorlog.dat in the install folder, capped at 100000.
    const ErrorLog log(m_env.folder.path(), kErrorLogName, kErrorLogLimit, m_env.clock);
    log.WritErrLogToFile(procedure, QString::number(number),
                         QStringLiteral("Error line:") + QString::number(line));
}

Oldsweep::Reaction Oldsweep::wrkAllSettttingsFailed(int line, const SuiteErrors::Error &error)
{
    WritErrLogToFile(m_currentProcName, error.number, line);
    // A shelled run never shows the dialog and always carries on as if Ignore had been chosen.
    if (m_shelled)
        return Reaction::Ignore;
    switch (m_env.prompter.ask(
        errorMessage(error.number, error.description, line, m_currentProcName))) {
    case Prompter::Answer::Abort:
        // Clearing m_working lets the window close later without the close question.
        m_working = false;
        m_abortWrk = true;
        return Reaction::Abort;
    case Prompter::Answer::Retry:
        return Reaction::Retry;
    default:
        return Reaction::Ignore;
    }
}

QVariant Oldsweep::GetRegistryValue(const QString &key, const QString &name,
                                    const QVariant &defaultValue)
{
    setProc("GetRegistryValue");
    // While the snapshot from EnumRegistryKeys is held, values come from it rather than from the
    // live registry. A key missing from the source in use gives defaultValue.
    if (m_snapshot) {
        if (!m_snapshot->keyExists(key))
            return defaultValue;
        return queriedValue(m_snapshot->value(key, name));
    }
    if (!m_env.registry.keyExists(key))
        return defaultValue;
    return queriedValue(m_env.registry.value(key, name));
}

void Oldsweep::EnumRegistryKeys(const QString &key)
{
    setProc("EnumRegistryKeys");
    m_snapshot.reset();
    // If read never calls back, the snapshot stays empty and the subkeys come from the live
    // registry.
    m_env.registry.read([this](const RegistryTree &tree) { m_snapshot = tree; });
    const QStringList names = m_snapshot ? m_snapshot->subKeys(key) : m_env.registry.subKeys(key);
    // lstIssireg is not cleared here; wrkAllSettttings empties it before calling.
    for (const QString &name : names)
        if (CleanerRules::isSetupToolkitEntry(name))
            addSorted(lstIssireg, name);
}

void Oldsweep::DeleteRegistryKey(const QString &key)
{
    setProc("DeleteRegistryKey");
    m_env.registry.deleteKey(key); // an entry that cannot be deleted stays, unreported
}

bool Oldsweep::cDoesItExist(const QString &path, SuiteErrors::Error *error)
{
    setProc("cDoesItExist");
    const CleanerRules::Existence e = CleanerRules::lookUp(path);
    // Passing no error pointer drops any lookup error; the result is then false.
    if (error)
        *error = e.error;
    return e.exists;
}

qsizetype Oldsweep::Pars_ST_Log_File_Dates_F_Cur()
{
    setProc("Pars_ST_Log_File_Dates_F_Cur");
    QStringList paths;
    for (const LogItem &item : logFiles)
        paths << item.path;
    const SetupLogs::Newest newest = SetupLogs::newest(paths);
    // A log whose time cannot be read is passed over, and reported.
    for (qsizetype i = 0; i < newest.unreadable.size(); ++i)
        WritErrLogToFile(m_currentProcName, SuiteErrors::FileNotFound, LineLogTime);
    PauseUnlessShelled(1000);
    // The index refers to logFiles; a negative value means no newest log was found.
    return newest.index;
}

bool Oldsweep::Confir_Mation_If_Varro_File(const QString &log)
{
    if (m_view)
        m_view->showLogSearch(CleanerStrings::text(1024));
    bool truncated = false;
    const FileLayer::ReadResult read =
        FileLayer::readFirstPart(log, CleanerRules::kLogReadLimit, &truncated);
    bool confirmed = false;
    if (read.ok) {
        confirmed =
            CleanerRules::confirmsProduct(read.bytes, truncated, [this](const QString &line) {
                if (m_view)
                    m_view->showLogLine(line);
            });
    } else {
        // Why it could not be read: gone, a folder, a pipe or device, a failed read.
        struct stat st
        {
        };
        const bool present = ::lstat(QFile::encodeName(log).constData(), &st) == 0;
        // lstat tells a missing file (FileNotFound) from one that is there but unreadable
        // (PathFileAccess). An unreadable log is never confirmed.
        const int number = !present ? SuiteErrors::FileNotFound : SuiteErrors::PathFileAccess;
        WritErrLogToFile(QStringLiteral("Confir_Mation_If_Varro_File"), number, LineLogOpen);
    }
    PauseUnlessShelled(300);
    if (m_view)
        m_view->clearLogSearch();
    return confirmed;
}

bool Oldsweep::deleteSetupLog(const QString &path, SuiteErrors::Error *error)
{
    // A registry value or a folder listing decides which file goes: only a file named like
    // a setup log, and a link itself, never what it points to.
    struct stat st
    {
    };
    const QByteArray name = QFile::encodeName(path);
    // The file must have a setup-log name, must exist and must not be a folder; otherwise
    // PathFileAccess. error is written without a check, so the caller must pass one.
    if (!SetupLogs::isSetupLogName(baseNameOfAnyPath(path)) ||
        ::lstat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode)) {
        *error = SuiteErrors::make(SuiteErrors::PathFileAccess);
        return false;
    }
    // errno is cleared first, so a failure that sets no errno is reported as PathFileAccess rather
    // than as a stale code.
    errno = 0;
    if (FileLayer::removeFile(path))
        return true;
    *error =
        errno != 0 ? SuiteErrors::fromErrno(errno) : SuiteErrors::make(SuiteErrors::PathFileAccess);
    return false;
}

void Oldsweep::wrkAllSettttings()
{
    setProc("wrkAllSettttings");
    // Each run of this step starts from empty lists and no pending abort.
    m_abortWrk = false;
    lstDoAways.clear();
    lstDoAwayFiles.clear();
    logFiles.clear();
    lstIssireg.clear();
    showStep(1002);
    pBar(1);
    PauseUnlessShelled(1500);
    if (m_stop)
        return;

    EnumRegistryKeys(CleanerRules::kUninstallKey);
    // The bar stands at 14 after the scan and rises by 2 per entry, so three entries bring it to
    // 20.
    m_progress = 14;
    pBar(m_progress);
    PauseUnlessShelled(1000);

    showStep(1003);
    for (const QString &name : std::as_const(lstIssireg)) {
        if (m_stop || m_abortWrk)
            return;
        const QString key = CleanerRules::kUninstallKey + QLatin1Char('\\') + name;
        if (!CleanerRules::isProductEntry(
                textOf(GetRegistryValue(key, QStringLiteral("DisplayName")))))
            continue;
        const QString us = textOf(GetRegistryValue(key, QStringLiteral("UninstallString")));
        // Entries whose uninstall command has no quoted path add nothing to the lists, though they
        // still advance the bar.
        if (const std::optional<QString> logPath = CleanerRules::logPathOfCommand(us)) {
            pBar(m_progress);
            PauseUnlessShelled(1000);
            if (m_stop)
                return;
            setProc("ReplaceQuotes");
            const QString &log = *logPath;
            bool exists = false;
            bool known = false;
            for (;;) {
                SuiteErrors::Error error;
                // Retry repeats the lookup until it succeeds or the answer is Ignore or Abort.
                exists = cDoesItExist(log, &error);
                if (!error.isError()) {
                    known = true;
                    break;
                }
                const Reaction r = wrkAllSettttingsFailed(LineLogExists, error);
                if (r == Reaction::Abort)
                    return;
                if (r == Reaction::Ignore)
                    break; // an entry whose log cannot be looked up stays untouched
            }
            // A log in the install folder becomes a candidate for keeping. A log elsewhere goes
            // along with its entry. An entry whose log is known to be gone goes alone.
            if (known && exists) {
                if (isSameFolder(CleanerRules::folderOfPath(log), m_env.folder.path())) {
                    logFiles.append({log, name});
                } else {
                    addSorted(lstDoAways, name);
                    addSorted(lstDoAwayFiles, log);
                }
            } else if (known) {
                addSorted(lstDoAways, name);
            }
        }
        m_progress += 2;
    }

    // Dropping the snapshot makes later registry reads and deletions see the live registry.
    m_snapshot.reset();

    showStep(1004);
    const qsizetype newest = Pars_ST_Log_File_Dates_F_Cur();
    pBar(m_progress);
    PauseUnlessShelled(1000);
    if (m_stop || m_abortWrk)
        return;

    QString kept;
    if (newest >= 0) {
        showStep(1005);
        // Only the newest log stays; every other candidate's entry is queued for deletion.
        kept = logFiles.at(newest).path;
        for (qsizetype i = 0; i < logFiles.size(); ++i) {
            if (i != newest) {
                pBar(m_progress);
                addSorted(lstDoAways, logFiles.at(i).entry);
                // Two entries may name the same log: the entry goes, the newest log stays.
                if (!sameFile(logFiles.at(i).path, kept))
                    addSorted(lstDoAwayFiles, logFiles.at(i).path);
                PauseUnlessShelled(1000);
                if (m_stop)
                    return;
            }
            m_progress += 2;
        }
    }

    showStep(1006);
    // A silent run with two or more entries deletes them all in one change call. With one entry,
    // or interactively, the loop below deletes them one by one.
    if (m_shelled && lstDoAways.size() > 1 && !m_stop && !m_abortWrk) {
        // Nobody watches a silent run: every entry in one write of the hive.
        setProc("DeleteRegistryKey");
        m_env.registry.change([this](RegistryTree &tree) {
            bool any = false;
            for (const QString &name : std::as_const(lstDoAways))
                any = tree.deleteKey(CleanerRules::kUninstallKey + QLatin1Char('\\') + name) ==
                          RegistryStatus::Ok ||
                      any;
            // The change reports Ok when at least one key was deleted, NotFound when none was.
            return any ? RegistryStatus::Ok : RegistryStatus::NotFound;
        });
        for (qsizetype i = 0; i < lstDoAways.size(); ++i) {
            pBar(m_progress);
            m_progress += 2;
        }
    }
    for (const QString &name : std::as_const(lstDoAways)) {
        // After the batched deletion the loop stops at once, so no entry is deleted twice.
        if (m_shelled && lstDoAways.size() > 1)
            break;
        if (m_stop || m_abortWrk)
            return;
        pBar(m_progress);
        m_progress += 2;
        DeleteRegistryKey(CleanerRules::kUninstallKey + QLatin1Char('\\') + name);
        PauseUnlessShelled(1000);
    }

    showStep(1007);
    for (const QString &log : std::as_const(lstDoAwayFiles)) {
        if (m_stop || m_abortWrk)
            return;
        // The log that stays is never deleted, under whatever name it is reached.
        if (Confir_Mation_If_Varro_File(log) && (kept.isEmpty() || !sameFile(log, kept))) {
            SuiteErrors::Error ignored;
            deleteSetupLog(log, &ignored); // a failed deletion is skipped, unreported
        }
        pBar(m_progress);
        m_progress += 2;
        PauseUnlessShelled(1000);
    }
}

void Oldsweep::wAnyLastLogs()
{
    setProc("wAnyLastLogs");
    const QStringList names = SetupLogs::list(m_env.folder.path());
    lstDoAways.clear();
    lstDoAwayFiles.clear();
    logFiles.clear();
    // With fewer than two setup logs in the folder there is nothing to choose between, so the
    // thinning is skipped.
    if (names.size() >= 2) {
        for (const QString &name : names)
            logFiles.append({m_env.folder.path() + QLatin1Char('/') + name, QString()});
        showStep(1004);
        const qsizetype newest = Pars_ST_Log_File_Dates_F_Cur();
        showStep(1012);
        // The bar shows one more than m_progress here, which still rises by 2 per log.
        pBar(m_progress + 1);
        PauseUnlessShelled(1000);
        if (m_stop)
            return;
        if (newest >= 0) {
            const QString kept = logFiles.at(newest).path;
            for (qsizetype i = 0; i < logFiles.size(); ++i) {
                // The newest log stays, also when another name (a link) reaches it.
                if (i != newest && !sameFile(logFiles.at(i).path, kept)) {
                    addSorted(lstDoAwayFiles, logFiles.at(i).path);
                    pBar(m_progress + 1);
                    PauseUnlessShelled(1000);
                    if (m_stop)
                        return;
                }
                m_progress += 2;
            }
            for (const QString &log : std::as_const(lstDoAwayFiles)) {
                if (m_stop)
                    return;
                if (Confir_Mation_If_Varro_File(log)) {
                    SuiteErrors::Error error;
                    if (!deleteSetupLog(log, &error))
                        WritErrLogToFile(m_currentProcName, error.number, LineResidentDelete);
                }
                pBar(m_progress + 1);
                m_progress += 2;
                PauseUnlessShelled(1000);
            }
        }
    }
    // Only m_stop ends this step early; m_abortWrk is not checked here.
    if (m_stop)
        return;
    showStep(1008);
    PauseUnlessShelled(500);
    showStep(1009);
    PauseUnlessShelled(500);
    showStep(1010);
    if (m_view)
        m_view->drawProgress(100); // the full width of the box
    PauseUnlessShelled(1000);
}

UpdateList::Outcome Oldsweep::RebaseUpdateList()
{
    // The existence test passes no error pointer, so a path that cannot be looked up counts as
    // absent.
    return UpdateList::RebaseUpdateList(m_env.folder.path(),
                                        [this](const QString &path) { return cDoesItExist(path); });
}
