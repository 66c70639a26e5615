#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The error log of the installation folder ("Errorlog.dat"), shared by the importer and
// the cleaner. One entry is the lines
//     MM/dd/yyyy  <time of day>
//     Perimeter N: <routine>
//     <one line per line of the description>
//     [<bracket text>]
// each ended by CR LF, in Windows-1252. Before every entry the log is deleted when it is
// larger than the writer's size limit, so the log restarts.
//
// Linux names are case-sensitive: an existing log whose name differs only in letter case
// ("errorlog.dat") is the log and is appended to; without one, the log is created under
// the given name. The log never reports its own failures.
class ErrorLog
{
public:
    using Clock = std::function<QDateTime()>;
    ErrorLog(QString folder, QString fileName, qint64 sizeLimit, Clock clock,
             QString timeFormat = {});

    // IsErrLogToBig: deletes the log when it exists and is longer than maxBytes.
    void IsErrLogToBig(qint64 maxBytes) const;
    // WritErrLogToFile: IsErrLogToBig(size limit), then one entry. False when the entry
    // could not be written (callers ignore it).
    bool WritErrLogToFile(const QString &sfName, const QString &sErrorD,
                          const QString &sInBracket) const;

    // The path of the log: the existing file whatever its letter case, else the given name.
    QString logPath() const;
    // The bytes of one entry.
    QByteArray entryBytes(const QString &sfName, const QString &sErrorD,
                          const QString &sInBracket) const;

private:
    QString m_folder;
    QString m_fileName;
    qint64 m_sizeLimit;
    Clock m_clock;
    QString m_timeFormat;
};
