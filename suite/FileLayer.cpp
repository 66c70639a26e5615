#include "FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileLayer {
namespace {
FaultHook &hook()
{
    static FaultHook h;
    return h;
}
bool allowed(const char *step, const QString &path)
{
    return !hook() || hook()(step, path);
}

// Under a file-size limit the kernel sends SIGXFSZ, which ends the process by default;
// ignored, the write fails with EFBIG and the caller learns of it. A handler the program
// installed itself is left alone.
void ignoreFileSizeSignal()
{
    static const bool done = [] {
        struct sigaction current = {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

ReadResult readFailure(const QString &error)
{
    return {false, {}, error};
}
} // namespace

void setFaultHook(FaultHook h)
{
    hook() = std::move(h);
}

WriteResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
    ignoreFileSizeSignal();
    using Step = WriteResult::Step;
    auto failure = [&](Step step, const QFileDevice &file, const char *fallback) {
        WriteResult r;
        r.ok = false;
        r.failedStep = step;
        r.error = file.error() == QFileDevice::NoError ? QString::fromLatin1(fallback)
                                                       : file.errorString();
        const QFileInfo info(path);
        r.folderMissing = !info.absoluteDir().exists();
        r.isDirectory = info.isDir();
        return r;
    };
    QSaveFile file(path);
    if (!allowed("open", path) || !file.open(QIODevice::WriteOnly))
        return failure(Step::Open, file, "Cannot create the file");
    // Every byte must reach the file, the buffered tail included, before it may replace
    // the target.
    errno = 0;
    const bool whole = allowed("write", path) && file.write(bytes) == bytes.size() &&
                       file.flush() && file.error() == QFileDevice::NoError;
    if (!whole) {
        const int number = errno;
        WriteResult r = failure(Step::Write, file, "Cannot write the file");
        r.diskFull = number == ENOSPC || number == EFBIG || number == EDQUOT ||
                     file.error() == QFileDevice::ResourceError;
        if (r.diskFull && file.error() == QFileDevice::NoError)
            r.error = systemError(number);
        file.cancelWriting();
        return r;
    }
    if (!allowed("commit", path)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return failure(Step::Commit, file, "Cannot replace the file");
    }
    if (!file.commit())
        return failure(Step::Commit, file, "Cannot replace the file");
    return {};
}

ReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
    if (!allowed("read", path))
        return readFailure(QStringLiteral("Cannot read the file"));
    const QByteArray name = QFile::encodeName(path);
    auto notRegular = [](mode_t mode) {
        return readFailure(S_ISDIR(mode) ? QStringLiteral("a folder, not a file")
                                         : QStringLiteral("not a regular file"));
    };
    auto tooLarge = [maxBytes] {
        return readFailure(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    };
    // Look before opening: a named pipe or a device is never opened at all. The check is
    // repeated on the open file, and the open never waits (O_NONBLOCK), in case
    // something else took the name in between.
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return readFailure(systemError(errno));
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return readFailure(systemError(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0)
        return readFailure(systemError(errno));
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (info.st_size > maxBytes)
        return tooLarge();

    ReadResult r;
    r.bytes.resize(qsizetype(info.st_size));
    qint64 total = 0;
    for (;;) {
        if (total == r.bytes.size()) {
            // The file may have grown since it was looked at: read on, within the bound.
            if (total > maxBytes)
                return tooLarge();
            r.bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, total + 65536)));
            if (total == r.bytes.size())
                return tooLarge();
        }
        const ssize_t n = ::read(fd, r.bytes.data() + total, size_t(r.bytes.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(systemError(errno));
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return tooLarge();
    r.bytes.truncate(qsizetype(total));
    return r;
}

ReadResult readWholeFile(const QString &path)
{
    return readRegularFile(path, DefaultReadLimit);
}

bool removeFile(const QString &path)
{
    return allowed("remove", path) && QFile::remove(path);
}

} // namespace FileLayer
