#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

// Walks one drive for project files ("*.CDL" then "*.QMX" of each folder, letter case
// ignored), folder by folder: each folder's project files first, then its subfolders in
// order of their names, depth first.
//
// The walk is made for trees it cannot trust:
//  - it keeps its own list of folders to visit (no recursion, so no depth limit), and opens
//    each folder from its parent's descriptor, so a path longer than PATH_MAX is walked too;
//  - links are never followed, to folders or to files;
//  - it stays on the file system of the root: a file system mounted inside is a drive of
//    its own, and a folder is looked at (without setting off an automount) before it is
//    entered, so a mount point inside is never opened;
//  - a folder already visited (a bind mount, a second root on the same file system) is not
//    walked again;
//  - folders whose names begin with "." are not entered;
//  - only regular files are listed (a named pipe called "x.CDL" is not);
//  - a folder that cannot be opened is passed over.
class ProjectWalker
{
public:
    struct Hooks
    {
        // Asked before each folder and each file listed; false ends the walk.
        std::function<bool()> keepGoing;
        // A folder is being listed (its native path).
        std::function<void(const QByteArray &folder)> folderListed;
        // A project file was found (full path).
        std::function<void(const QString &path)> found;
    };

    explicit ProjectWalker(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // Walks the tree below root (a folder). False when the walk was ended by keepGoing.
    bool walk(const QString &root);

    // "x.CDL", "y.qmx": 1 for a case project, 2 for a template project, 0 otherwise.
    static int projectKindOf(const QByteArray &name);

private:
    Hooks m_hooks;
    QSet<std::pair<quint64, quint64>> m_visited; // device and inode of walked folders
};
