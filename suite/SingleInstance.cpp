/*
 * Decides once, at construction, which of three cases holds: this instance holds the lock, a live
 * instance holds it, or the program runs unprotected with a recorded reason. The destructor
 * releases the lock only in the first case, so an instance that found another running never
 * touches that instance's file.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

SingleInstance::SingleInstance(const QString &programName, QString runtimeFolder)
{
    // The platform's runtime folder comes first and the temporary folder second, for platforms
    // that report no runtime location.
    if (runtimeFolder.isEmpty())
        runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        runtimeFolder = QDir::tempPath();
    const QString lockPath =
        runtimeFolder + QLatin1Char('/') + programName + QLatin1String(".lock");

    auto unprotected = [&](const QString &why) {
        m_unprotectedReason = why;
        qWarning("%s: running without the single-instance lock %s: %s", qPrintable(programName),
                 qPrintable(QDir::toNativeSeparators(lockPath)), qPrintable(why));
    };

    if (!QDir().mkpath(runtimeFolder)) {
        unprotected(QStringLiteral("the folder cannot be made"));
        return;
    }
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A stale time of 0 stops the lock from counting as stale by age alone, and tryLock(0) returns
    // at once instead of waiting.
    m_lock->setStaleLockTime(0);
    m_owned = m_lock->tryLock(0);
    if (m_owned)
        return;
    // LockFailedError means a lock file is already there; every other error leaves the program
    // unprotected.
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        // Another instance runs only when the lock names a live process. A lock that is
        // being written by an instance starting right now gets a moment to be complete.
        qint64 pid = 0;
        QString host, app;
        for (int attempt = 0; attempt < 5; ++attempt) {
            // getLockInfo fails while the other instance is still writing the file; five tries 20
            // ms apart give it about 100 ms to finish.
            if (QFileInfo(lockPath).isFile() && m_lock->getLockInfo(&pid, &host, &app)) {
                m_anotherRunning = true;
                return;
            }
            // A lock file that has gone away ends the wait early.
            if (!QFileInfo(lockPath).isFile())
                break;
            QThread::msleep(20);
        }
        // A folder at the lock path also makes tryLock fail; it gets its own reason.
        unprotected(QFileInfo(lockPath).isDir() ? QStringLiteral("a folder stands in its place")
                                                : QStringLiteral("the lock file cannot be read"));
        return;
    }
    case QLockFile::PermissionError:
        unprotected(QStringLiteral("no permission to create it"));
        return;
    default:
        unprotected(QStringLiteral("it cannot be created"));
        return;
    }
}

SingleInstance::~SingleInstance()
{
    if (m_owned)
        m_lock->unlock();
}
