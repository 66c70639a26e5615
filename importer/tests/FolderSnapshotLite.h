/*
 * Records every entry below a folder, including hidden and system ones, under its path relative to
 * that folder. It uses lstat instead of following entries, so links are recorded by target and
 * fifos or devices are never opened, where a read could block or never end. Two snapshots can be
 * compared through their sorted maps.
 */
#pragma once
// Everything below a folder without opening special files: each entry's relative path
// with its bytes, "<folder>", "<link> target" or "<special>".
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <sys/stat.h>

struct FolderSnapshotLite
{
    QMap<QString, QByteArray> entries;
    static FolderSnapshotLite of(const QString &folder)
    {
        FolderSnapshotLite s;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QDir base(folder);
        while (it.hasNext()) {
            const QString path = it.next();
            // Zero-initialised, so if lstat fails st_mode stays 0, matches none of the tests
            // below, and the entry is recorded as "<special>".
            struct stat st
            {
            };
            ::lstat(QFile::encodeName(path).constData(), &st);
            QByteArray content;
            if (S_ISLNK(st.st_mode)) {
                content = "<link> " + QFile::symLinkTarget(path).toUtf8();
            } else if (S_ISDIR(st.st_mode)) {
                content = "<folder>";
            } else if (S_ISREG(st.st_mode)) {
                QFile f(path);
                content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
            } else {
                content = "<special>";
            }
            s.entries.insert(base.relativeFilePath(path), content);
        }
        return s;
    }
};
