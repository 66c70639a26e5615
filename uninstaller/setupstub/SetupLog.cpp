/*
 * Turns a setup log into a title plus lists of files and folders, then deletes what those lists
 * name. parse decodes the bytes as Windows-1252 and reads one KEYWORD: value entry per line.
 * removeInstallation takes that result and records every deletion and every refusal in a
 * RemovalReport instead of stopping at the first problem. It tries the files first, then the log
 * file itself, then the folders in reverse order, so each folder is tried only after the files
 * inside it are gone.
 */
#include "SetupLog.h"

#include "Cp1252.h"
#include "FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Strips a pair of quotes only when both ends carry one: a quoted "a b" gives a b, a lone quote
// stays as it is, and two quotes alone give an empty value.
QString valueOf(const QString &rest)
{
    QString value = rest.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}
} // namespace

SetupLog SetupLog::parse(const QByteArray &bytes)
{
    SetupLog log;
    const QStringList lines = Cp1252::decode(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Only the first colon splits the line, so later colons stay in the value, as in Title:
        // "x" after CONFIG.
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString keyword = trimmed.left(colon).trimmed();
        const QString rest = trimmed.mid(colon + 1);
        if (keyword.compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0) {
            // An empty value is still listed; removeInstallation later reports it as not a full
            // path.
            log.files << valueOf(rest);
        } else if (keyword.compare(QLatin1String("FOLDER"), Qt::CaseInsensitive) == 0) {
            log.folders << valueOf(rest);
        } else if (keyword.compare(QLatin1String("CONFIG"), Qt::CaseInsensitive) == 0) {
            const QString config = rest.trimmed();
            // Only the first title counts, and later CONFIG titles are skipped. "Title:" is six
            // characters, so mid(6) leaves just the value.
            if (config.startsWith(QLatin1String("Title:"), Qt::CaseInsensitive) &&
                log.title.isEmpty())
                log.title = valueOf(config.mid(6));
        }
    }
    return log;
}

RemovalReport removeInstallation(const SetupLog &log, const QString &logPath)
{
    RemovalReport report;
    auto keep = [&](const QString &path, const QString &reason) {
        report.kept << path + QStringLiteral(": ") + reason;
    };
    auto removeFile = [&](const QString &path) {
        const QFileInfo info(path);
        // A broken link reports exists() false but isSymLink() true, so it falls through to
        // removal instead of being skipped as gone.
        if (!QDir::isAbsolutePath(path))
            keep(path, QStringLiteral("not a full path"));
        else if (!info.exists() && !info.isSymLink())
            return; // gone already
        else if (info.isDir() && !info.isSymLink())
            keep(path, QStringLiteral("a folder, not a file"));
        else if (FileLayer::removeFile(path))
            report.removed << path;
        else
            keep(path, QStringLiteral("cannot be deleted"));
    };
    for (const QString &file : log.files)
        removeFile(file);
    // The log goes after the files it lists; if it was also listed as a FILE, this call finds it
    // gone and adds nothing.
    removeFile(logPath);
    for (auto it = log.folders.crbegin(); it != log.folders.crend(); ++it) {
        const QString &folder = *it;
        const QFileInfo info(folder);
        if (!QDir::isAbsolutePath(folder))
            keep(folder, QStringLiteral("not a full path"));
        else if (!info.exists())
            continue;
        else if (!info.isDir() || info.isSymLink())
            keep(folder, QStringLiteral("not a folder"));
        else if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                       QDir::System))
            keep(folder, QStringLiteral("not empty"));
        else if (QDir().rmdir(folder))
            report.removed << folder;
        else
            keep(folder, QStringLiteral("cannot be deleted"));
    }
    return report;
}
