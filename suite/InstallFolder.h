#pragma once

#include <QString>

// The installation folder: the folder that holds the running program, shared by
// every program of the suite and by the main designer. Entries are named relative
// to it ("CaseProjects", "ASounds\saved.wav"); a backslash in such a name is a
// folder separator.
class InstallFolder
{
public:
    explicit InstallFolder(QString path = {});

    // The folder of the running program (QCoreApplication::applicationDirPath()).
    static InstallFolder ofRunningProgram();

    QString path() const { return m_path; }
    // The full path of an entry of the folder; "ASounds\x.wav" and "ASounds/x.wav" alike.
    QString entry(const QString &relativeName) const;

private:
    QString m_path;
};

// True when path is not empty and names an existing file or folder.
bool FileOrFolderExists(const QString &path);

// Creates the folders "CaseProjects" and "Pictures" in the installation folder when
// they are missing. Returns false when one of them could not be created.
bool doAll_subfilesexit(const InstallFolder &folder);

// The base name of a path written on any computer: the text after the last '\' or '/'.
QString baseNameOfAnyPath(const QString &path);

// True when a and b are full paths of one existing folder, however each is spelled
// (links, "..", a trailing '/'): their canonical paths are equal. A missing folder, a
// file or a relative path (it would depend on the working folder) is never the same.
bool isSameFolder(const QString &a, const QString &b);
