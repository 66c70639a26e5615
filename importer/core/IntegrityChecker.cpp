#include "IntegrityChecker.h"

#include "CHelp.h"
#include "ImportFiles.h"
#include "ImporterKinds.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// A regular file itself, not a link to one.
bool isPlainFile(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void events(BringoverCore &core)
{
    if (core.env().processEvents)
        core.env().processEvents();
}

// Ends the check's lock on the window on every way out.
struct RunningGuard
{
    BringoverView &view;
    explicit RunningGuard(BringoverView &v) : view(v) { view.integrityCheckRunning(true); }
    ~RunningGuard() { view.integrityCheckRunning(false); }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;
};

} // namespace

Prompter::Message IntegrityChecker::question()
{
    Prompter::Message m;
    m.title = QStringLiteral("Run integrity checker?");
    m.text =
        QStringList{
            QStringLiteral(
                "The integrity checker attempts to import all projects and templates, then"),
            QStringLiteral("checks for the path and project files associated with that project or "
                           "template."),
            QStringLiteral(
                "If any project or template shows discrepancies they will be displayed in "
                "a list."),
            QStringLiteral(
                "You can then attempt to search your drives for all projects located else "
                "where"),
            QStringLiteral("and determine whether to restore the file or delete the file."),
            QString(),
            QStringLiteral("Do you want to run the integrity checker now?")}
            .join(QLatin1Char('\n'));
    m.buttons = Prompter::Buttons::YesNo;
    m.icon = Prompter::Icon::Question;
    m.defaultButton = 1; // No
    return m;
}

Prompter::Answer IntegrityChecker::AskRunIntegrity(BringoverCore &core)
{
    const QString helpFile = core.env().folder.entry(QStringLiteral("TLHIPt.chm"));
    std::function<void()> help;
    if (m_help)
        help = [this, helpFile] {
            CHelp(*m_help).ShowHTMLHlp(0, helpFile, QString(), HelpContext, 0);
        };
    return core.env().prompter.askWithHelp(question(), help);
}

void IntegrityChecker::moveDestinationToImport(BringoverCore &core)
{
    const QString from = core.env().folder.entry(core.currentRow().destFolder);
    const QString import = core.importFolder();
    for (const QString &name : core.destinationEntries()) {
        const QString source = from + QLatin1Char('/') + name;
        if (!isPlainFile(source))
            continue; // only regular files move; a link stays where it is
        // A rename, or a checked copy before the source goes; never over an entry in
        // Import. A failed move leaves the file in its folder, and the check goes on
        // without a word: the list report tells what became of each project.
        ImportFiles::moveNoReplace(source, import + QLatin1Char('/') + name);
    }
}

void IntegrityChecker::RunIntegrityCheck(BringoverCore &core, bool shelled)
{
    if (core.batchRunning())
        return;
    if (!shelled && AskRunIntegrity(core) == Prompter::Answer::No)
        return;
    BringoverView &view = *core.viewPtr();
    const RunningGuard running(view);
    view.setBusy(true);

    // Import is cleared of the four kinds before the check (the question says so).
    const QString import = core.importFolder();
    for (const char *pattern : {"*.CDL", "*.tlp", "*.QMX", "*.tlptmp"}) {
        for (const QString &name : ImportFiles::regularFilesIn(import, {QLatin1String(pattern)}))
            ImportFiles::removeFile(import + QLatin1Char('/') + name);
        events(core);
    }

    view.setConvertButtonVisible(false);
    view.setStatusTexts(runningText(), preparingText());

    core.SetKind(3);
    moveDestinationToImport(core);
    core.SetKind(4);
    moveDestinationToImport(core);

    view.setBusy(false);
    for (int kind : {ImporterKinds::CaseProjects, ImporterKinds::TemplateProjects}) {
        core.AutoSave = true;
        core.chooseKind(kind);
        if (kind == ImporterKinds::TemplateProjects)
            view.setStatusTexts(runningText(), preparingText());
        const ListSelection all = core.selectAll();
        if (!all.entries.isEmpty())
            core.setProgressScale(int(all.entries.size()));
        core.ConvertSelected(all);
    }

    if (core.ProblemsSeen)
        core.ShowTemplateProblems();

    if (!ImportFiles::regularFilesIn(import, {QStringLiteral("*.tlp*")}).isEmpty() &&
        core.env().leftOvers)
        core.env().leftOvers->showLeftOvers(core);

    view.setConvertButtonVisible(true);
    core.ProblemsSeen = false;
    core.AutoSave = false;
    core.env().sounds.PlayEventSound(QStringLiteral("ASounds\\rsbakup.wav"), false);
}
