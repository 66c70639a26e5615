// Extracting an archive of 1,000 entries (about 100 MB) with the suite's zip extractor
// against "unzip -j -o" of the same archive, each into a fresh folder.
//   build/bin/bench_unzip [entries [repetitions]]
#include "ZipExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <list>
#include <vector>
#include <zip.h>

namespace {

// n entries of 100 KB each, half random bytes and half repeated text, in folders.
bool makeArchive(const QString &path, int n)
{
    // zip_open puts the reason for a failure into error, and that reason is not printed.
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    // With 0 as the last argument, zip_source_buffer neither copies nor frees the bytes, and
    // libzip reads them only at zip_close, so every buffer is kept alive until then; a std::list
    // does not move its elements when it grows.
    std::list<QByteArray> keep;
    // The seed is fixed, so every run builds the same archive.
    QRandomGenerator random(42);
    for (int i = 0; i < n; ++i) {
        // The first 50 KB is random and compresses badly; fillRange writes 32-bit words, so
        // data.size() / 4 = 12,800 words fill it exactly.
        QByteArray data(50 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        data += QByteArray("crums18=C:\\Trayline\\CaseProjects\\picture.tlp\r\n")
                    .repeated(1100)
                    .left(50 * 1024);
        keep.push_back(data);
        zip_source_t *s =
            zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const QByteArray name = "projects/p" + QByteArray::number(i) + ".tlp";
        // If adding fails, the source is not yet owned by the archive, so it is freed here;
        // zip_discard then closes the archive without writing it.
        if (zip_file_add(z, name.constData(), s, 0) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    // libzip compresses and writes the entries at zip_close, so most of the build time and any
    // write error come here.
    return zip_close(z) == 0;
}

// Main allows at least one repetition, so v is never empty; for an even count the upper middle
// value is used.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int reps = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString archive = dir.filePath("projects.CTZ");
    if (!makeArchive(archive, n)) {
        std::fprintf(stderr, "cannot make the archive\n");
        return 1;
    }
    std::vector<double> ours, unzip;
    for (int r = 0; r < reps; ++r) {
        // Alternating, so that both see the same state of the machine.
        const QString a = dir.filePath("ours" + QString::number(r));
        QDir().mkpath(a);
        QElapsedTimer t;
        t.start();
        const auto result = ZipExtractor().extractFlat(archive, a, {});
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        // A failure or a short count is only printed, and its time still counts toward the median.
        if (!result.ok || result.written.size() != n)
            std::fprintf(stderr, "extraction failed: %s\n", qPrintable(result.description));
        QDir(a).removeRecursively();

        const QString b = dir.filePath("unzip" + QString::number(r));
        QDir().mkpath(b);
        t.restart();
        // -j drops the projects/ folder as extractFlat does, -o overwrites without asking and -q
        // keeps unzip quiet; execute waits for it to finish.
        const int code = QProcess::execute("unzip", {"-j", "-o", "-q", archive, "-d", b});
        unzip.push_back(double(t.nsecsElapsed()) / 1e6);
        if (code != 0)
            std::fprintf(stderr, "unzip failed (%d)\n", code);
        QDir(b).removeRecursively();
    }
    std::printf("entries %d, archive %.1f MB, repetitions %d\n", n,
                double(QFileInfo(archive).size()) / 1e6, reps);
    std::printf("ZipExtractor:  median %.1f ms\n", median(ours));
    std::printf("unzip -j -o:   median %.1f ms\n", median(unzip));
    // A ratio below 1 means ZipExtractor was faster.
    std::printf("ratio: %.2f\n", median(ours) / median(unzip));
    return 0;
}
