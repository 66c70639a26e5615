#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Tells whether another instance of a program runs for this user. The first instance
// holds a lock file in the runtime folder; a crashed instance does not block the next.
class SingleInstance
{
public:
    // programName names the lock ("Trkcrd"); runtimeFolder defaults to the user's runtime folder.
    explicit SingleInstance(const QString &programName, QString runtimeFolder = {});
    ~SingleInstance();

    // True when another instance holds the lock.
    bool anotherRunning() const { return !m_owned; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_owned = false;
};
