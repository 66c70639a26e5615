#pragma once

#include "CHelp.h"
#include "InstallFolder.h"
#include "SuiteSettings.h"

// The editor's help: the file "TLHIm.chm" in the folder of the suite's help file dfHlpF,
// read anew at every request, shown in the window type "CWPANE".
namespace EditorHelp {

// Context numbers of the editor's windows.
enum Context
{
    MainWindow = 21034,
    TileViewer = 21035,
    CdDrives = 21036
};

inline QString helpFolder(const SuiteSettings &settings, const InstallFolder &folder)
{
    return HelpFolder(settings.GetSuiteSetting(SuiteSettings::CommonSection,
                                               QStringLiteral("dfHlpF"),
                                               folder.entry(QStringLiteral("TLHelp.chm"))));
}

// The pop-up topics of the controls.
inline QString popupFile(const SuiteSettings &settings, const InstallFolder &folder)
{
    return helpFolder(settings, folder) + QStringLiteral("TLHIm.chm::/CWpops.txt");
}

// F1 in one of the editor's windows.
inline void show(const SuiteSettings &settings, const InstallFolder &folder, HelpViewer &viewer,
                 quintptr owner, int context)
{
    CHelp(viewer).ShowHTMLHlp(owner, helpFolder(settings, folder) + QStringLiteral("TLHIm.chm"),
                              QStringLiteral("CWPANE"), context, 0);
}

} // namespace EditorHelp
