#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <sys/stat.h>

// Everything below a folder: each entry's relative path with its bytes, "<folder>",
// "<link> target" or "<special>" (a named pipe or a device is never opened). Hidden
// entries count, so a temporary file left behind shows.
struct FolderSnapshot
{
    QMap<QString, QByteArray> entries;

    static FolderSnapshot of(const QString &folder)
    {
        FolderSnapshot s;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QDir base(folder);
        while (it.hasNext()) {
            const QString path = it.next();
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

    // The entries that differ between two snapshots (for readable failures).
    static QStringList differences(const FolderSnapshot &before, const FolderSnapshot &after)
    {
        QStringList out;
        for (auto it = before.entries.cbegin(); it != before.entries.cend(); ++it) {
            if (!after.entries.contains(it.key()))
                out << QStringLiteral("gone: ") + it.key();
            else if (after.entries.value(it.key()) != it.value())
                out << QStringLiteral("changed: ") + it.key();
        }
        for (auto it = after.entries.cbegin(); it != after.entries.cend(); ++it)
            if (!before.entries.contains(it.key()))
                out << QStringLiteral("new: ") + it.key();
        return out;
    }
};

// Counts the steps of the file layer and makes one of them fail: failAt = n fails the
// n-th step whose name is in steps (1-based); 0 fails none.
struct StepFailer
{
    StepFailer(QStringList names, int failAtStep) : steps(std::move(names)), failAt(failAtStep) {}

    QStringList steps;
    int failAt = 0;
    int seen = 0;
    QString failedPath;

    bool operator()(const char *step, const QString &path)
    {
        if (!steps.contains(QLatin1String(step)))
            return true;
        if (++seen != failAt)
            return true;
        failedPath = path;
        return false;
    }
};
