#pragma once

#include <QString>
#include <QTemporaryDir>

// A home of the test's own. HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_STATE_HOME and XDG_RUNTIME_DIR point into a new temporary folder, whatever the
// environment said (ctest, a shell, a desktop session), so that nothing a test or a
// program it starts writes can reach the user's own files: the settings store
// "Trayline.ini", the registry hive "Registry.json", the single-instance locks.
//
// Every test executable that suite_add_test builds links TestHome.cpp, which installs one
// before main() runs: no test can forget it, and none needs to name it. The folder is
// removed when the test ends.
class TestHome
{
public:
    // The home of this test executable.
    static const TestHome &current();

    QString path() const { return m_dir.path(); }
    QString configFolder() const { return m_dir.filePath(QStringLiteral("config")); }
    QString runtimeFolder() const { return m_dir.filePath(QStringLiteral("run")); }
    // Whether path lies inside this home.
    bool holds(const QString &path) const;

    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

private:
    TestHome();
    QTemporaryDir m_dir;
};
