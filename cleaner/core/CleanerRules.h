#pragma once

#include "SuiteErrors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The rules by which the prior-install cleaner tells the product's uninstall entries and
// setup logs from others, and where an updated file belongs. No files are changed here.
namespace CleanerRules {

// The registry key whose subkeys are the uninstall entries of installed programs.
inline const QString kUninstallKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

// How much of a setup log is read to find its title line.
constexpr qint64 kLogReadLimit = 1024 * 1024;
// The longest path the system takes (PATH_MAX without its final zero).
constexpr qsizetype kMaxPathLength = 4095;

// An entry the setup toolkit made: its name begins with "ST6UNST", letter case ignored.
bool isSetupToolkitEntry(const QString &name);
// An entry of the product: its display name begins with "Trayline", letter case kept.
bool isProductEntry(const QString &displayName);
// ReplaceQuotes: the text without any double quote.
QString ReplaceQuotes(const QString &text);
// The setup log an uninstall command names: the text from its first double quote to the
// end, trimmed of blanks, every double quote removed; nullopt when it has no double quote.
std::optional<QString> logPathOfCommand(const QString &command);
// The folder part of a path: the text before its last '\' or '/' (empty when it has none).
QString folderOfPath(const QString &path);
// The subfolder of the installation folder that receives an updated file of extension
// ext (compared with letter case): "Buttons", "Templates", "ASounds", "Iconstamps", or
// empty for the installation folder itself.
QString subfolderOfExtension(const QString &ext);

// cDoesItExist: whether a directory entry (file, folder, link, even a dangling one)
// stands at path. A path that is not absolute never exists (it would depend on the working
// folder). A path the system cannot look up (too long, a loop of links) is an error.
struct Existence
{
    bool exists = false;
    SuiteErrors::Error error; // set when the path could not be looked up
};
Existence lookUp(const QString &path);

// Confir_Mation_If_Varro_File on the first part of a log (Windows-1252 text): lines are
// read until one contains "CONFIG: Title:" (letter case ignored) or the text ends; each
// line read goes to eachLine. The log is the product's when the last line read contains
// "Trayline", letter case ignored. When truncated (the log is longer than its first
// part), the incomplete line at the end of the part is not read.
bool confirmsProduct(const QByteArray &firstPart, bool truncated,
                     const std::function<void(const QString &line)> &eachLine = {});

} // namespace CleanerRules
