/*
 * Extracts the selected zip archives into the Import folder and converts the projects they bring.
 * convertSelectedArchives calls UnzipArchive for each selected entry. It stops at the first
 * failure, after logging it and adding it to the report, and otherwise may remove each archive it
 * has extracted. It then lists the case and template files now in Import and converts each one
 * with the kind its extension names. At the end the core is set back to the zipped kind.
 */
#include "ZippedProjects.h"

#include "ImportFiles.h"
#include "ImporterKinds.h"
#include "ImporterStrings.h"

#include <QElapsedTimer>

QString ZippedProjects::UnzipArchive(const QString &folder, const QString &archive,
                                     BringoverView *progress,
                                     const std::function<void()> &processEvents)
{
    const QChar lf = QLatin1Char('\n');
    // The archive is checked before the folder, so when both are missing only the archive is
    // reported.
    if (!BringoverCore::cDoesfilExzt(archive))
        return archive + lf + QStringLiteral("File does not exist.");
    if (!BringoverCore::cDoesfilExzt(folder))
        return folder + lf + QStringLiteral("Directory does not exist.");

    // The window is kept alive while the library works, without slowing it down: pending
    // events run at most every 50 ms.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    auto onProgress = [&](qint64 done, qint64 total) {
        if (progress)
            progress->zipProgress(done, total);
        // Example: with progress callbacks every 10 ms, pending events run on about every fifth
        // call.
        if (processEvents && sinceEvents.elapsed() >= 50) {
            processEvents();
            sinceEvents.restart();
        }
    };
    const ArchiveExtractor::Result r = m_extractor.extractFlat(archive, folder, onProgress);
    if (!r.ok) {
        // The error text is split on '\n' by the caller, giving one report line per part.
        return archive + lf + QStringLiteral("Encountered UNZIPPING file") + lf +
               QStringLiteral("ERROR: ") + QString::number(r.number) + QLatin1Char('(') +
               QString::number(r.step) + QLatin1Char(')') + lf + r.description;
    }
    if (progress) {
        // The bar is filled and events are run so the full bar is drawn before it is cleared.
        progress->zipProgress(1, 1); // the full bar
        if (processEvents)
            processEvents();
        progress->showZipProgress(true); // cleared
    }
    return {};
}

void ZippedProjects::convertSelectedArchives(BringoverCore &core, const ListSelection &selection)
{
    BringoverView &view = *core.viewPtr();
    const auto events = [&core] {
        if (core.env().processEvents)
            core.env().processEvents();
    };
    view.showZipProgress(true);
    // Under AutoSave the earlier report stays and this batch's lines are added to it.
    if (!core.AutoSave)
        core.ClearListReport();

    for (int index : selection.selected) {
        // Indices outside entries are skipped rather than read.
        if (index < 0 || index >= selection.entries.size())
            continue;
        const QString entry = selection.entries.at(index);
        const QString archive = selection.folder + QLatin1Char('/') + entry;
        view.showProgressText(unzippingText(entry));
        const QString r =
            UnzipArchive(core.importFolder(), archive, &view, core.env().processEvents);
        if (!r.isEmpty()) {
            core.WritErrLogToFile(QStringLiteral("ExtractAddedFilesFZip"), r,
                                  QStringLiteral("Bringover"));
            QStringList lines{ImporterStrings::separatorLine()};
            lines << r.split(QLatin1Char('\n'));
            lines << ImporterStrings::separatorLine();
            core.addReportLines(lines);
            // No later archive is extracted and the failed archive is never removed, but the
            // projects already in Import are still converted below.
            break; // the other selected archives stay as they are
        }
        events();
        // Every entry was written completely: the archive may go.
        if (core.autoIPDZChecked && ImportFiles::isRegularFile(archive))
            ImportFiles::removeFile(archive);
        events();
    }

    // The projects the archives brought (File3).
    const QString import = core.importFolder();
    // Takes whatever in Import matches the extracted pattern of kind 2.
    const QStringList extracted = ImportFiles::regularFilesIn(
        import, ImporterKinds::splitPatterns(ImporterKinds::SetKind(2)->extractedPattern));
    if (!extracted.isEmpty()) {
        // Shown only when something was found, and cleared again after one round of events.
        view.showProgressText(standByText());
        events();
        view.showProgressText(QString());
    }
    view.showZipProgress(false);

    const ListSelection all = BringoverCore::selectionOf(import, extracted);
    // The scale is set only under AutoSave; otherwise the earlier scale stays.
    if (core.AutoSave && all.selectedCount() > 0)
        core.setProgressScale(all.selectedCount());
    // kind carries over between names: a name ending in neither "cdl" nor "qmx" keeps the previous
    // entry's kind, or CaseProjects for the first.
    int kind = ImporterKinds::CaseProjects;
    for (int n : all.selected) {
        const QString name = all.entries.at(n);
        // Example: "A.Cdl" gives "cdl", and so a case project.
        const QString last3 = name.right(3).toLower();
        if (last3 == QLatin1String("cdl"))
            kind = ImporterKinds::CaseProjects;
        else if (last3 == QLatin1String("qmx"))
            kind = ImporterKinds::TemplateProjects;
        const auto row = ImporterKinds::SetKind(kind);
        // The core's kind, subfolder and picture extension are set before each ConvertProject,
        // since these can change from one project to the next.
        core.ProjectKind = kind;
        core.DestSubfolder = row->destSubfolder;
        core.PictureExt = row->pictureExt;
        const QString path = import + QLatin1Char('/') + name;
        const int result = core.ConvertProject(path, name, core.AutoSave);
        core.ReportConversion(path, name, result);
        if (core.shelledRun || core.AutoSave)
            core.ShowPercentProgress(n + 1);
        events();
    }
    view.clearProgress();
    events();
    // Both the field and SetKind are reset so the window returns to the zipped kind.
    core.ProjectKind = ImporterKinds::ZippedProjects;
    core.SetKind(ImporterKinds::ZippedProjects);
}
