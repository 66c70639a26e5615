// clsCDA's track file reader on any track files: the input is cut into the files
// track01.cda, track02.cda ... of a disc (a 0xFF byte ends one file). At most 12 files (names with
// one and two digits), to keep each run short; the 500-track limit is a plain test of its own.
#include "FuzzCheck.h"
#include "clsCDA.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

namespace {
constexpr qsizetype kMaxFiles = 12;

class Files : public TrackFileAccess
{
public:
    QHash<QString, QByteArray> files;
    std::optional<qint64> fileLength(const QString &path) override
    {
        const auto it = files.constFind(path);
        return it == files.constEnd() ? std::nullopt : std::optional<qint64>(it->size());
    }
    std::optional<QByteArray> readFile(const QString &path) override
    {
        const auto it = files.constFind(path);
        return it == files.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString root = QStringLiteral("/dev/sr0");
    Files files;
    const QList<QByteArray> parts = bytes.split('\xff');
    for (qsizetype i = 0; i < parts.size() && i < kMaxFiles; ++i)
        files.files.insert(pathInRoot(root, clsCDA::trackFileName(int(i) + 1)), parts.at(i));

    clsCDA cda(files);
    cda.setCD_Drive(root);
    FUZZ_CHECK(cda.CD_Drive() == root);
    const int n = cda.NumberOfTracks();
    FUZZ_CHECK(n == qMin<qsizetype>(parts.size(), kMaxFiles));
    for (int t = 0; t <= n + 1; ++t) {
        const int number = cda.Track_Number(t);
        FUZZ_CHECK(number >= 0 && number <= 255);
        const QString length = cda.Track_Length(t);
        if (t < 1 || t > n) {
            FUZZ_CHECK(number == 0 && length.isEmpty());
        } else {
            FUZZ_CHECK(length == QLatin1String("N/A") || length.contains(QLatin1Char(':')));
        }
    }
    return 0;
}
