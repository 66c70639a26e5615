/*
 * Moves projects out of the Import folder into the current kind's destination folder by
 * converting, renaming or deleting them, and appends each outcome to a list report shown by the
 * view. A batch method walks a ListSelection's selected indexes. For each entry it calls a
 * per-project step (ConvertProject or RenameProject) and then its report step (ReportConversion or
 * ReportRename). The step reads the project into projectSettings, rewrites its three picture paths
 * and writes the project. These pairs share projectSettings, ConversionCancelled and m_lastTarget,
 * so a report must come straight after its step, with no other project read in between.
 * m_batchRunning refuses a new batch while one runs, including one started from events() processed
 * inside a batch loop.
 */
#include "BringoverCore.h"

#include "Cp1252.h"
#include "ImportFiles.h"
#include "ImporterStrings.h"
#include "ProfileFile.h"

#include <QDir>
#include <QFileInfo>

using ImporterStrings::separatorLine;

namespace {
// A text id with no text gives an empty string, so report lines are still built from the remaining
// parts.
QString str(int id)
{
    return ImporterStrings::text(id).value_or(QString());
}
// Every setting this file reads or writes lives in the suite's common section.
const QString &section()
{
    return SuiteSettings::CommonSection;
}
} // namespace

// A null view or seam is replaced by the do-nothing member objects, so m_view and m_zipped are
// never null and no call needs a check. The optional from SetKind(0) is dereferenced unchecked, so
// row 0 must exist.
BringoverCore::BringoverCore(BringoverEnv env, BringoverView *view, ZippedProjectsSeam *zipped)
    : m_env(std::move(env)), m_view(view ? view : &m_nullView),
      m_zipped(zipped ? zipped : &m_nullZipped), m_row(*ImporterKinds::SetKind(0))
{
}

void BringoverCore::setView(BringoverView *view)
{
    m_view = view ? view : &m_nullView;
}

void BringoverCore::setZippedSeam(ZippedProjectsSeam *zipped)
{
    m_zipped = zipped ? zipped : &m_nullZipped;
}

// ---------------------------------------------------------------- start and close

void BringoverCore::Form_Load()
{
    // Both check marks read false when the key is missing; AutoSave follows only "Auto Convert &
    // Save".
    autoIPChecked = m_env.settings.readTruth(section(), QStringLiteral("autoIP"), false);
    autoIPDZChecked = m_env.settings.readTruth(section(), QStringLiteral("autoIPDZ"), false);
    AutoSave = autoIPChecked;
    // The folders are made before the kind is applied and the view is told of it.
    doAll_subfilesexit();
    SetKind(ProjectKind);
}

void BringoverCore::Form_Unload()
{
    m_env.settings.saveTruth(section(), QStringLiteral("autoIPDZ"), autoIPDZChecked);
    m_env.settings.saveTruth(section(), QStringLiteral("autoIP"), autoIPChecked);
    // Passing true waits for the sound to end, unlike sound() below, which passes false.
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
}

void BringoverCore::doAll_subfilesexit()
{
    // A folder is made only when nothing of that name exists; a file of that name is left as it is
    // and mkpath is not tried.
    for (const char *name : {"Export", "Import", "CaseProjects", "Templates"}) {
        const QString path = m_env.folder.entry(QLatin1String(name));
        if (!cDoesfilExzt(path))
            QDir().mkpath(path);
    }
}

int BringoverCore::iconChoice() const
{
    const auto n = parseWholeNumber(
        m_env.settings.GetSuiteSetting(section(), QStringLiteral("zII"), QStringLiteral("1")));
    // A missing key reads "1". For example, "7" gives 7, while "0", "11" or "x" all give 1.
    return n && *n >= 1 && *n <= 10 ? int(*n) : 1;
}

void BringoverCore::saveIconChoice(int n)
{
    m_env.settings.saveNumber(section(), QStringLiteral("zII"), n);
}

bool BringoverCore::soundsOn() const
{
    return m_env.sounds.soundsOn();
}

void BringoverCore::setSoundsOn(bool on)
{
    // Only the setting is saved; soundsOn() asks m_env.sounds and not this key.
    m_env.settings.saveTruth(section(), QStringLiteral("IPTevtsnds"), on);
}

// ---------------------------------------------------------------- kinds and texts

void BringoverCore::SetKind(int k)
{
    const auto row = ImporterKinds::SetKind(k);
    // An unknown k leaves the row, DestSubfolder, PictureExt and the view untouched.
    if (!row)
        return;
    m_row = *row;
    DestSubfolder = row->destSubfolder;
    PictureExt = row->pictureExt;
    m_view->kindApplied(m_row);
}

void BringoverCore::chooseKind(int kind)
{
    // Only kinds 0 to 2 can be chosen here, although SetKind itself accepts more rows.
    if (kind < 0 || kind > 2)
        return;
    ProjectKind = kind;
    SetKind(kind);
    m_view->kindChosen(kind);
}

QString BringoverCore::KindText(int id) const
{
    return ImporterStrings::KindText(id, ProjectKind);
}

// ---------------------------------------------------------------- folders and lists

QString BringoverCore::importFolder() const
{
    return m_env.folder.entry(QStringLiteral("Import"));
}

QStringList BringoverCore::importEntries() const
{
    return ImportFiles::regularFilesIn(importFolder(),
                                       ImporterKinds::splitPatterns(m_row.importPattern));
}

QStringList BringoverCore::destinationEntries() const
{
    // A row without a destination folder gives an empty list instead of listing entry() of an
    // empty name.
    if (m_row.destFolder.isEmpty())
        return {};
    return ImportFiles::regularFilesIn(m_env.folder.entry(m_row.destFolder),
                                       ImporterKinds::splitPatterns(m_row.destPattern));
}

ListSelection BringoverCore::selectAll() const
{
    ListSelection s;
    s.folder = importFolder();
    s.entries = importEntries();
    // Indexes run 0 to n-1 ascending, as ListSelection requires.
    for (int i = 0; i < s.entries.size(); ++i)
        s.selected << i;
    return s;
}

bool BringoverCore::cDoesfilExzt(const QString &path)
{
    return FileOrFolderExists(path);
}

// ---------------------------------------------------------------- one project

void BringoverCore::readProject(const QString &path, SuiteErrors::Error &error)
{
    QByteArray bytes;
    const ImportFiles::Result r =
        ImportFiles::readBounded(path, ImportFiles::MaxProjectBytes, bytes);
    // Only the first error is kept: an error the caller already holds is not overwritten.
    if (!r.ok && !error.isError())
        error = r.error;
    // A file that cannot be read gives every key its default.
    projectSettings = ProjectSettings::read(
        ProfileFile(bytes), ImporterKinds::ProjectSection(ProjectKind), ProjectKind);
}

QString BringoverCore::importPicture(const QString &name) const
{
    return importFolder() + QLatin1Char('/') + name;
}

bool BringoverCore::pictureInImport(const QString &name) const
{
    // Only a usable name of a regular file directly in Import counts as a picture.
    return !name.isEmpty() && ProjectSettings::pictureName(name) == name &&
           ImportFiles::isRegularFile(importPicture(name));
}

SuiteErrors::Error BringoverCore::writeProjectTo(const QString &target)
{
    ProfileFile file;
    if (cDoesfilExzt(target)) {
        // An existing project is updated key by key; anything but a file is left alone.
        QByteArray bytes;
        const ImportFiles::Result r =
            ImportFiles::readBounded(target, ImportFiles::MaxProjectBytes, bytes);
        // When the existing target cannot be read (for example, it is a folder), this returns
        // before writeAtomic, so nothing is written.
        if (!r.ok)
            return r.error;
        file = ProfileFile(bytes);
    }
    ProjectSettings::write(file, ImporterKinds::ProjectSection(ProjectKind), projectSettings);
    const ImportFiles::Result w = ImportFiles::writeAtomic(target, file.bytes());
    return w.ok ? SuiteErrors::Error{} : w.error;
}

void BringoverCore::showConversionError(const SuiteErrors::Error &error)
{
    Prompter::Message m;
    // The error number is appended to kind text 110.
    m.text = KindText(110) + QString::number(error.number);
    m.title = KindText(111);
    m.buttons = Prompter::Buttons::Ok;
    m.icon = Prompter::Icon::Exclamation;
    m.systemModal = true;
    m_env.prompter.ask(m);
}

void BringoverCore::logBatchError(const SuiteErrors::Error &error)
{
    WritErrLogToFile(QStringLiteral("cmdConvertSingleAll-RN"),
                     QStringLiteral("ERROR: ") + QString::number(error.number) + QLatin1Char('\n') +
                         error.description + QStringLiteral("\nOptional Error line: 0"),
                     QStringLiteral("Bringover"));
}

// The save dialog for a converted project, offering name in the kind's destination
// folder; a cancelled dialog ends the batch (ConversionCancelled).
std::optional<QString> BringoverCore::askSaveTarget(const QString &name)
{
    CommonDialogs::FileRequest request;
    request.flags = CommonDialogs::SaveFlags;
    request.filter = ImporterKinds::SaveFilter(ProjectKind);
    request.title = KindText(109);
    // For example, with DestSubfolder "/CaseProjects/" and name "a.CDL", the dialog offers
    // "<install path>/CaseProjects/a.CDL".
    request.initDir = m_env.folder.path() + ImporterKinds::DestFolderName(ProjectKind);
    request.fileName = m_env.folder.path() + DestSubfolder + name;
    const auto chosen = m_env.dialogs.saveFile(request);
    if (!chosen)
        ConversionCancelled = true;
    return chosen;
}

int BringoverCore::ConvertProject(const QString &path, const QString &name, bool autoSave)
{
    // Reset for each project, because the report step reads these to describe this project only.
    ConversionCancelled = false;
    m_lastTarget.clear();
    SuiteErrors::Error error;
    readProject(path, error);

    bool problem = false;
    QString newPaths[3];
    // Only each stored picture's base name is kept. A picture blocks conversion when it is not a
    // usable regular file in Import, or when its new destination path already exists.
    for (int i = 0; i < 3; ++i) {
        const QString picture = baseNameOfAnyPath(projectSettings[ProjectSettings::PictureKeys[i]]);
        newPaths[i] = m_env.folder.path() + DestSubfolder + picture;
        if (!pictureInImport(picture) || cDoesfilExzt(newPaths[i]))
            problem = true;
    }
    // The paths are rewritten even on a problem, so ReportConversion checks the destination paths
    // for every outcome.
    for (int i = 0; i < 3; ++i)
        projectSettings[ProjectSettings::PictureKeys[i]] = newPaths[i];
    // In auto save a read error is not shown in a message; the report's failure lines carry it.
    if (error.isError() && !autoSave)
        showConversionError(error);
    // On any problem, nothing is written and no picture moves.
    if (problem || error.isError())
        return -1;

    QString target;
    if (autoSave) {
        // In auto save the project keeps its Import name in the destination folder, with no
        // dialog.
        target = m_env.folder.path() + DestSubfolder + name;
    } else {
        const auto chosen = askSaveTarget(name);
        if (!chosen)
            return -1;
        target = *chosen;
    }
    const SuiteErrors::Error w = writeProjectTo(target);
    if (w.isError()) {
        // Nothing was written: the project and its pictures stay in Import.
        if (!autoSave)
            showConversionError(w);
        logBatchError(w);
        return -1;
    }
    // Set only on success; ReportConversion uses it to avoid removing a project that was just
    // saved over itself.
    m_lastTarget = target;
    return 0;
}

void BringoverCore::ReportConversion(const QString &path, const QString &name, int result)
{
    if (result == 0) {
        bool allArrived = true;
        QStringList handled;
        // The pictures move to the destination paths that ConvertProject stored in
        // projectSettings, which is why this must follow ConvertProject for the same project.
        for (int key : ProjectSettings::PictureKeys) {
            const QString target = projectSettings[key];
            const QString picture = baseNameOfAnyPath(target);
            // Without this, a second key naming the same picture would try to move a source that
            // has already gone.
            if (handled.contains(picture))
                continue; // the same picture named twice arrived once
            const ImportFiles::Result m =
                ImportFiles::moveNoReplace(importPicture(picture), target);
            if (!m.ok) {
                allArrived = false;
                logBatchError(m.error);
            }
            handled << picture;
        }
        // The project leaves Import only when its pictures arrived, and never when the
        // user saved the converted project over it.
        if (allArrived && !samePath(m_lastTarget, path)) {
            const ImportFiles::Result r = ImportFiles::removeFile(path);
            if (!r.ok)
                logBatchError(r.error);
        }
        if (!allArrived)
            ProblemsSeen = true;
    }

    QStringList lines;
    auto pictureLines = [&](int textId, bool onlyWhenPresent) {
        for (int key : ProjectSettings::PictureKeys) {
            const QString target = projectSettings[key];
            const QString picture = baseNameOfAnyPath(target);
            const bool inImport = pictureInImport(picture);
            const bool targetTaken = cDoesfilExzt(target);
            // In the cancel case, a picture is listed when it is in Import or its target is taken.
            // Otherwise, a picture is listed when it is missing from Import or its target is
            // taken, which are the cases that block conversion.
            const bool show =
                onlyWhenPresent ? (inImport || targetTaken) : !(inImport && !targetTaken);
            if (show)
                lines << str(101) + picture + str(textId);
        }
    };
    // After success the pictures have already moved, so no picture lines are listed.
    if (result == 0) {
        lines << QStringLiteral(" ") << separatorLine() << str(103) + name << str(104)
              << KindText(105) << separatorLine();
    } else if (ConversionCancelled) {
        lines << separatorLine() << str(121) + name << str(122) + name;
        pictureLines(123, true);
        lines << separatorLine();
    } else {
        lines << QStringLiteral(" ") << separatorLine() << str(107) + name << str(108) + name;
        pictureLines(102, false);
        lines << separatorLine();
        ProblemsSeen = true;
    }
    addReportLines(lines);
    // The sound does not wait, so the batch goes on at once.
    sound(result == 0 ? "ASounds\\saved.wav" : "ASounds\\critsys.wav");
}

int BringoverCore::RenameProject(const QString &path, const QString &name, const QString &newName)
{
    Q_UNUSED(name);
    ConversionCancelled = false;
    m_lastTarget.clear();
    SuiteErrors::Error error;
    readProject(path, error);

    // For example, newName "Foo" with PictureExt ".tlp" gives Foo_T.tlp, Foo_B.tlp and Foo_E.tlp
    // in the destination folder, in PictureKeys order.
    static const char *const suffixes[3] = {"_T", "_B", "_E"};
    bool problem = false;
    QString sources[3];
    QString newPaths[3];
    for (int i = 0; i < 3; ++i) {
        const QString picture = baseNameOfAnyPath(projectSettings[ProjectSettings::PictureKeys[i]]);
        if (pictureInImport(picture)) {
            sources[i] = importPicture(picture);
            newPaths[i] = m_env.folder.path() + DestSubfolder + newName +
                          QLatin1String(suffixes[i]) + PictureExt;
            if (cDoesfilExzt(newPaths[i]))
                problem = true;
        } else {
            // A missing picture keeps its old name, so the report can name it, and it blocks the
            // rename.
            newPaths[i] = m_env.folder.path() + DestSubfolder + picture;
            problem = true;
        }
    }
    for (int i = 0; i < 3; ++i)
        projectSettings[ProjectSettings::PictureKeys[i]] = newPaths[i];
    // Unlike ConvertProject, a read error is always shown, because renaming always goes through a
    // dialog.
    if (error.isError())
        showConversionError(error);
    if (problem || error.isError())
        return -1;

    // A cancel sets ConversionCancelled, which ReportRename uses to pick the cancel lines.
    const auto chosen = askSaveTarget(newName);
    if (!chosen)
        return -1;

    // The pictures move right before the project is written; a failure puts back the
    // ones already moved.
    int moved = 0;
    // Undoes only the moves that succeeded, newest first, and ignores their results. For example,
    // a failure at index 2 puts back 1 and then 0.
    auto moveBack = [&] {
        for (int j = moved - 1; j >= 0; --j)
            ImportFiles::moveNoReplace(newPaths[j], sources[j]);
    };
    // moved counts the successful moves, so after a failure at index i, moveBack sees exactly the
    // moves 0 to i-1.
    for (; moved < 3; ++moved) {
        const ImportFiles::Result m = ImportFiles::moveNoReplace(sources[moved], newPaths[moved]);
        if (!m.ok) {
            moveBack();
            showConversionError(m.error);
            logBatchError(m.error);
            return -1;
        }
    }
    const SuiteErrors::Error w = writeProjectTo(*chosen);
    if (w.isError()) {
        moveBack();
        showConversionError(w);
        logBatchError(w);
        return -1;
    }
    m_lastTarget = *chosen;
    return 0;
}

void BringoverCore::ReportRename(const QString &oldName, const QString &oldPath,
                                 const QString &newFileName, int result)
{
    // The pictures were already moved by RenameProject; only the old project file goes here, and
    // never when the rename was saved over it.
    if (result == 0 && !samePath(m_lastTarget, oldPath)) {
        const ImportFiles::Result r = ImportFiles::removeFile(oldPath);
        if (!r.ok)
            logBatchError(r.error);
    }
    QStringList lines;
    auto pictureLines = [&](int textId) {
        for (int key : ProjectSettings::PictureKeys) {
            const QString target = projectSettings[key];
            const QString picture = baseNameOfAnyPath(target);
            // The same rule is used for both cancel and failure: list each picture missing from
            // Import or whose new path is taken.
            if (!(pictureInImport(picture) && !cDoesfilExzt(target)))
                lines << str(101) + picture + str(textId);
        }
    };
    if (result == 0) {
        lines << QStringLiteral(" ") << separatorLine() << str(103) + newFileName << str(104)
              << KindText(105) << separatorLine();
    } else if (ConversionCancelled) {
        lines << separatorLine() << str(120) + oldName << str(117) + newFileName
              << str(118) + newFileName;
        pictureLines(119);
        lines << separatorLine();
    } else {
        lines << separatorLine() << str(120) + oldName << str(107) + newFileName
              << str(108) + newFileName;
        pictureLines(102);
        lines << separatorLine();
        ProblemsSeen = true;
    }
    addReportLines(lines);
}

void BringoverCore::DeleteProject(const QString &path)
{
    // Cleared first, so a path that is not a regular file leaves empty settings rather than the
    // previous project's.
    for (QString &v : projectSettings)
        v.clear();
    // Only a project file is ever opened or deleted: not a folder, a pipe or a device.
    if (!ImportFiles::isRegularFile(path))
        return;
    SuiteErrors::Error error;
    readProject(path, error);
    for (int key : ProjectSettings::PictureKeys) {
        const QString picture = baseNameOfAnyPath(projectSettings[key]);
        // Only base names found as regular files directly in Import are removed, so a stored path
        // never reaches outside Import.
        if (pictureInImport(picture))
            ImportFiles::removeFile(importPicture(picture));
    }
    events();
    ImportFiles::removeFile(path);
    sound("ASounds\\deleted.wav");
}

// ---------------------------------------------------------------- batches

void BringoverCore::ConvertSelected(const ListSelection &selection)
{
    // events() inside the loops lets window commands arrive mid-batch; this flag turns them away.
    if (m_batchRunning)
        return;
    if (ProjectKind == ImporterKinds::ZippedProjects) {
        m_batchRunning = true;
        m_view->batchStarted();
        m_zipped->convertSelectedArchives(*this, selection);
        // The batch has ended before the window hears of it: a close asked for meanwhile
        // happens now.
        m_batchRunning = false;
        m_view->batchEnded();
        return;
    }
    m_batchRunning = true;
    m_view->batchStarted();
    // In auto save the scale becomes the selected count and the report keeps earlier lines; zero
    // selected keeps the old scale. Otherwise the report starts empty.
    if (AutoSave) {
        if (selection.selectedCount() > 0)
            m_progressScale = selection.selectedCount();
    } else {
        ClearListReport();
    }
    for (int index : selection.selected) {
        if (index < 0 || index >= selection.entries.size())
            continue;
        const QString entry = selection.entries.at(index);
        const QString path = selection.folder + QLatin1Char('/') + entry;
        const int result = ConvertProject(path, entry, AutoSave);
        ReportConversion(path, entry, result);
        // The value is the entry index plus one, not the number processed. For example, selecting
        // entries 0 and 4 with scale 2 shows 1, then 5, and ShowPercentProgress raises the scale
        // to 5.
        if (shelledRun || AutoSave)
            ShowPercentProgress(index + 1);
        events();
    }
    m_view->clearProgress();
    events();
    // Re-applying the row tells the view again after files have moved.
    SetKind(ProjectKind);
    m_batchRunning = false;
    m_view->batchEnded();
}

void BringoverCore::RenameSelected(const ListSelection &selection)
{
    // Renaming works on project files, so zipped archives are not offered it.
    if (m_batchRunning || ProjectKind == ImporterKinds::ZippedProjects)
        return;
    Prompter::Input in;
    in.title = QStringLiteral("Rename project");
    in.prompt = QStringLiteral("Type the name that you would like to\r\nrename the project.\r\n\r\n"
                               "To ensure the rename, Please use the alphabet only\r\nA-Z");
    const auto answer = m_env.prompter.input(in);
    if (!answer)
        return;
    // The answer is checked by the overload, so an unusable name ends the command there.
    RenameSelected(selection, *answer);
}

bool BringoverCore::acceptableNewName(const QString &newName)
{
    // A name that would leave the destination folder ends the command like no answer.
    return !newName.isEmpty() && !newName.contains(QLatin1Char('/')) &&
           !newName.contains(QLatin1Char('\\')) && !newName.contains(QChar(u'\0')) &&
           newName != QLatin1String(".") && newName != QLatin1String("..");
}

ListSelection BringoverCore::selectionOf(const QString &folder, const QStringList &entries)
{
    ListSelection s;
    s.folder = folder;
    s.entries = entries;
    for (int i = 0; i < entries.size(); ++i)
        s.selected << i;
    return s;
}

void BringoverCore::RenameSelected(const ListSelection &selection, const QString &newName)
{
    if (m_batchRunning || ProjectKind == ImporterKinds::ZippedProjects ||
        !acceptableNewName(newName))
        return;
    m_batchRunning = true;
    ClearListReport();
    for (int index : selection.selected) {
        if (index < 0 || index >= selection.entries.size())
            continue;
        const QString entry = selection.entries.at(index);
        const QString path = selection.folder + QLatin1Char('/') + entry;
        const int result = RenameProject(path, entry, newName);
        // The report names the file as newName plus ".CDL", for example "Foo.CDL", whatever name
        // was chosen in the dialog.
        ReportRename(entry, path, newName + QStringLiteral(".CDL"), result);
    }
    events();
    SetKind(ProjectKind);
    m_batchRunning = false;
    m_view->batchEnded();
}

void BringoverCore::DeleteSelected(const ListSelection &selection)
{
    if (m_batchRunning)
        return;
    Prompter::Message m;
    m.text = QStringLiteral("Delete the file(s) from your Import folder?");
    m.title = QStringLiteral("Please confirm deletion of file(s)");
    m.buttons = Prompter::Buttons::YesNo;
    m.icon = Prompter::Icon::Exclamation;
    m.defaultButton = 1;
    if (m_env.prompter.ask(m) != Prompter::Answer::Yes)
        return;
    DeleteSelectedConfirmed(selection);
}

void BringoverCore::DeleteSelectedConfirmed(const ListSelection &selection)
{
    if (m_batchRunning)
        return;
    m_batchRunning = true;
    m_view->setBusy(true);
    for (int index : selection.selected) {
        if (index < 0 || index >= selection.entries.size())
            continue;
        const QString path = selection.folder + QLatin1Char('/') + selection.entries.at(index);
        // A zipped entry is an archive: it is removed only when it is a regular file, and it is
        // never read as a project.
        if (ProjectKind == ImporterKinds::ZippedProjects) {
            if (ImportFiles::isRegularFile(path))
                ImportFiles::removeFile(path);
        } else {
            DeleteProject(path);
        }
    }
    // Only project deletions re-apply the kind here.
    if (ProjectKind != ImporterKinds::ZippedProjects) {
        events();
        SetKind(ProjectKind);
    }
    m_batchRunning = false;
    m_view->setBusy(false);
    m_view->batchEnded();
}

// ---------------------------------------------------------------- list report

void BringoverCore::ClearListReport()
{
    m_report.clear();
    m_view->reportChanged();
}

void BringoverCore::addReportLines(const QStringList &lines)
{
    m_report << lines;
    m_view->reportChanged();
}

bool BringoverCore::SaveListReport()
{
    CommonDialogs::FileRequest request;
    request.flags = CommonDialogs::SaveFlags;
    request.initDir = m_env.folder.path();
    request.fileName = QStringLiteral("IPDetails");
    request.filter = QStringLiteral("ImportListDetails (*.txt)|*.txt|");
    const auto chosen = m_env.dialogs.saveFile(request);
    if (!chosen)
        return false;
    QString text;
    for (const QString &line : m_report)
        text += line + QStringLiteral("\r\n");
    return ImportFiles::writeAtomic(*chosen, Cp1252::encode(text)).ok;
}

// ---------------------------------------------------------------- progress, problems, log

QString BringoverCore::percentText(int value, int scaleWidth)
{
    // For example, value 1 of 4 gives "25.00%", and a scale of 0 or less gives "0.00%" instead of
    // dividing by zero.
    const double ratio = scaleWidth > 0 ? double(value) / double(scaleWidth) : 0.0;
    return QString::asprintf("%.2f%%", ratio * 100.0);
}

void BringoverCore::ShowPercentProgress(int value)
{
    // Raising the scale to the value keeps the percentage at most 100.
    if (value > m_progressScale)
        m_progressScale = value;
    m_view->showPercentProgress(value, m_progressScale, percentText(value, m_progressScale));
}

QString BringoverCore::templateProblemsText()
{
    const QString lf = QStringLiteral("\n");
    // Double line feeds put a blank line between the groups of texts.
    return str(1002) + lf + lf + str(1003) + lf + lf + str(1004) + lf + str(1005) + lf + lf +
           str(1006) + lf + str(1007) + lf + str(1008) + lf + lf + str(1009) + lf + lf + str(1010);
}

void BringoverCore::ShowTemplateProblems()
{
    Prompter::Message m;
    m.text = templateProblemsText();
    m.title = QStringLiteral("Bringover");
    m.buttons = Prompter::Buttons::Ok;
    m.icon = Prompter::Icon::Exclamation;
    m.systemModal = true;
    m_env.prompter.ask(m);
}

ErrorLog BringoverCore::errorLog() const
{
    // Each call builds a new ErrorLog from the install path, the file name, the limit and the
    // clock.
    return ErrorLog(m_env.folder.path(), QStringLiteral("Errorlog.dat"), ErrorLogLimit,
                    m_env.clock);
}

void BringoverCore::WritErrLogToFile(const QString &sfName, const QString &sErrorD,
                                     const QString &sInBracket)
{
    errorLog().WritErrLogToFile(sfName, sErrorD, sInBracket);
}

void BringoverCore::shellCleanUp()
{
    // Links are removed as links; their targets are left alone, as the header states.
    for (const QString &path : ImportFiles::filesAndLinksIn(importFolder()))
        ImportFiles::removeFile(path);
}

void BringoverCore::sound(const char *file)
{
    m_env.sounds.PlayEventSound(QLatin1String(file), false);
}

void BringoverCore::events()
{
    // An empty processEvents makes this do nothing, as it does in runs without a window.
    if (m_env.processEvents)
        m_env.processEvents();
}

bool BringoverCore::samePath(const QString &a, const QString &b)
{
    // An empty path never matches, so an unset m_lastTarget never stops a removal.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so then the absolute paths are
    // compared instead, without resolving links.
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
