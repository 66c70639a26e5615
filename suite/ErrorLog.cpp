/*
 * Writes error log entries: the path of the log is matched in the folder without regard to letter
 * case, and a log over the size limit is deleted first. Each entry is formatted as Windows-1252
 * bytes and appended with low-level calls that refuse links and non-regular files.
 */
#include "ErrorLog.h"

#include "Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The system's time of day format without a time zone.
QString systemTimeFormat()
{
    QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    // The letter 't' is Qt's time zone token; removing it and trimming turns "h:mm:ss AP t" into
    // "h:mm:ss AP".
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}
} // namespace

ErrorLog::ErrorLog(QString folder, QString fileName, qint64 sizeLimit, Clock clock,
                   QString timeFormat)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName)), m_sizeLimit(sizeLimit),
      m_clock(std::move(clock)),
      m_timeFormat(timeFormat.isEmpty() ? systemTimeFormat() : std::move(timeFormat))
{
}

QString ErrorLog::logPath() const
{
    const QDir dir(m_folder);
    const QString exact = dir.filePath(m_fileName);
    const QFileInfo exactInfo(exact);
    if (exactInfo.isFile())
        return exact;
    // Without an exact match, the first name in sorted order that matches when case is ignored and
    // is a file is used; failing that, the exact path is returned and the log is created there.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (name.compare(m_fileName, Qt::CaseInsensitive) == 0 &&
            QFileInfo(dir.filePath(name)).isFile())
            return dir.filePath(name);
    }
    return exact;
}

void ErrorLog::IsErrLogToBig(qint64 maxBytes) const
{
    const QString path = logPath();
    struct stat st
    {
    };
    // lstat does not follow links, so a link, a folder or a missing file at the path is left
    // alone; only a regular file strictly larger than maxBytes is unlinked.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (st.st_size > maxBytes)
        ::unlink(QFile::encodeName(path).constData());
}

QByteArray ErrorLog::entryBytes(const QString &sfName, const QString &sErrorD,
                                const QString &sInBracket) const
{
    // An empty clock falls back to the current local time.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QString text = now.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ") +
                   QLocale::c().toString(now.time(), m_timeFormat) + QStringLiteral("\r\n");
    text += QStringLiteral("Perimeter N: ") + sfName + QStringLiteral("\r\n");
    // Each LF-separated line of the description becomes its own CR LF line; an empty description
    // still gives one empty line.
    for (const QString &line : sErrorD.split(QLatin1Char('\n')))
        text += line + QStringLiteral("\r\n");
    text += QLatin1Char('[') + sInBracket + QStringLiteral("]\r\n");
    return Cp1252::encode(text);
}

bool ErrorLog::WritErrLogToFile(const QString &sfName, const QString &sErrorD,
                                const QString &sInBracket) const
{
    IsErrLogToBig(m_sizeLimit);
    const QByteArray bytes = entryBytes(sfName, sErrorD, sInBracket);
    const QByteArray path = QFile::encodeName(logPath());
    // Never through a link, never into a pipe or device.
    const int fd =
        ::open(path.constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // O_NONBLOCK keeps the open from waiting on a named pipe; fstat then rejects anything that is
    // not a regular file before a byte is written.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // An interrupted write is retried; a failed or zero-byte write stops the loop with false,
        // and the descriptor is closed in either case.
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    ::close(fd);
    return ok;
}
