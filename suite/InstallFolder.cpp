/*
 * Builds paths inside the installation folder and answers small questions about files and folders.
 * The constructor normalizes the stored path once, so entry() can always join with a single '/'.
 * The free functions check whether an entry exists, create the two required subfolders, take base
 * names written with either separator, and compare folders by their canonical paths.
 */
#include "InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

InstallFolder::InstallFolder(QString path) : m_path(std::move(path))
{
    // Trailing slashes are cut so entry() never joins with "//"; the size check keeps the root
    // itself, so "/opt/app//" becomes "/opt/app" and "/" stays "/".
    while (m_path.size() > 1 && m_path.endsWith(QLatin1Char('/')))
        m_path.chop(1);
}

InstallFolder InstallFolder::ofRunningProgram()
{
    return InstallFolder(QCoreApplication::applicationDirPath());
}

QString InstallFolder::entry(const QString &relativeName) const
{
    QString name = relativeName;
    // With backslashes turned into slashes and leading slashes dropped, "\ASounds\x.wav" gives
    // "<folder>/ASounds/x.wav" rather than a doubled separator.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return m_path + QLatin1Char('/') + name;
}

bool FileOrFolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A dangling symbolic link is still a directory entry.
    const QFileInfo info(path);
    // exists() follows a link to its target, so a dangling link reports false there; isSymLink()
    // catches that case.
    return info.exists() || info.isSymLink();
}

bool doAll_subfilesexit(const InstallFolder &folder)
{
    bool ok = true;
    for (const char *name : {"CaseProjects", "Pictures"}) {
        const QString path = folder.entry(QLatin1String(name));
        if (!FileOrFolderExists(path))
            ok = QDir().mkpath(path) && ok;
    }
    return ok;
}

QString baseNameOfAnyPath(const QString &path)
{
    // lastIndexOf gives -1 for a missing separator, so with neither present cut is -1 and the
    // whole path is returned; "C:\a\b.txt" gives cut 4 and "b.txt", and "dir/" gives "".
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

bool isSameFolder(const QString &a, const QString &b)
{
    if (!QDir::isAbsolutePath(a) || !QDir::isAbsolutePath(b))
        return false;
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (!infoA.isDir() || !infoB.isDir())
        return false;
    const QString canonical = infoA.canonicalFilePath();
    // canonicalFilePath() is empty when a path cannot be resolved, so two unresolvable paths never
    // compare equal.
    return !canonical.isEmpty() && canonical == infoB.canonicalFilePath();
}
