#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Tells whether another instance of a program runs for this user. The first instance
// holds a lock file in the runtime folder; a crashed instance does not block the next.
//
// Only a running instance counts: when the lock cannot be taken for another reason (a
// folder in its place, a runtime folder that cannot be made or written), the program runs
// without the protection, and the reason is reported as a warning (on stderr).
class SingleInstance
{
public:
    // programName names the lock ("Trkcrd"); runtimeFolder defaults to the user's runtime folder.
    explicit SingleInstance(const QString &programName, QString runtimeFolder = {});
    ~SingleInstance();

    // True when another instance holds the lock.
    bool anotherRunning() const { return m_anotherRunning; }
    // Why this instance runs without the protection; empty when it holds the lock or
    // another instance runs.
    QString unprotectedReason() const { return m_unprotectedReason; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_owned = false;
    bool m_anotherRunning = false;
    QString m_unprotectedReason;
};
