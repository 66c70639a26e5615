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
    enum class Step { None, Open, Write, Commit };
    bool ok = true;
    QString error;          // description of the failure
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

// Deletes a file (never a folder); false when it is still there afterwards or was no file.
bool removeFile(const QString &path);

// Test hook: called before each step ("open", "write", "commit"; "read"; "remove") with
// the target path; returning false makes that step fail. Reset with an empty function.
using FaultHook = std::function<bool(const char *step, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace FileLayer
