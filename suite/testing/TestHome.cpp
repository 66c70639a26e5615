#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {
// Installed while the executable starts, before main() and any QCoreApplication.
[[maybe_unused]] const TestHome &installed = TestHome::current();

void setFolder(const char *variable, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "TestHome: cannot make %s\n", qPrintable(folder));
        std::abort();
    }
    qputenv(variable, QFile::encodeName(folder));
}
} // namespace

const TestHome &TestHome::current()
{
    static const TestHome home;
    return home;
}

TestHome::TestHome() : m_dir(QDir::tempPath() + QStringLiteral("/suite-test-home-XXXXXX"))
{
    if (!m_dir.isValid()) {
        // Never fall back on the user's own folders.
        std::fprintf(stderr, "TestHome: no temporary folder: %s\n",
                     qPrintable(m_dir.errorString()));
        std::abort();
    }
    // A desktop session that names its X authority only through HOME keeps reaching it.
    const QString oldAuthority =
        QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral(".Xauthority"));
    if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !qEnvironmentVariableIsEmpty("HOME") &&
        QFileInfo::exists(oldAuthority))
        qputenv("XAUTHORITY", QFile::encodeName(oldAuthority));

    setFolder("HOME", m_dir.filePath(QStringLiteral("home")));
    setFolder("XDG_CONFIG_HOME", configFolder());
    setFolder("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
    setFolder("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")));
    setFolder("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")));
    setFolder("XDG_RUNTIME_DIR", runtimeFolder());
    QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool TestHome::holds(const QString &path) const
{
    const QString home = QFileInfo(m_dir.path()).canonicalFilePath() + QLatin1Char('/');
    QFileInfo info(path);
    // The deepest folder of path that exists decides; the rest may be made later.
    QString existing = info.absoluteFilePath();
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath())
        existing = QFileInfo(existing).absolutePath();
    return (QFileInfo(existing).canonicalFilePath() + QLatin1Char('/')).startsWith(home);
}
