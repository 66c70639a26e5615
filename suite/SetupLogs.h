#pragma once

#include <QString>
#include <QStringList>

// The setup logs "St6unst.*" that the setup toolkit leaves in the installation folder,
// and the choice of the newest of them (the uninstaller and the prior-install cleaner).
namespace SetupLogs {

// The names of the setup logs of folder: its files whose name matches "St6unst.*"
// without regard to letter case. Hidden files, folders and broken links are left out.
// Alphabetical order without regard to letter case; names that differ only in letter
// case come capitals first.
QStringList list(const QString &folder);

// True when name (a file name, no folder) is named like a setup log: "St6unst." followed
// by anything, letter case ignored.
bool isSetupLogName(const QString &name);

// The newest of the files at paths by modification time; of equal times the one listed
// first (by its place in the list: "ST6UNST.LOG" and "st6unst.log" are two files). A
// path whose time cannot be read (it went away) or that is no regular file (a folder, a
// named pipe, a device; a link counts as what it points to) is passed over and named in
// unreadable.
struct Newest
{
    qsizetype index = -1; // into paths; -1 when no time could be read
    QStringList unreadable;
};
Newest newest(const QStringList &paths);

} // namespace SetupLogs
