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

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Folders kept open at once while the walk is below them. A deeper walk closes the ones
// nearest the root and opens them again, name by name, when it comes back to them.
constexpr int MaxOpenFolders = 32;

struct Subfolder
{
    QByteArray name;
    ino_t inode;
};

struct Frame
{
    int fd = -1;                       // open, or -1 while closed
    QByteArray name;                   // in its parent folder (the root: its whole path)
    qsizetype pathLength = 0;          // of the folder's path
    ino_t inode = 0;                   // checked whenever the folder is opened
    std::vector<Subfolder> subfolders; // still to walk, the next one last
};

// The folders from the root down to the one being walked, with their descriptors.
class Frames
{
public:
    explicit Frames(dev_t device) : m_device(device) {}
    ~Frames()
    {
        for (Frame &frame : stack)
            close(frame);
    }
    Frames(const Frames &) = delete;
    Frames &operator=(const Frames &) = delete;

    std::vector<Frame> stack;

    // An open folder on the walk's file system that is the expected one, or -1.
    int checked(int fd, ino_t inode) const
    {
        struct stat st
        {
        };
        if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_dev != m_device || st.st_ino != inode)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void close(Frame &frame)
    {
        if (frame.fd >= 0) {
            ::close(frame.fd);
            frame.fd = -1;
            --m_open;
        }
    }

    void adopt(size_t index, int fd)
    {
        stack[index].fd = fd;
        ++m_open;
        m_closedBelow = std::min(m_closedBelow, index);
        for (; m_open > MaxOpenFolders && m_closedBelow < index; ++m_closedBelow)
            close(stack[m_closedBelow]);
    }

    // The descriptor of the folder at index, opened again from the nearest folder above it
    // still open (or the root's path) if need be; -1 if a folder on the way has gone or
    // was replaced since it was walked.
    int descriptor(size_t index)
    {
        size_t from = index;
        while (stack[from].fd < 0 && from > 0)
            --from;
        if (stack[from].fd < 0) {
            const int fd = checked(::open(stack[0].name.constData(), FolderFlags), stack[0].inode);
            if (fd < 0)
                return -1;
            adopt(0, fd);
        }
        for (size_t i = from + 1; i <= index; ++i) {
            const int fd = checked(
                ::openat(stack[i - 1].fd, stack[i].name.constData(), FolderFlags), stack[i].inode);
            if (fd < 0)
                return -1;
            adopt(i, fd);
        }
        return stack[index].fd;
    }

private:
    dev_t m_device;
    int m_open = 0;
    size_t m_closedBelow = 0; // the frames below this one are all closed
};

} // namespace

bool ProjectWalker::walk(const QString &root)
{
    const auto keepGoing = [this] { return !m_hooks.keepGoing || m_hooks.keepGoing(); };
    QByteArray path = QFile::encodeName(root);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    struct stat rootStat
    {
    };
    if (path.isEmpty() || ::lstat(path.constData(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
        return keepGoing();
    const dev_t device = rootStat.st_dev;

    // Each folder is opened from its parent's descriptor, so a path of any length is
    // walked; only the root is opened by its path. `path` is the newest folder's path.
    Frames frames(device);
    std::vector<Frame> &stack = frames.stack;
    std::vector<QByteArray> cases, templates;
    for (bool atRoot = true;; atRoot = false) {
        if (!atRoot) {
            while (!stack.empty() && stack.back().subfolders.empty()) {
                frames.close(stack.back());
                stack.pop_back();
            }
            if (stack.empty())
                break;
        }
        if (!keepGoing())
            return false;
        int fd = -1;
        if (atRoot) {
            fd = ::open(path.constData(), FolderFlags);
            stack.push_back({-1, path, path.size(), rootStat.st_ino, {}});
        } else {
            const size_t parent = stack.size() - 1;
            Subfolder next = std::move(stack[parent].subfolders.back());
            stack[parent].subfolders.pop_back();
            const int parentFd = frames.descriptor(parent);
            if (parentFd < 0) {
                stack[parent].subfolders.clear();
                continue;
            }
            fd = ::openat(parentFd, next.name.constData(), FolderFlags);
            if (stack[parent].subfolders.empty())
                frames.close(stack[parent]); // not needed any more
            path.truncate(stack[parent].pathLength);
            if (!path.endsWith('/'))
                path += '/';
            path += next.name;
            stack.push_back({-1, std::move(next.name), path.size(), next.inode, {}});
        }
        Frame &frame = stack.back();
        fd = frames.checked(fd, frame.inode);
        if (fd < 0 || m_visited.contains({quint64(device), quint64(frame.inode)})) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        m_visited.insert({quint64(device), quint64(frame.inode)});
        const int listFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0)
                ::close(listFd);
            ::close(fd);
            continue;
        }
        cases.clear();
        templates.clear();
        const auto listFile = [&](const char *name) {
            const QByteArray n(name);
            const int kind = projectKindOf(n);
            if (kind == 1)
                cases.push_back(n);
            else if (kind == 2)
                templates.push_back(n);
        };
        while (const dirent *e = ::readdir(dir)) {
            const char *name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            const unsigned char type = e->d_type;
            if (type == DT_REG) {
                listFile(name);
                continue;
            }
            if (type != DT_UNKNOWN && (type != DT_DIR || name[0] == '.'))
                continue;
            // A folder is looked at before it is entered, without setting off an automount:
            // one on another file system (a mount point, an automount trigger) is never opened.
            struct stat es
            {
            };
            if (::fstatat(fd, name, &es, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
                continue;
            if (S_ISREG(es.st_mode))
                listFile(name);
            else if (S_ISDIR(es.st_mode) && name[0] != '.' && es.st_dev == device &&
                     !m_visited.contains({quint64(device), quint64(es.st_ino)}))
                frame.subfolders.push_back({QByteArray(name), es.st_ino});
        }
        ::closedir(dir);
        if (frame.subfolders.empty()) {
            ::close(fd);
        } else {
            frames.adopt(stack.size() - 1, fd);
            // Depth first in order of the names: the first subfolder is taken next.
            std::sort(frame.subfolders.begin(), frame.subfolders.end(),
                      [](const Subfolder &a, const Subfolder &b) { return b.name < a.name; });
        }

        if (m_hooks.folderListed)
            m_hooks.folderListed(path);
        const QByteArray prefix = path.endsWith('/') ? path : path + '/';
        for (auto *list : {&cases, &templates}) {
            std::sort(list->begin(), list->end());
            for (const QByteArray &name : *list) {
                if (!keepGoing())
                    return false;
                if (m_hooks.found)
                    m_hooks.found(QFile::decodeName(prefix + name));
            }
        }
    }
    return keepGoing();
}
