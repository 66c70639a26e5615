#pragma once

#include "SuiteErrors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The importer's file operations on outside files (the Import folder and the project
// folders). Everything here treats what it finds as hostile:
//  - only regular files are opened (a link counts as the file it points to); a folder,
//    a named pipe or a device is never opened, and opening never blocks;
//  - reads are bounded;
//  - a copy or a move never replaces an existing entry; a copy is checked (size and
//    bytes) before a move deletes its source; a link is moved as the file it points to,
//    and the link itself is removed afterwards;
//  - removing removes a regular file or a link itself, never a folder, never through a link.
//
// Each step can be made to fail from tests through the fault hook.
namespace ImportFiles {

struct Result
{
    bool ok = true;
    SuiteErrors::Error error; // set when !ok
};

// Largest project file the importer reads (project files are a few kilobytes).
constexpr qint64 MaxProjectBytes = 1 << 20;

// A regular file, or a link to one.
bool isRegularFile(const QString &path);
// A regular file or a link (whatever it points to); neither a folder nor a special file.
bool isRemovableFile(const QString &path);

// Reads at most maxBytes of a regular file; a larger file is an error (75).
Result readBounded(const QString &path, qint64 maxBytes, QByteArray &bytes);

// Writes the whole content at once: the target is either as before or complete and new.
Result writeAtomic(const QString &path, const QByteArray &bytes);

// Copies a regular file to a new name (never replacing an entry there) and checks the
// copy; a failed copy leaves nothing at the target.
Result copyNoReplace(const QString &from, const QString &to);

// Moves a regular file to a new name, never replacing an entry there: a rename when the
// source is a file on the same file system, else a checked copy and then the source is
// removed. A failed move leaves the source where it was and nothing at the target.
Result moveNoReplace(const QString &from, const QString &to);

// Removes a regular file or a link itself.
Result removeFile(const QString &path);

// Regular files directly in folder whose names match one of the patterns (letter case
// ignored), sorted by name ignoring letter case. Links to regular files count.
QStringList regularFilesIn(const QString &folder, const QStringList &patterns);
// Every regular file and every link directly in folder, whatever its name.
QStringList filesAndLinksIn(const QString &folder);

// Test hook: called before each step ("read", "write", "copy", "move", "remove") with
// the path it works on; returning false makes the step fail ("copy" fails once the copy
// is written, before it is put in place). Returning false for "link" (a move's rename)
// makes the move copy instead, as across file systems. Reset with an empty function.
using FaultHook = std::function<bool(const char *step, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace ImportFiles
