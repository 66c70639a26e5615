// The zip extractor on any archive bytes: it ends, nothing is written outside the target
// folder, no temporary file stays in it, and what it reports as written is there as a
// regular file.
#include "FuzzCheck.h"
#include "ZipExtractor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // root/ holds the archive, a file beside the target folder, and the target folder.
    static QTemporaryDir root;
    const QString import = root.filePath(QStringLiteral("Import"));
    static const bool made = [&] {
        QFile f(root.filePath(QStringLiteral("outside.txt")));
        return QDir().mkpath(import) && f.open(QIODevice::WriteOnly) && f.write("outside") == 7;
    }();
    FUZZ_CHECK(made);
    const QString outside = root.filePath(QStringLiteral("outside.txt"));
    const QString archive = root.filePath(QStringLiteral("a.CTZ"));
    {
        QFile f(archive);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    qint64 lastDone = 0;
    const ArchiveExtractor::Result r =
        ZipExtractor().extractFlat(archive, import, [&](qint64 done, qint64 total) {
            FUZZ_CHECK(done >= lastDone && done <= total);
            lastDone = done;
        });

    const QStringList atRoot =
        QDir(root.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    FUZZ_CHECK(atRoot == (QStringList{QStringLiteral("Import"), QStringLiteral("a.CTZ"),
                                      QStringLiteral("outside.txt")}));
    QFile f(outside);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == "outside");
    const QStringList inImport = QDir(import).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : inImport) {
        FUZZ_CHECK(!name.startsWith(QLatin1String(".bringover-")));
        FUZZ_CHECK(r.written.contains(name));
        const QFileInfo info(import + QLatin1Char('/') + name);
        FUZZ_CHECK(info.isFile() && !info.isSymLink());
    }
    for (const QString &name : r.written) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                   !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
                   name != QLatin1String(".."));
        FUZZ_CHECK(inImport.contains(name));
    }
    FUZZ_CHECK(r.ok || (r.number != 0 && r.step != ArchiveExtractor::NoStep));
    // Import empty again for the next input (only regular files are in it, checked above).
    for (const QString &name : inImport)
        QFile::remove(import + QLatin1Char('/') + name);
    return 0;
}
