/*
 * Extracts a zip archive flat into one folder with libzip, working through POSIX descriptors so
 * that each check and each write is tied to the files that were actually opened. extractFlat opens
 * the archive as a regular file and the folder as a directory descriptor, then hands the archive
 * descriptor to libzip. A first pass builds a plan of the file entries and their total size,
 * skipping everything else. A second pass streams each planned entry into a new hidden temporary
 * file in the folder and renames it onto its flat name, so a failing entry leaves whatever was at
 * that name untouched. Failures become a Result through three helpers: libzip error state, a
 * libzip code, or errno mapped through SuiteErrors.
 */
#include "ZipExtractor.h"

#include "SuiteErrors.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only.
struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct FileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// Owns one descriptor, with -1 meaning none; release() gives up ownership without closing, and
// reset() closes whatever is held.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Builds a short-lived zip_error_t from a bare libzip code only to get libzip's text for it, then
// frees it.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// When libzip's error carries an errno, the number is the suite's number for that errno, but the
// description stays libzip's own text.
ArchiveExtractor::Result zipFailure(ArchiveExtractor::Result r, int step, zip_error_t *error)
{
    r.ok = false;
    r.step = step;
    // A system error behind the archive's error is told as the suite tells file errors.
    if (zip_error_code_system(error) != 0 && zip_error_system_type(error) == ZIP_ET_SYS) {
        const SuiteErrors::Error s = SuiteErrors::fromErrno(zip_error_code_system(error));
        r.number = s.number;
    } else {
        r.number = zip_error_code_zip(error);
    }
    r.description = QString::fromUtf8(zip_error_strerror(error));
    return r;
}

ArchiveExtractor::Result zipFailure(ArchiveExtractor::Result r, int step, int zipCode)
{
    r.ok = false;
    r.step = step;
    r.number = zipCode;
    r.description = zipErrorText(zipCode);
    return r;
}

// Used for failures the code sees directly through errno, so both the number and the text come
// from SuiteErrors.
ArchiveExtractor::Result errnoFailure(ArchiveExtractor::Result r, int step, int e)
{
    const SuiteErrors::Error s = SuiteErrors::fromErrno(e);
    r.ok = false;
    r.step = step;
    r.number = s.number;
    r.description = s.description;
    return r;
}

// Loops until every byte is written, because write may accept only part of the buffer; EINTR is
// retried, and a write that returns 0 sets errno to ENOSPC so callers always find errno set when
// this returns false.
bool writeAll(int fd, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// What an entry is, from the attributes a Unix archiver stores.
enum class EntryType
{
    File,
    Folder,
    Link,
    Special
};

// A trailing '/' or '\' marks a folder first; after that, the entry's external attributes decide.
EntryType entryType(zip_t *z, zip_uint64_t index, const QByteArray &storedName)
{
    if (storedName.endsWith('/') || storedName.endsWith('\\'))
        return EntryType::Folder;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        // Unix archivers keep st_mode in the upper 16 bits; for example, attributes 0x41ED0000
        // give mode 040755, whose S_IFMT part is S_IFDIR, so the entry is a folder.
        const mode_t mode = mode_t(attributes >> 16);
        switch (mode & S_IFMT) {
        // A mode with no type bits is treated as a regular file and falls through to the DOS
        // check.
        case 0:
        case S_IFREG:
            break;
        case S_IFDIR:
            return EntryType::Folder;
        case S_IFLNK:
            return EntryType::Link;
        default:
            return EntryType::Special;
        }
    }
    // A DOS-made entry with this attribute bit set counts as a folder; anything not caught above
    // is a file.
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_DOS && (attributes & 0x10u))
        return EntryType::Folder;
    return EntryType::File;
}

// A new, empty temporary file in the folder (never an existing entry, never through a link).
int makeTemporary(int dirFd, QByteArray &name)
{
    // Makes up to 100 random base-36 names; O_EXCL never opens an existing name and O_NOFOLLOW
    // never follows a link there, so only a name collision (EEXIST) leads to another try; any
    // other error returns at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".bringover-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
               ".part";
        const int fd = ::openat(dirFd, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // All 100 names were taken, so the caller reads EEXIST from errno.
    errno = EEXIST;
    return -1;
}

} // namespace

// Every early return leaves the descriptors, the libzip handle and any temporary file cleaned up,
// because each is owned by an RAII holder or removed before returning.
ArchiveExtractor::Result ZipExtractor::extractFlat(const QString &archive, const QString &folder,
                                                   const Progress &progress)
{
    Result r;
    // The archive: a regular file only (a pipe or a device is never read).
    Fd archiveFd(::open(QFile::encodeName(archive).constData(),
                        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (archiveFd.get() < 0)
        return errnoFailure(r, OpenArchive, errno);
    struct stat archiveStat
    {
    };
    // archiveStat is kept so that the second pass can recognise the archive itself by its device
    // and inode.
    if (::fstat(archiveFd.get(), &archiveStat) != 0)
        return errnoFailure(r, OpenArchive, errno);
    if (!S_ISREG(archiveStat.st_mode))
        return zipFailure(r, OpenArchive, ZIP_ER_NOZIP);
    ::fcntl(archiveFd.get(), F_SETFL, ::fcntl(archiveFd.get(), F_GETFL) & ~O_NONBLOCK);

    Fd dirFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0)
        return errnoFailure(r, OpenFolder, errno);

    int zipError = 0;
    // libzip takes the descriptor only when zip_fdopen succeeds, so the release comes after the
    // check; on failure archiveFd still closes it.
    ZipPtr z(zip_fdopen(archiveFd.get(), ZIP_RDONLY, &zipError));
    if (!z)
        return zipFailure(r, OpenArchive, zipError);
    archiveFd.release(); // libzip owns it now

    // What will be written, and how many bytes that is.
    struct Planned
    {
        zip_uint64_t index;
        QString stored;
        QString name;
        qint64 size;
    };
    std::vector<Planned> plan;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        // ZIP_FL_ENC_GUESS makes libzip return the name as UTF-8, guessing its encoding when the
        // archive does not mark one.
        const char *raw = zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS);
        if (!raw)
            return zipFailure(r, ReadEntry, zip_get_error(z.get()));
        const QByteArray storedBytes(raw);
        const QString stored = QString::fromUtf8(storedBytes);
        const QString name = flatName(stored);
        if (name.isEmpty() || entryType(z.get(), index, storedBytes) != EntryType::File) {
            r.skipped << stored;
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), index, 0, &st) != 0)
            return zipFailure(r, ReadEntry, zip_get_error(z.get()));
        // When the size is unknown it counts as 0, so an entry that still yields data fails later
        // as inconsistent.
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        plan.push_back({index, stored, name, size});
        total += size;
    }

    std::vector<char> buffer(static_cast<size_t>(ChunkBytes));
    qint64 done = 0;
    // Sent once before any data, even for an empty plan, so a listener always sees the total.
    if (progress)
        progress(0, total);
    for (const Planned &p : plan) {
        // Set before each step so that any failure names this entry; it is cleared only after
        // every entry is in place.
        r.entry = p.stored;
        const QByteArray target = QFile::encodeName(p.name);
        // The archive being read is never replaced by one of its entries.
        struct stat existing
        {
        };
        // The name is looked up without following a link; the same device and inode means the
        // entry would overwrite the archive being read, so it is skipped instead.
        if (::fstatat(dirFd.get(), target.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
            existing.st_dev == archiveStat.st_dev && existing.st_ino == archiveStat.st_ino) {
            r.skipped << p.stored;
            continue;
        }
        ZipFilePtr in(zip_fopen_index(z.get(), p.index, 0));
        if (!in)
            return zipFailure(r, ReadEntry, zip_get_error(z.get()));

        QByteArray tempName;
        Fd out(makeTemporary(dirFd.get(), tempName));
        if (out.get() < 0)
            return errnoFailure(r, WriteEntry, errno);
        // Closes the temporary file before unlinking it, so a failed entry leaves nothing behind
        // in the folder.
        auto dropTemporary = [&] {
            out.reset();
            ::unlinkat(dirFd.get(), tempName.constData(), 0);
        };

        qint64 written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                Result f = zipFailure(r, ReadEntry, zip_file_get_error(in.get()));
                dropTemporary();
                return f;
            }
            if (n == 0)
                break; // the end, with the checksum checked
            written += n;
            // More bytes than the stat reported, such as 4096 read against a planned size of 0, is
            // reported as an inconsistent archive before anything more is written.
            if (written > p.size) {
                dropTemporary();
                return zipFailure(r, ReadEntry, ZIP_ER_INCONS);
            }
            if (!writeAll(out.get(), buffer.data(), n)) {
                const int e = errno;
                dropTemporary();
                return errnoFailure(r, WriteEntry, e);
            }
            done += n;
            if (progress)
                progress(done, total);
        }
        // Fewer bytes than planned at the end of the stream is just as inconsistent.
        if (written != p.size) {
            dropTemporary();
            return zipFailure(r, ReadEntry, ZIP_ER_INCONS);
        }
        // The close result is checked because write errors can first surface at close; release()
        // keeps Fd from closing the descriptor a second time.
        if (::close(out.release()) != 0) {
            const int e = errno;
            ::unlinkat(dirFd.get(), tempName.constData(), 0);
            return errnoFailure(r, WriteEntry, e);
        }
        // A link at the name is replaced itself; a folder at the name makes this fail.
        if (::renameat(dirFd.get(), tempName.constData(), dirFd.get(), target.constData()) != 0) {
            // errno is saved before unlinkat can overwrite it.
            const int e = errno;
            ::unlinkat(dirFd.get(), tempName.constData(), 0);
            return errnoFailure(r, PlaceEntry, e);
        }
        // The entry is recorded only after the rename, so written lists exactly the names that
        // were replaced.
        r.written << p.name;
    }
    r.entry.clear();
    return r;
}
