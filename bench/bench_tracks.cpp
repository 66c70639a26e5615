// "Trkcrd --tracks FOLDER OUT.crdx" on a folder of 1,000 tagged audio files, as a process,
// against reading the same tags and lengths in a bare TagLib loop.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_tracks [files [repetitions]]
#include "../editor/tests/TrackFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// The median of a sorted copy: for an even count it is the upper of the two middle values (times
// 1, 2, 3, 4 give 3), and an empty list gives 0 instead of an index out of range.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The bare loop: every file's title, artist, album artist, track number and length.
qint64 bareLoop(const QString &folder)
{
    // The tag and length values are added into sum so that every read is used; main takes a total
    // of 0 as a failure, because then no file was read.
    qint64 sum = 0;
    // Only the *.wav files, in name order, which are the files main writes.
    const QStringList files = QDir(folder).entryList({"*.wav"}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // The true asks TagLib to read audio properties as well, with Average accuracy, so that
        // the length is read as the program under test must read it.
        TagLib::FileRef f(QFile::encodeName(folder + "/" + name).constData(), true,
                          TagLib::AudioProperties::Average);
        // A file TagLib cannot open, or one with no tag or no properties, is skipped and adds
        // nothing.
        if (f.isNull() || !f.tag() || !f.audioProperties())
            continue;
        sum += f.tag()->title().size() + f.tag()->artist().size() + f.tag()->track() +
               f.audioProperties()->lengthInSeconds() +
               f.file()->properties()["ALBUMARTIST"].size();
    }
    return sum;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric or zero argument gives 0 from atoi, which std::max raises to 1.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString folder = dir.filePath("album");
    QDir().mkpath(folder);
    // This folder becomes XDG_CONFIG_HOME, so the program runs with empty settings of its own.
    QDir().mkpath(dir.filePath("config"));
    for (int i = 0; i < files; ++i) {
        // Numbers are zero-padded to four digits (7 gives 0007), so name order is creation order
        // for up to 10,000 files.
        const QString path = folder + QStringLiteral("/%1.wav").arg(i, 4, 10, QChar('0'));
        TrackFixtures::writeWav(path, 1);
        TrackFixtures::tag(path, QStringLiteral("Track number %1").arg(i), "Band", unsigned(i + 1),
                           "Band");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QList<double> program, loop;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setProcessEnvironment(env);
        // The process is timed from its start to its exit, start-up included; the wait has no
        // timeout.
        p.start(TRKCRD_PATH, {"--tracks", folder, dir.filePath("out.crdx")});
        p.waitForFinished(-1);
        program << t.nsecsElapsed() / 1e6;
        // A nonzero exit ends the bench and prints what the program wrote to standard error.
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "Trkcrd --tracks failed: %s\n",
                         p.readAllStandardError().constData());
            return 1;
        }
        // The timer is restarted so that only the loop is timed, in the same repetition as the
        // program.
        t.restart();
        const qint64 sum = bareLoop(folder);
        loop << t.nsecsElapsed() / 1e6;
        if (sum == 0)
            return 1;
    }
    std::printf("%d files, %d repetitions: Trkcrd --tracks %.1f ms, bare TagLib loop %.1f ms "
                "(medians), ratio %.2f\n",
                files, repetitions, median(program), median(loop), median(program) / median(loop));
    return 0;
}
