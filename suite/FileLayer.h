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
};

WriteResult writeWholeFile(const QString &path, const QByteArray &bytes);

// Reads a whole file; nullopt-like empty result with ok == false when it cannot be read.
struct ReadResult
{
    bool ok = true;
    QByteArray bytes;
    QString error;
};
ReadResult readWholeFile(const QString &path);

// Deletes a file (never a folder); false when it is still there afterwards or was no file.
bool removeFile(const QString &path);

// Test hook: called before each step ("open", "write", "commit"; "read"; "remove") with
// the target path; returning false makes that step fail. Reset with an empty function.
using FaultHook = std::function<bool(const char *step, const QString &path)>;
void setFaultHook(FaultHook hook);

} // namespace FileLayer
