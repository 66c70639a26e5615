/*
 * Turns pipe-separated filter strings into Qt name filters, and checks a chosen path against the
 * file dialog option bits, reporting the first rule it breaks as text.
 */
#include "CommonDialogs.h"

#include <QDir>
#include <QFileInfo>

QStringList qtNameFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs; an unpaired last part, such as the empty one after a trailing '|',
    // is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already ends with its patterns in brackets is kept as it is, so "Desc
        // (*.a)" does not become "Desc (*.a) (*.a)".
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out << description;
        else
            out << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

QString fileChoiceProblem(const QString &path, int flags, bool saving)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return QStringLiteral("No file name was given.");
    // The checks run in this order and the first one that fails decides the message; the folder is
    // looked up through the absolute path, so a relative path is resolved against the working
    // directory.
    if ((flags & (CommonDialogs::PathMustExist | CommonDialogs::FileMustExist)) &&
        !info.absoluteDir().exists())
        return QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath());
    if ((flags & CommonDialogs::FileMustExist) && !info.isFile())
        return QStringLiteral("The file %1 does not exist.").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder.").arg(path);
    if ((flags & CommonDialogs::NoReadOnlyReturn) && info.exists() && !info.isWritable())
        return QStringLiteral("The file %1 is read-only.").arg(path);
    Q_UNUSED(saving);
    return {};
}
