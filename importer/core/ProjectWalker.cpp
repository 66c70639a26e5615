#include "ProjectWalker.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool endsWithIgnoringCase(const QByteArray &name, const char *suffix, int length)
{
    if (name.size() < length)
        return false;
    const char *tail = name.constData() + name.size() - length;
    for (int i = 0; i < length; ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

int ProjectWalker::projectKindOf(const QByteArray &name)
{
    if (endsWithIgnoringCase(name, ".CDL", 4))
        return 1;
    if (endsWithIgnoringCase(name, ".QMX", 4))
        return 2;
    return 0;
}

bool ProjectWalker::walk(const QString &root)
{
    const auto keepGoing = [this] { return !m_hooks.keepGoing || m_hooks.keepGoing(); };
    QByteArray rootPath = QFile::encodeName(root);
    while (rootPath.size() > 1 && rootPath.endsWith('/'))
        rootPath.chop(1);
    struct stat rootStat
    {
    };
    if (rootPath.isEmpty() || ::lstat(rootPath.constData(), &rootStat) != 0 ||
        !S_ISDIR(rootStat.st_mode))
        return keepGoing();
    const dev_t device = rootStat.st_dev;

    std::vector<QByteArray> pending{rootPath};
    std::vector<QByteArray> folders, cases, templates;
    while (!pending.empty()) {
        if (!keepGoing())
            return false;
        const QByteArray folder = std::move(pending.back());
        pending.pop_back();

        const int fd = ::open(folder.constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || st.st_dev != device ||
            m_visited.contains({quint64(st.st_dev), quint64(st.st_ino)})) {
            ::close(fd);
            continue;
        }
        m_visited.insert({quint64(st.st_dev), quint64(st.st_ino)});
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        folders.clear();
        cases.clear();
        templates.clear();
        while (const dirent *e = ::readdir(dir)) {
            const char *name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = e->d_type;
            if (type == DT_UNKNOWN) {
                struct stat es
                {
                };
                if (::fstatat(fd, name, &es, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(es.st_mode) ? DT_DIR : S_ISREG(es.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (name[0] != '.')
                    folders.emplace_back(name);
            } else if (type == DT_REG) {
                const QByteArray n(name);
                const int kind = projectKindOf(n);
                if (kind == 1)
                    cases.push_back(n);
                else if (kind == 2)
                    templates.push_back(n);
            }
        }
        ::closedir(dir);

        if (m_hooks.folderListed)
            m_hooks.folderListed(folder);
        const QByteArray prefix = folder == "/" ? folder : folder + '/';
        for (auto *list : {&cases, &templates}) {
            std::sort(list->begin(), list->end());
            for (const QByteArray &name : *list) {
                if (!keepGoing())
                    return false;
                if (m_hooks.found)
                    m_hooks.found(QFile::decodeName(prefix + name));
            }
        }
        // Depth first in order of the names: the first subfolder is taken next.
        std::sort(folders.begin(), folders.end());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            pending.push_back(prefix + *it);
    }
    return keepGoing();
}
