#pragma once

// The importer window's rules that need no widgets: the kind rows, the file lists'
// contents, the pop-up menu's enabled entries, the named-projects panel widths, the
// icon choice and the help file of F1.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Bringover {

// Project kinds of the window (ProjectKind), and the two rows only the integrity
// check uses.
enum Kind
{
    CaseProjects = 0,
    TemplateProjects = 1,
    ZippedProjects = 2,
    CheckCases = 3,
    CheckTemplates = 4
};

// One row of SetKind.
struct KindRow
{
    QString patternWord;      // "CDL", "QMX", "CTZ"
    QString destSubfolder;    // "\CaseProjects\" or "\Templates\"
    QString pictureExt;       // ".tlp" or ".tlptmp"
    QString importPattern;    // pattern of the Import folder list
    QString destPattern;      // pattern of the destination list; empty: unchanged
    QString destFolder;       // folder of the destination list; empty: unchanged
    QString extractedPattern; // pattern of the extracted-files list (zipped kind); else empty
};

// Rows 0 to 4; nullopt for any other k (which changes nothing).
// TODO(lead): one table with the core's SetKind data once it has landed.
std::optional<KindRow> kindRow(int k);

// "Import Trayline Projects  -  Pattern type "CDL"".
QString kindCaption(const KindRow &row);
inline const char *const kMainCaption = "Import Trayline Projects";

// KindText: the text id, or id + 50 in the template and zipped kinds; empty when the
// table has no such text.
QString KindText(int id, int projectKind, const std::function<QString(int)> &table);

// The regular files of folder (links to regular files count) whose names match one of
// the patterns ("*.CDL;*.cdl;*.tlp"), letter case ignored, sorted ignoring case.
// Folders, named pipes, devices, sockets and links to them are never listed.
QStringList listFiles(const QString &folder, const QString &patterns);
bool matchesPatterns(const QString &name, const QString &patterns);

// The entries of the Import folder list's pop-up menu that can be chosen.
struct FileMenuState
{
    bool convert = false;
    bool rename = false;
    bool deleteProject = false;
    bool saveReport = false;
    bool clearReport = false;
};
FileMenuState fileMenuState(int entries, int selected, bool zippedKindChecked,
                            const QString &listPattern, int reportLines);

// Showing or hiding the named projects (the destination list), decided by Frame1's
// width in twips. nullopt when the width is neither (nothing changes).
struct NamedLayout
{
    bool showing = false; // named projects are shown afterwards
    int frameWidth = 0;   // twips
    int progWidth = 0;
    int label2Width = 0;
    int convertLeft = 0;
    QString menuCaption; // the entry's caption afterwards
    int label2Id = 0;    // KindText id of Label2 afterwards
};
std::optional<NamedLayout> namedToggle(int frameWidthTwips);
inline constexpr int kFrameWideTwips = 5280;   // named projects hidden
inline constexpr int kFrameNarrowTwips = 2940; // named projects shown

// The Label2 text id after a menu choice: 536 in the zipped kind, 136 with named
// projects hidden (frame wider than 5000), 116 with them shown (narrower than 4000);
// 0 when the width is neither.
int label2IdAfterMenu(int projectKind, int frameWidthTwips);

// The icon choice zII: 1 to 10, anything else (text, out of range) reads as 1.
int iconChoice(const QString &stored);

// HelpSetHelp: the importer's help file HelpFolder & "TLHIPt.chm", and the file F1
// shows ("::/import.htm", "::/project_integrity_checker.htm",
// "::/integrity_check_options.htm" for 0, 1, 2). The other windows of the importer share
// one object with the main window.
class ImporterHelp
{
public:
    // dfHlpF is read anew at every call.
    explicit ImporterHelp(std::function<QString()> dfHlpF) : m_dfHlpF(std::move(dfHlpF)) {}

    // 0, 1, 2: set F1's file and return ""; 3: return the help file; other: "".
    QString HelpSetHelp(int bNum);
    // The file (with its topic) that F1 opens; empty before the first HelpSetHelp.
    QString f1File() const { return m_f1File; }

private:
    std::function<QString()> m_dfHlpF;
    QString m_f1File;
};

// The texts of a shelled run.
enum class Switch
{
    None,
    Cases,
    CasesAuto,
    Templates,
    TemplatesAuto,
    Check,
    CheckAuto
};
// The whole command line compared exactly: "/p", "/pa", "/t", "/ta", "/pt", "/pta".
Switch parseSwitch(const QString &commandLine);

} // namespace Bringover
