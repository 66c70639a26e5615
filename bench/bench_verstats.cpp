// VerstatsX's DisplayVersions on a version statistics file of some 10 MB against reading
// the same file with QFile::readAll: the file's reading and parse alone (VersionFile::read)
// and the whole call on a control, rows in its list included.
//
//   QT_QPA_PLATFORM=offscreen bench_verstats [megabytes [repetitions]]

#include "Kestrel.h"
#include "VersionFile.h"
#include "VerstatsXControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include <time.h>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median wall time and the median processor time of this thread (which a busy
// machine disturbs less), in milliseconds.
struct Times
{
    double wall;
    double cpu;
};
Times median(int repetitions, const std::function<void()> &run)
{
    run(); // once to warm up: the allocator's first growth is no part of the figure
    QList<double> wall, cpu;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer clock;
        const double cpuStart = threadCpuMs();
        clock.start();
        run();
        wall << clock.nsecsElapsed() / 1e6;
        cpu << threadCpuMs() - cpuStart;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall.at(wall.size() / 2), cpu.at(cpu.size() / 2)};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("verstats.dat"));
    QStringList records;
    qint64 size = 0;
    for (int i = 0; size < qint64(megabytes) * 1000 * 1000; ++i) {
        const QString r = QStringLiteral(">%1.%2.%3<>%4/%5/20%6<>Fixed the transfer of large "
                                         "files, faster start, item %7<>%8<")
                              .arg(i / 10000)
                              .arg(i / 100 % 100)
                              .arg(i % 100, 3, 10, QLatin1Char('0'))
                              .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                              .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                              .arg(i % 30, 2, 10, QLatin1Char('0'))
                              .arg(i)
                              .arg(i % 22 + 1);
        records << r;
        size += r.size() + 4;
    }
    const VersionFile::WriteOutcome bytes = VersionFile::fileBytes(records);
    QFile f(file);
    if (!bytes.ok || !f.open(QIODevice::WriteOnly) || f.write(bytes.bytes) != bytes.bytes.size())
        return 1;
    f.close();
    out << "file: " << bytes.bytes.size() << " bytes, " << records.size() << " records" << Qt::endl;

    qint64 sink = 0;
    const Times readAll = median(repetitions, [&] {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            sink += in.readAll().size();
    });
    const Times parse = median(
        repetitions, [&] { sink += VersionFile::read(file, QDate::currentDate()).rows.size(); });
    const Times control = median(repetitions, [&] {
        Kestrel::BasicSite site;
        auto *c = new VerstatsXControl(&site);
        c->InitProperties();
        sink += c->call(VerstatsXControl::idDisplayVersions, {file}).value.toInt();
        c->Release();
    });
    const auto line = [&](const char *what, const Times &t) {
        out << what << " wall " << t.wall << " ms (" << t.wall / readAll.wall << " x), processor "
            << t.cpu << " ms (" << t.cpu / readAll.cpu << " x)" << Qt::endl;
    };
    line("QFile::readAll           ", readAll);
    line("VersionFile::read        ", parse);
    line("DisplayVersions (control)", control);
    return sink == 0 ? 1 : 0;
}
