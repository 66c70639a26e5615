#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writing whole files without ever losing the previous content: the new bytes go to
// a temporary file beside the target, which replaces the target only when complete.
// A failed write leaves the target byte for byte as it was and no temporary behind.
namespace FileLayer {

struct WriteResult
{
    enum class Step
    {
        None,
        Open,
        Write,
        Commit
    };
    bool ok = true;
    QString error; // description of the failure
    Step failedStep = Step::None;
    bool folderMissing = false; // the target's folder does not exist
    bool isDirectory = false;   // a folder stands where the file should be
    bool diskFull = false;      // the write stopped for lack of space or a file-size limit
};

// Every byte is written and flushed before the temporary file replaces the target; a
// write that stops short (a full disk, a file-size limit) fails at the write step. The
// first call makes the process ignore SIGXFSZ, so that a file-size limit fails the write
// instead of ending the program.
WriteResult writeWholeFile(const QString &path, const QByteArray &bytes);

struct ReadResult
{
    bool ok = true;
    QByteArray bytes;
    QString error;
};

// What readWholeFile reads at most.
constexpr qint64 DefaultReadLimit = 64 * 1024 * 1024;

// Reads a regular file (links followed) of at most maxBytes bytes. A named pipe, a
// device, a socket or a folder is refused without being read or waited for, and so is
// a longer file; ok is false and error says why.
ReadResult readRegularFile(const QString &path, qint64 maxBytes);
ReadResult readWholeFile(const QString &path); // readRegularFile(path, DefaultReadLimit)

// Reads at most maxBytes from the start of a regular file (links followed), refused as
// readRegularFile refuses; truncated (when given) tells whether the file holds more.
ReadResult readFirstPart(const QString &path, qint64 maxBytes, bool *truncated = nullptr);

// Reads a regular file in pieces, for files too large to hold whole. Opening refuses
// what readRegularFile refuses, and with refuseLinks also a link.
class RegularFileReader
{
public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader &) = delete;
    RegularFileReader &operator=(const RegularFileReader &) = delete;

    bool open(const QString &path, bool refuseLinks = false);
    // The next bytes, at most max: 0 at the end, -1 on a failure.
    qint64 read(char *data, qint64 max);
    void close();
    QString error() const { return m_error; }
    // The error number of the last failure (errno; ENOENT for a missing file, EISDIR for
    // a folder, ELOOP for a refused link, EINVAL for anything else that is no file).
    int errorNumber() const { return m_errno; }

private:
    int m_fd = -1;
    QString m_error;
    int m_errno = 0;
};

// Writes a file in pieces without ever losing the previous content: the bytes go to a
// new temporary file beside the target, which replaces the target (a link in its place is
// replaced itself, its target never written) only on commit(). Until then, and after any
// failure, the target is byte for byte as before; a writer destroyed without commit()
// leaves no temporary file. The new file keeps the permissions of the file it replaces.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(QString path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool open();                         // step "open"
    bool write(const QByteArray &bytes); // step "write", each call
    bool commit();                       // step "commit": flush to disk, then replace
    void cancel();                       // drops the temporary file
    QString error() const { return m_error; }

private:
    QString m_path;
    QString m_temp;
    int m_fd = -1;
    QString m_error;
};

// Deletes a file (never a folder); false when it is still there afterwards or was no file.
bool removeFile(const QString &path);

// Test hook: called before each step ("open", "write", "commit"; "read"; "remove") with
// the target path; returning false makes that step fail. Reset with an empty function.
using FaultHook = std::function<bool(const char *step, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace FileLayer
