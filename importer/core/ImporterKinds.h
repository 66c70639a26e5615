#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The project kinds of the importer and the rows of SetKind.
//   0 case projects (*.CDL, pictures *.tlp, folder CaseProjects)
//   1 template projects (*.QMX, pictures *.tlptmp, folder Templates)
//   2 zipped projects (*.CTZ)
//   3, 4 the case and template rows of the integrity check; they leave ProjectKind as it is.
namespace ImporterKinds {

enum Kind : int
{
    CaseProjects = 0,
    TemplateProjects = 1,
    ZippedProjects = 2
};

// One row of SetKind. Folders are names inside the installation folder.
struct KindRow
{
    int k = 0;
    QString patternWord;   // "CDL" / "QMX" / "CTZ", shown in the window caption
    QString destSubfolder; // "/CaseProjects/" or "/Templates/"
    QString pictureExt;    // ".tlp" or ".tlptmp"
    QString importPattern; // pattern of the Import folder list (folder "Import")
    // Destination list: pattern and folder; both empty for row 2 (the list stays as it is).
    QString destPattern;
    QString destFolder;
    // Row 2 only: the hidden list of files extracted from archives (folder "Import").
    QString extractedPattern;
    bool changesProjectKind = true; // false for rows 3 and 4
};

// The row k, or nullopt for any other k (which changes nothing).
std::optional<KindRow> SetKind(int k);

// "Import Trayline Projects  -  Pattern type "CDL"".
QString windowCaption(const KindRow &row);
inline QString mainCaption()
{
    return QStringLiteral("Import Trayline Projects");
}

// Patterns such as "*.CDL;*.cdl;*.tlp" split at ';'.
QStringList splitPatterns(const QString &patterns);

// Kind-dependent texts of the conversion; empty for any kind but 0 and 1.
QString ProjectSection(int projectKind); // "CDL_FILE" / "TRAYLINE_TEMPLATE_FILE"
QString SaveFilter(int projectKind);     // "CDL Text (*.CDL)|*.CDL|" ...
QString DestFolderName(int projectKind); // "/CaseProjects" / "/Templates"

} // namespace ImporterKinds
