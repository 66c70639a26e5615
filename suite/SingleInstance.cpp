#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &programName, QString runtimeFolder)
{
    if (runtimeFolder.isEmpty())
        runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder.isEmpty())
        runtimeFolder = QDir::tempPath();
    QDir().mkpath(runtimeFolder);
    m_lock = std::make_unique<QLockFile>(runtimeFolder + QLatin1Char('/') + programName +
                                         QLatin1String(".lock"));
    m_lock->setStaleLockTime(0);
    m_owned = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (m_owned)
        m_lock->unlock();
}
