#include "FileLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
} // namespace

void setFaultHook(FaultHook h)
{
    hook() = std::move(h);
}

WriteResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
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
    if (!allowed("write", path) || file.write(bytes) != bytes.size()) {
        WriteResult r = failure(Step::Write, file, "Cannot write the file");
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

ReadResult readWholeFile(const QString &path)
{
    QFile file(path);
    if (!allowed("read", path) || !file.open(QIODevice::ReadOnly))
        return {false, {}, file.errorString()};
    ReadResult r;
    r.bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return {false, {}, file.errorString()};
    return r;
}

bool removeFile(const QString &path)
{
    return allowed("remove", path) && QFile::remove(path);
}

} // namespace FileLayer
