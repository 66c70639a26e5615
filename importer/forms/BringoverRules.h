#pragma once

// The importer window's rules that need no widgets: the pop-up menu's enabled entries,
// the named-projects panel widths and the help file of F1.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Bringover {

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

} // namespace Bringover
