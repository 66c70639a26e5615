/*
 * Reads and writes files in the suite. Whole-file writes go through QSaveFile, and
 * AtomicFileWriter writes to a temporary file and renames it over the target after open, write and
 * commit. Reads accept only regular files, check the type before and after opening, and stay
 * within a byte bound. Every step first asks a process-wide fault hook, which can make that step
 * fail with a given step name and path.
 */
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
// A function-local static, so the hook exists before its first use; an empty hook allows every
// step.
FaultHook &hook()
{
    static FaultHook h;
    return h;
}
// The step names are "open", "write", "commit", "read" and "remove"; a hook that returns false
// makes that step fail.
bool allowed(const char *step, const QString &path)
{
    return !hook() || hook()(step, path);
}

// Under a file-size limit the kernel sends SIGXFSZ, which ends the process by default;
// ignored, the write fails with EFBIG and the caller learns of it. A handler the program
// installed itself is left alone.
void ignoreFileSizeSignal()
{
    // The lambda runs once per process; the signal is set to ignored only when its action is still
    // the default.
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

// A failed read: ok is false, there are no bytes, and the error text is set.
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
    // The error text is the file's own error when there is one, else the fallback; folderMissing
    // and isDirectory are checked on the path at the moment of failure, so the caller can say why.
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
        // EFBIG arrives here because SIGXFSZ is ignored; ENOSPC, EDQUOT or Qt's ResourceError also
        // count as a full disk.
        r.diskFull = number == ENOSPC || number == EFBIG || number == EDQUOT ||
                     file.error() == QFileDevice::ResourceError;
        // Qt reported no error, so the text for the saved errno is used instead.
        if (r.diskFull && file.error() == QFileDevice::NoError)
            r.error = systemError(number);
        file.cancelWriting();
        return r;
    }
    // A fault at commit: cancelWriting makes the following commit discard the temporary file and
    // leave the target untouched, and the failure is reported as the Commit step.
    if (!allowed("commit", path)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return failure(Step::Commit, file, "Cannot replace the file");
    }
    if (!file.commit())
        return failure(Step::Commit, file, "Cannot replace the file");
    // A default-constructed WriteResult is what this function returns on success.
    return {};
}

// Reads the whole file only if it is at most maxBytes long: with maxBytes 100, a 100-byte file is
// read and a 101-byte file gives the "larger than" failure.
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
    // Closes the descriptor on every return after a successful open.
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
    // The buffer starts at the size reported by fstat; the loop below reads until read returns 0.
    r.bytes.resize(qsizetype(info.st_size));
    qint64 total = 0;
    for (;;) {
        if (total == r.bytes.size()) {
            // The file may have grown since it was looked at: read on, within the bound.
            if (total > maxBytes)
                return tooLarge();
            // Growth stays bounded: for a 10-byte file and maxBytes 100, the buffer grows to
            // min(101, 65546) = 101, and the one byte past the bound shows whether the file grew
            // beyond it.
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
    // The final check catches a file that grew to maxBytes + 1 bytes just before end of file.
    if (total > maxBytes)
        return tooLarge();
    r.bytes.truncate(qsizetype(total));
    return r;
}

ReadResult readWholeFile(const QString &path)
{
    return readRegularFile(path, DefaultReadLimit);
}

// Reads at most maxBytes from the start of the file; the buffer starts at 64 KiB and doubles, so
// maxBytes 200000 gives 65536, then 131072, then 200000.
ReadResult readFirstPart(const QString &path, qint64 maxBytes, bool *truncated)
{
    if (truncated)
        *truncated = false;
    RegularFileReader reader;
    if (!reader.open(path))
        return readFailure(reader.error());
    ReadResult r;
    r.bytes.resize(qsizetype(std::min<qint64>(maxBytes, 65536)));
    qint64 total = 0;
    while (total < maxBytes) {
        if (total == r.bytes.size())
            r.bytes.resize(qsizetype(std::min<qint64>(maxBytes, total * 2)));
        const qint64 n = reader.read(r.bytes.data() + total, r.bytes.size() - total);
        if (n < 0)
            return readFailure(reader.error());
        if (n == 0)
            break;
        total += n;
    }
    r.bytes.truncate(qsizetype(total));
    // A one-byte probe is made only when exactly maxBytes were read; any extra byte marks the
    // result as truncated.
    if (truncated && total == maxBytes) {
        char probe = 0;
        *truncated = reader.read(&probe, 1) > 0;
    }
    return r;
}

RegularFileReader::~RegularFileReader()
{
    close();
}

// Can be called more than once; -1 marks the reader as closed.
void RegularFileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Closes any earlier file and clears the error first; each refusal keeps an errno-style number:
// EIO for the hook, EISDIR, EINVAL, ELOOP for a link, or the system's own.
bool RegularFileReader::open(const QString &path, bool refuseLinks)
{
    close();
    m_error.clear();
    m_errno = 0;
    auto fail = [this](int number, const QString &why) {
        m_errno = number;
        m_error = why;
        close();
        return false;
    };
    if (!allowed("read", path))
        return fail(EIO, QStringLiteral("Cannot read the file"));
    const QByteArray name = QFile::encodeName(path);
    auto refuse = [&](mode_t mode) {
        return S_ISDIR(mode) ? fail(EISDIR, QStringLiteral("a folder, not a file"))
                             : fail(EINVAL, QStringLiteral("not a regular file"));
    };
    struct stat info = {};
    // Without refuseLinks, stat follows links, so a link that leads to a regular file is accepted.
    if (refuseLinks) {
        if (::lstat(name.constData(), &info) != 0)
            return fail(errno, systemError(errno));
        if (S_ISLNK(info.st_mode))
            return fail(ELOOP, QStringLiteral("a link, not a file"));
    }
    // Look before opening: a named pipe or a device is never opened; the open never
    // waits and is checked again, in case something else took the name in between.
    if (::stat(name.constData(), &info) != 0)
        return fail(errno, systemError(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(info.st_mode);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refuseLinks ? O_NOFOLLOW : 0);
    m_fd = ::open(name.constData(), flags);
    if (m_fd < 0)
        return fail(errno, systemError(errno));
    if (::fstat(m_fd, &info) != 0)
        return fail(errno, systemError(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(info.st_mode);
    return true;
}

// Returns -1 when not open, 0 at end of file, otherwise the byte count; interrupted reads are
// retried and failures are recorded in the error fields.
qint64 RegularFileReader::read(char *data, qint64 max)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(max));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_errno = errno;
            m_error = systemError(errno);
        }
        return n;
    }
}

AtomicFileWriter::AtomicFileWriter(QString path) : m_path(std::move(path)) {}

// Dropping an uncommitted writer removes its temporary file.
AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

// Closes the descriptor and unlinks the temporary file if there is one; after commit, m_temp is
// empty and the renamed file is kept.
void AtomicFileWriter::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
    m_temp.clear();
}

bool AtomicFileWriter::open()
{
    ignoreFileSizeSignal();
    cancel();
    m_error.clear();
    if (!allowed("open", m_path)) {
        m_error = QStringLiteral("Cannot create the file");
        return false;
    }
    // The permissions of the file replaced (not of a link's target); 0644 for a new one.
    mode_t mode = 0644;
    struct stat info = {};
    if (::lstat(QFile::encodeName(m_path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        mode = info.st_mode & 07777;
    const QFileInfo target(m_path);
    // For /d/a.txt with process id 42, the first name tried is /d/.a.txt.new42.0; O_EXCL moves on
    // to the next number only when the name exists, up to 100 tries, and any other error stops at
    // once.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString temp = target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') +
                             target.fileName() +
                             QStringLiteral(".new%1.%2").arg(::getpid()).arg(attempt);
        m_fd = ::open(QFile::encodeName(temp).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd >= 0)
            m_temp = temp;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = systemError(errno);
        return false;
    }
    ::fchmod(m_fd, mode);
    return true;
}

bool AtomicFileWriter::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return false;
    if (!allowed("write", m_path)) {
        m_error = QStringLiteral("Cannot write the file");
        // A failed write cancels the whole writer, so open must be called again before any further
        // write.
        cancel();
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? systemError(errno) : QStringLiteral("Cannot write the file");
            cancel();
            return false;
        }
        done += n;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return false;
    // fsync comes before rename, so the data is on disk before the target name points at it.
    if (::fsync(m_fd) != 0) {
        m_error = systemError(errno);
        cancel();
        return false;
    }
    if (!allowed("commit", m_path)) {
        m_error = QStringLiteral("Cannot replace the file");
        cancel();
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    // rename() replaces whatever stands at the target's name, a link itself included.
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_path).constData()) !=
        0) {
        m_error = systemError(errno);
        cancel();
        return false;
    }
    // Clearing the name keeps cancel and the destructor from unlinking the file that now stands at
    // the target.
    m_temp.clear();
    return true;
}

// The "remove" hook is asked first; QFile::remove then deletes the file.
bool removeFile(const QString &path)
{
    return allowed("remove", path) && QFile::remove(path);
}

} // namespace FileLayer
