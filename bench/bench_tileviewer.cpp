// Times opening the tile viewer "Tile pics" on a Pictures folder of 1,000 tile files: from
// creating the window to its images laid out and shown (reading the folder, loading every
// file, the progress strip, the layout).
//
//   QT_QPA_PLATFORM=offscreen bench_tileviewer [files [repetitions]]   (1000, 7)
//
// Prints the median and the fastest time in milliseconds.

#include "BackgroundTiles.h"
#include "SuiteFakes.h"
#include "frmITV.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    const InstallFolder folder(dir.path());
    QDir().mkpath(Tiles::picturesFolder(folder));
    for (int i = 0; i < files; ++i) {
        // The built-in tiles, altered so that every file differs.
        QImage tile = Tiles::builtIn(Tiles::First + i % 81).convertToFormat(QImage::Format_RGB32);
        tile.setPixel(i % 40, (i / 40) % 40, qRgb(i % 256, 0, 0));
        const QString path =
            Tiles::picturesFolder(folder) + QStringLiteral("/Tile%1.itl").arg(i + 1);
        if (!Tiles::writeTileFile(path, tile).ok)
            return 1;
    }
    SuiteSettings settings(dir.filePath(QStringLiteral("Trayline.ini")));
    RecordingHelpViewer help;

    std::vector<double> times;
    int shown = 0;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        {
            frmITV viewer({folder, settings, help, [] { return false; },
                           [](const QString &) { return TileBench::ViewerChoice::Ignored; }});
            viewer.show();
            viewer.fill();
            QCoreApplication::processEvents(); // the window painted with its images
            shown = viewer.imageCount();
            times.push_back(timer.nsecsElapsed() / 1e6);
            viewer.close();
        }
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("tile viewer on %d tile files (%d shown): median %.1f ms, fastest %.1f ms\n", files,
                shown, times[times.size() / 2], times.front());
    return shown == files ? 0 : 1;
}
