/*
 * Drives the uninstall from start to end through run: it lists the setup logs in the installation
 * folder, picks one (asking first when there are several, then taking the newest), and passes it
 * to uninstall. uninstall checks that St6unst.exe can be started, asks for confirmation using the
 * log's title field, deletes the files on the update list and starts the uninstaller detached.
 * Every message goes through m_env.prompter, built by the static message methods here. Form_Load
 * wraps run so that an escaping exception becomes the unexpected-error box.
 */
#include "UnInstaller.h"

#include "Cp1252.h"
#include "DelimitedText.h"
#include "FileLayer.h"
#include "SetupLogs.h"
#include "SuiteErrors.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <new>

namespace {
const QString kTitle = QStringLiteral("UnInstaller");
const QString kCrLf = QStringLiteral("\r\n");
const QString kFailedText =
    QStringLiteral("Error in uninstall log; Try uninstalling through the windows control panel.");

// Error numbers the messages show, as the setup toolkit's users know them.
constexpr int kOutOfMemory = 7;
// Taken from SuiteErrors so that the number shown matches the text SuiteErrors::description
// returns for it.
constexpr int kFileNotFound = SuiteErrors::FileNotFound;
constexpr int kInternalError = 51;

// True when path is a program that can be started: a file (or a link to one) that may be
// executed.
bool canRun(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}
} // namespace

UnInstaller::UnInstaller(Environment environment) : m_env(std::move(environment)) {}

QString UnInstaller::QuoteIfNeeded(const QString &text)
{
    // Only blanks and commas trigger quoting, e.g. "/opt/My App/St6unst.log" becomes "\"/opt/My
    // App/St6unst.log\"" while "/opt/app/x.log" stays as it is.
    if (text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char(',')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

Prompter::Message UnInstaller::confirmMessage(const QString &title)
{
    // The title passed in still starts at its opening double quote, so the box reads Are you sure
    // you want to uninstall   "Title" with the quote marks shown.
    return {QStringLiteral("Are you sure you want to uninstall   ") + title,
            QStringLiteral("Confirm uninstall"),
            Prompter::Buttons::YesNo,
            Prompter::Icon::Exclamation,
            1,
            false};
}

Prompter::Message UnInstaller::severalLogsMessage()
{
    const QStringList lines = {
        QStringLiteral("There were multiple uninstall log files found!"),
        QString(),
        QStringLiteral("You should always uninstall a prior or older version of this"),
        QStringLiteral("program before Installing a newer version."),
        QStringLiteral("By default you should always uninstall your programs from your"),
        QStringLiteral("[Add/Remove Programs] in your Control Panel."),
        QString(),
        QStringLiteral("By doing the above mentioned you will keep your uninstall"),
        QStringLiteral("log up to date and this will keep out multiple log files in your"),
        QStringLiteral("[Add/Remove Programs] list in your Control Panel."),
        QStringLiteral("This will also keep your computer clean of unwanted"),
        QStringLiteral("uninstall files and free up disk space."),
        QString(),
        QStringLiteral("Would you like the ") + kTitle,
        QStringLiteral("to attempt to uninstall your program now?"),
    };
    // The empty entries in lines become blank lines, because joining gives two CR LF pairs in a
    // row.
    return {lines.join(kCrLf),           kTitle, Prompter::Buttons::YesNo,
            Prompter::Icon::Exclamation, 0,      false};
}

Prompter::Message UnInstaller::noLogMessage()
{
    const QStringList lines = {
        QStringLiteral("The ") + QStringLiteral("St6unst") + QStringLiteral(".log "),
        QStringLiteral("File was not found in the application path!"),
        QString(),
        QStringLiteral("Try uninstalling the program through the windows control panel."),
    };
    return {lines.join(kCrLf), kTitle, Prompter::Buttons::Ok, Prompter::Icon::Critical, 0, true};
}

Prompter::Message UnInstaller::uninstallFailedMessage()
{
    return {kFailedText, kTitle, Prompter::Buttons::Ok, Prompter::Icon::Exclamation, 0, true};
}

Prompter::Message UnInstaller::unexpectedErrorMessage(int number, const QString &description)
{
    const QStringList lines = {
        QStringLiteral("Error ") + QString::number(number),
        QStringLiteral("Error") + QStringLiteral(": ") + description,
        QString(),
        kFailedText,
    };
    return {lines.join(kCrLf), kTitle, Prompter::Buttons::Ok, Prompter::Icon::Exclamation, 0, true};
}

QStringList UnInstaller::setupLogs() const
{
    return SetupLogs::list(m_env.folder.path());
}

UnInstaller::Choice UnInstaller::newestLog(const QStringList &logs) const
{
    QStringList paths;
    // The paths keep the order of logs, so the index SetupLogs::newest returns also selects the
    // matching bare name in logs.
    for (const QString &name : logs)
        paths << m_env.folder.path() + QLatin1Char('/') + name;
    const SetupLogs::Newest newest = SetupLogs::newest(paths);
    Choice choice;
    // A single unreadable date fails the whole choice, even when the other logs could be compared.
    if (!newest.unreadable.isEmpty() || newest.index < 0) {
        choice.errorNumber = kFileNotFound;
        choice.errorDescription = SuiteErrors::description(kFileNotFound);
        return choice;
    }
    // The newest file's own name: a name rebuilt from "St6unst." and its last three
    // characters could name another, older log ("St6unst.LOG" beside "st6unst.log").
    choice.logName = logs.at(newest.index);
    return choice;
}

UnInstaller::Command UnInstaller::uninstallCommand(const QString &logName) const
{
    const QString program =
        m_env.windowsFolder + QLatin1Char('/') + QStringLiteral("St6unst") + QStringLiteral(".exe");
    const QString log = m_env.folder.path() + QLatin1Char('/') + logName;
    Command command;
    // commandLine is the quoted text form. request passes the log as its own argument, so it needs
    // no quotes, e.g. -n and "/opt/My App/St6unst.log".
    command.commandLine = QuoteIfNeeded(program) + QStringLiteral(" -n ") + QuoteIfNeeded(log);
    command.request = {program, {QStringLiteral("-n"), log}, {}};
    return command;
}

UnInstaller::Confirmation UnInstaller::Confirm(const QString &logName)
{
    const auto read = FileLayer::readWholeFile(m_env.folder.path() + QLatin1Char('/') + logName);
    if (!read.ok)
        return Confirmation::Unreadable;
    DelimitedReader reader(Cp1252::decode(read.bytes));
    QString titleField;
    // titleField keeps the last field that was read. When no field holds the marker, it ends as
    // the file's last field, or stays empty for a file with no fields, and the quote search below
    // runs on that.
    while (const auto field = reader.next()) {
        titleField = field->text;
        if (titleField.contains(QLatin1String("CONFIG: Title:"), Qt::CaseInsensitive))
            break;
    }
    const qsizetype quote = titleField.indexOf(QLatin1Char('"'));
    // A title field with no double quote gives Yes without asking, so the uninstall goes on
    // unconfirmed.
    if (quote < 0)
        return Confirmation::Yes;
    const auto answer = m_env.prompter.ask(confirmMessage(titleField.mid(quote)));
    return answer == Prompter::Answer::Yes ? Confirmation::Yes : Confirmation::No;
}

QStringList UnInstaller::readUpdateList(const QByteArray &bytes)
{
    return DelimitedReader(Cp1252::decode(bytes)).readAll();
}

bool UnInstaller::removeUpdateFiles()
{
    const QString list = m_env.folder.path() + QStringLiteral("/iupdates.dat");
    // Having no update list counts as success: there is nothing to delete.
    if (!FileOrFolderExists(list))
        return true;
    const auto read = FileLayer::readWholeFile(list);
    if (!read.ok)
        return true; // left alone; the uninstall goes on
    const QStringList entries = readUpdateList(read.bytes);
    // The loop takes path by value so that the separator can be rewritten for this entry alone.
    for (QString path : entries) {
        // Paths written on the other desktop carry '\' as their separator.
        if (!FileOrFolderExists(path) && path.contains(QLatin1Char('\\')))
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Only full paths: a relative one would depend on where the program was started.
        if (!QDir::isAbsolutePath(path) || !FileOrFolderExists(path))
            continue;
        FileLayer::removeFile(path); // a folder or a file that cannot be deleted is skipped
    }
    // The result depends only on deleting the list. Entries that could not be deleted do not
    // change it.
    return FileLayer::removeFile(list);
}

UnInstaller::Outcome UnInstaller::uninstall(const QString &logName)
{
    // The command is built first so that canRun checks exactly the program that startDetached will
    // later start.
    const Command command = uninstallCommand(logName);
    // The setup's uninstaller must be there to take over before anything is deleted: the
    // update list is what a later uninstall would need.
    if (!canRun(command.request.program))
        return Outcome::Failed;
    switch (Confirm(logName)) {
    case Confirmation::Unreadable:
        return Outcome::Failed;
    case Confirmation::No:
        return Outcome::Refused;
    case Confirmation::Yes:
        break;
    }
    // When the list cannot be deleted, the uninstaller is not started.
    if (!removeUpdateFiles())
        return Outcome::Failed;
    // The uninstaller is started and not waited for, so Started only means it was launched.
    return m_env.launcher.startDetached(command.request).ok ? Outcome::Started : Outcome::Failed;
}

UnInstaller::Outcome UnInstaller::run()
{
    const QStringList logs = setupLogs();
    QString logName;
    if (logs.isEmpty()) {
        m_env.prompter.ask(noLogMessage());
        return Outcome::NoLog;
    }
    // A single log is used directly, with no several-logs question and no date check.
    if (logs.size() == 1) {
        logName = logs.first();
    } else {
        if (m_env.prompter.ask(severalLogsMessage()) != Prompter::Answer::Yes)
            return Outcome::Declined;
        const Choice choice = newestLog(logs);
        if (choice.errorNumber != 0) {
            m_env.prompter.ask(unexpectedErrorMessage(choice.errorNumber, choice.errorDescription));
            return Outcome::UnexpectedError;
        }
        logName = choice.logName;
    }
    const Outcome outcome = uninstall(logName);
    // Only Failed shows a box here. Refused and Started end silently, since the user just answered
    // or the uninstaller has taken over.
    if (outcome == Outcome::Failed)
        m_env.prompter.ask(uninstallFailedMessage());
    return outcome;
}

UnInstaller::Outcome UnInstaller::Form_Load()
{
    // Nothing below throws by design; this is the last line for what nobody foresaw.
    try {
        return run();
    } catch (const std::bad_alloc &) {
        // bad_alloc derives from std::exception, so it has to be caught first or its handler would
        // never run.
        m_env.prompter.ask(unexpectedErrorMessage(kOutOfMemory, QStringLiteral("Out of memory")));
    } catch (const std::exception &e) {
        m_env.prompter.ask(
            unexpectedErrorMessage(kInternalError, QString::fromLocal8Bit(e.what())));
    }
    // This line is reached only after one of the handlers has shown its message.
    return Outcome::UnexpectedError;
}
