/*
 * Computes the importer window's decisions that need no widgets: which pop-up menu entries are
 * enabled, the layout for showing or hiding named projects, Label2's text id, and the help file F1
 * opens.
 */
#include "BringoverRules.h"

#include "CHelp.h"

namespace Bringover {

FileMenuState fileMenuState(int entries, int selected, bool zippedKindChecked,
                            const QString &listPattern, int reportLines)
{
    FileMenuState s;
    // With no entries, convert, delete and rename all stay off; rename needs exactly one selected
    // entry.
    if (entries > 0) {
        s.convert = true;
        s.deleteProject = selected >= 1;
        s.rename = selected == 1;
    }
    // Rename is turned off in the zipped kind even when exactly one entry is selected.
    if (zippedKindChecked || listPattern == QLatin1String("*.CTZ"))
        s.rename = false;
    s.saveReport = s.clearReport = reportLines > 0;
    return s;
}

std::optional<NamedLayout> namedToggle(int frameWidthTwips)
{
    // Example: 5280 gives the narrow layout with named projects shown, and 2940 gives the wide
    // one. Widths from 4000 to 5000 give nullopt.
    if (frameWidthTwips > 5000)
        return NamedLayout{
            true, kFrameNarrowTwips, 2800, 2175, 165, QStringLiteral("Hide named projects"), 116};
    if (frameWidthTwips < 4000)
        return NamedLayout{
            false, kFrameWideTwips, 5130, 4425, 2340, QStringLiteral("Show named projects"), 136};
    return std::nullopt;
}

int label2IdAfterMenu(int projectKind, int frameWidthTwips)
{
    // The zipped kind wins whatever the width.
    if (projectKind == 2) // zipped projects
        return 536;
    if (frameWidthTwips > 5000)
        return 136;
    if (frameWidthTwips < 4000)
        return 116;
    return 0;
}

QString ImporterHelp::HelpSetHelp(int bNum)
{
    const QString file =
        HelpFolder(m_dfHlpF ? m_dfHlpF() : QString()) + QStringLiteral("TLHIPt.chm");
    static const char *const topics[] = {"::/import.htm", "::/project_integrity_checker.htm",
                                         "::/integrity_check_options.htm"};
    // Example: bNum 1 makes F1's file the help file followed by
    // "::/project_integrity_checker.htm".
    if (bNum >= 0 && bNum <= 2) {
        m_f1File = file + QLatin1String(topics[bNum]);
        return {};
    }
    if (bNum == 3)
        return file;
    return {};
}

} // namespace Bringover
