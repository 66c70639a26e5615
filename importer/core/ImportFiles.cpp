/*
 * Carries out the importer's file operations, mostly with raw POSIX calls on paths converted by
 * QFile::encodeName, and reports each outcome as a Result that holds a SuiteErrors code or a
 * translated errno. Reading, writing, moving and removing each ask the optional fault hook before
 * they start. Opening goes through openRegular, so only regular files are read, and reading goes
 * through readSome. Copies are made by copyChecked, which fills a temporary file beside the
 * target, compares it byte for byte with the source and then hard-links it into place, so an
 * existing name is never overwritten. moveNoReplace first tries a direct hard link and falls back
 * to that checked copy. The hook is one process-wide function that every call shares.
 */
#include "ImportFiles.h"

#include "FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ImportFiles {
namespace {

// The hook lives in a function-local static, so it is created on first use; it starts empty.
FaultHook &hook()
{
    static FaultHook h;
    return h;
}

// True when no hook is set; otherwise the hook decides for this step and path.
bool allowed(const char *step, const QString &path)
{
    return !hook() || hook()(step, path);
}

Result failure(int number)
{
    return {false, SuiteErrors::make(number)};
}

Result failureErrno(int e)
{
    return {false, SuiteErrors::fromErrno(e)};
}

// Gives the local 8-bit file name that the POSIX calls below need.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Opens a regular file for reading without blocking on a pipe or a device.
int openRegular(const QString &path, int &err)
{
    // O_NONBLOCK makes opening a FIFO that has no writer return at once instead of hanging;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    struct stat st
    {
    };
    // fstat looks at what was actually opened, after any link was followed; anything but a regular
    // file is reported as EISDIR, whatever its real type.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        err = EISDIR;
        return -1;
    }
    // Blocking mode is restored so that later reads wait for data in the normal way.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Loops because write may accept only part of the buffer, and retries after EINTR; an error or a
// zero-byte write counts as failure.
bool writeAll(int fd, const char *data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads up to size bytes; returns the count read (less at the end), -1 on error.
ssize_t readSome(int fd, char *data, size_t size)
{
    // Keeps reading until size bytes have arrived or the file ends, so a short count always means
    // end of file; for example, a 100-byte file read with size 65536 gives 100, and the next call
    // gives 0.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

// lstat does not follow links, so a dangling link still counts as a taken name.
bool entryExists(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(native(path).constData(), &st) == 0;
}

// Copies from into a new temporary file beside to and puts it in place with a link that
// never replaces; the copy is compared with the source before it is put in place.
Result copyChecked(const QString &from, const QString &to)
{
    // This is an early refusal only; the final link() repeats the check atomically.
    if (entryExists(to))
        return failure(SuiteErrors::PathFileAccess);
    int err = 0;
    const int in = openRegular(from, err);
    if (in < 0)
        return failureErrno(err);
    const QString dir = QFileInfo(to).absolutePath();
    // The temporary file sits in the target's folder because hard links cannot cross file systems.
    // mkostemp overwrites the XXXXXX in tmpl, so afterwards tmpl holds the real name that cleanup
    // and link use.
    QByteArray tmpl = native(dir + QStringLiteral("/.bringover-XXXXXX"));
    const int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return failureErrno(e);
    }
    ::fchmod(out, 0644);
    // Closes both descriptors and deletes the temporary file, so a failed copy leaves nothing
    // behind, then yields the error for the caller to return.
    auto cleanup = [&](int e) {
        ::close(in);
        ::close(out);
        ::unlink(tmpl.constData());
        return failureErrno(e);
    };
    constexpr size_t chunk = 1 << 16;
    QByteArray buf(chunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = readSome(in, buf.data(), chunk);
        if (n < 0)
            return cleanup(errno);
        if (n == 0)
            break;
        if (!writeAll(out, buf.constData(), n))
            return cleanup(errno == 0 ? ENOSPC : errno);
        total += n;
    }
    // Flushes the data to disk before it is compared and put in place.
    if (::fsync(out) != 0)
        return cleanup(errno);
    // Check the copy: same size, same bytes.
    struct stat st
    {
    };
    // The written size must equal the bytes counted; then both files are rewound for the
    // comparison pass.
    if (::fstat(out, &st) != 0 || st.st_size != total || ::lseek(in, 0, SEEK_SET) != 0 ||
        ::lseek(out, 0, SEEK_SET) != 0)
        return cleanup(EIO);
    QByteArray buf2(chunk, Qt::Uninitialized);
    // Both files are read in lockstep. Because readSome fills whole chunks until the end, equal
    // files give equal counts each round, and the loop ends when both return 0.
    for (;;) {
        const ssize_t a = readSome(in, buf.data(), chunk);
        const ssize_t b = readSome(out, buf2.data(), chunk);
        if (a < 0 || b < 0 || a != b ||
            std::memcmp(buf.constData(), buf2.constData(), size_t(a)) != 0)
            return cleanup(EIO);
        if (a == 0)
            break;
    }
    ::close(in);
    ::close(out);
    // The hook's "copy" step fails a copy that is complete but not yet in place.
    if (!allowed("copy", to)) {
        ::unlink(tmpl.constData());
        return failure(SuiteErrors::PathFileAccess);
    }
    // link() fails when the name is taken: nothing is ever replaced.
    if (::link(tmpl.constData(), native(to).constData()) != 0) {
        const int e = errno;
        ::unlink(tmpl.constData());
        return failureErrno(e);
    }
    ::unlink(tmpl.constData());
    return {};
}

QRegularExpression patternExpression(const QString &pattern)
{
    // A wildcard such as "*.CDL" becomes an anchored expression that must match the whole name;
    // matching ignores letter case, so "a.cdl" matches too.
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

void setFaultHook(FaultHook h)
{
    hook() = std::move(h);
}

bool isRegularFile(const QString &path)
{
    struct stat st
    {
    };
    // stat follows links, so a link to a regular file passes and a dangling link fails.
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isRemovableFile(const QString &path)
{
    struct stat st
    {
    };
    // lstat does not follow links, so any link passes, even a dangling one.
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 &&
           (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

Result readBounded(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    if (!allowed("read", path))
        return failure(SuiteErrors::PathFileAccess);
    int err = 0;
    const int fd = openRegular(path, err);
    if (fd < 0)
        return failureErrno(err);
    // One byte beyond the limit is read to detect an oversized file. With maxBytes 1048576, a file
    // of exactly that size gives n 1048576 and passes; a larger file gives 1048577 and is refused.
    bytes.resize(maxBytes + 1);
    const ssize_t n = readSome(fd, bytes.data(), size_t(maxBytes + 1));
    // errno is saved before close can change it.
    const int e = errno;
    ::close(fd);
    if (n < 0) {
        bytes.clear();
        return failureErrno(e);
    }
    if (n > maxBytes) {
        bytes.clear();
        return failure(SuiteErrors::PathFileAccess);
    }
    bytes.resize(n);
    return {};
}

Result writeAtomic(const QString &path, const QByteArray &bytes)
{
    if (!allowed("write", path))
        return failure(SuiteErrors::PathFileAccess);
    const QFileInfo info(path);
    // Missing folder gives PathNotFound; a folder or a special file at the target gives
    // PathFileAccess.
    if (!info.absoluteDir().exists())
        return failure(SuiteErrors::PathNotFound);
    if (info.isDir())
        return failure(SuiteErrors::PathFileAccess);
    if (info.exists() && !info.isFile())
        return failure(SuiteErrors::PathFileAccess);
    const FileLayer::WriteResult r = FileLayer::writeWholeFile(path, bytes);
    if (!r.ok)
        return failure(r.folderMissing ? SuiteErrors::PathNotFound
                       : r.isDirectory ? SuiteErrors::PathFileAccess
                                       : SuiteErrors::DeviceIO);
    return {};
}

Result copyNoReplace(const QString &from, const QString &to)
{
    return copyChecked(from, to);
}

Result moveNoReplace(const QString &from, const QString &to)
{
    if (!allowed("move", from))
        return failure(SuiteErrors::PathFileAccess);
    struct stat st
    {
    };
    // lstat classifies a link as a link, not as the file it points to.
    if (::lstat(native(from).constData(), &st) != 0)
        return failureErrno(errno);
    if (S_ISREG(st.st_mode)) {
        // A hard link to the new name never replaces; then the old name goes. Across file
        // systems (or where the hook says so) the file is copied instead.
        if (!allowed("link", from)) {
            // Setting EXDEV sends the code below down the copy path, as it would go across file
            // systems.
            errno = EXDEV;
        } else if (::link(native(from).constData(), native(to).constData()) == 0) {
            // If the old name cannot be removed, the new link is removed again, so the file stays
            // only at its source.
            if (::unlink(native(from).constData()) != 0) {
                const int e = errno;
                ::unlink(native(to).constData());
                return failureErrno(e);
            }
            return {};
        }
        // These errors mean a hard link is impossible here, so the file is copied instead; any
        // other error, such as EEXIST, ends the move.
        if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP)
            return failureErrno(errno);
    } else if (!S_ISLNK(st.st_mode) || !isRegularFile(from)) {
        return failure(SuiteErrors::PathFileAccess);
    }
    const Result c = copyChecked(from, to);
    if (!c.ok)
        return c;
    // If the source cannot be removed, the copy is deleted, so the file exists only at its source.
    if (!allowed("remove", from) || ::unlink(native(from).constData()) != 0) {
        const int e = errno == 0 ? EIO : errno;
        ::unlink(native(to).constData());
        return failureErrno(e);
    }
    return {};
}

Result removeFile(const QString &path)
{
    if (!allowed("remove", path))
        return failure(SuiteErrors::PathFileAccess);
    // A folder or a special file gives PathFileAccess; no entry at all gives FileNotFound.
    if (!isRemovableFile(path))
        return failure(entryExists(path) ? SuiteErrors::PathFileAccess : SuiteErrors::FileNotFound);
    if (::unlink(native(path).constData()) != 0)
        return failureErrno(errno);
    return {};
}

QStringList regularFilesIn(const QString &folder, const QStringList &patterns)
{
    QList<QRegularExpression> res;
    for (const QString &p : patterns)
        res << patternExpression(p);
    const QDir dir(folder);
    QStringList out;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!std::any_of(res.cbegin(), res.cend(),
                         [&](const QRegularExpression &re) { return re.match(name).hasMatch(); }))
            continue;
        if (isRegularFile(dir.filePath(name)))
            out << name;
    }
    // The order ignores letter case, and equal names are then ordered case-sensitively, so "A.CDL"
    // comes before "a.CDL" and the result does not depend on directory order.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QStringList filesAndLinksIn(const QString &folder)
{
    const QDir dir(folder);
    QStringList out;
    // AllEntries includes folders, which the filter then drops; unlike regularFilesIn, this
    // function returns full paths rather than names.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (isRemovableFile(dir.filePath(name)))
            out << dir.filePath(name);
    return out;
}

} // namespace ImportFiles
