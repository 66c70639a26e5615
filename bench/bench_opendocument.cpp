// Times opening a document of 10,000 items: reading the file alone (Crdx::read), and
// opening it in the editor window through its Open command until the window is idle
// with every item in its list.
//
//   QT_QPA_PLATFORM=offscreen bench_opendocument [items [repetitions]]   (10000, 7)
//
// Prints the median and the fastest time of each in milliseconds.

#include "CrdxFormat.h"
#include "FileLayer.h"
#include "SuiteFakes.h"
#include "frmTrackcard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Times in milliseconds from timeIt.
struct Figures
{
    double median, fastest;
};

// Runs the work repetitions times with no warm-up run, sorts the times and returns the upper
// median and the smallest; e.g. 5, 3, 4 sort to 3, 4, 5, giving median 4 and fastest 3.
Figures timeIt(int repetitions, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Non-numbers from atoi count as 0 and become 1.
    const int items = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    // Settings from the window below go into the temporary folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    TableListDocument doc;
    // Item 61 reads "61. Track number 61 of the long collection", a tab, then "8:01" (61 % 9 + 1 =
    // 8, 61 % 60 = 1 padded to "01").
    for (int i = 1; i <= items; ++i)
        doc.items << QStringLiteral("%1. Track number %1 of the long collection\t%2:%3")
                         .arg(i)
                         .arg(i % 9 + 1)
                         .arg(i % 60, 2, 10, QLatin1Char('0'));
    const QString file = dir.filePath(QStringLiteral("big.crdx"));
    // Written once; every repetition reads the same file. Exit code 1 if writing fails.
    if (!FileLayer::writeWholeFile(file, Crdx::write(doc).bytes).ok)
        return 1;

    const Figures read = timeIt(repetitions, [&] {
        const Crdx::ReadResult r = Crdx::read(FileLayer::readWholeFile(file).bytes);
        // A wrong item count ends the bench with exit code 2.
        if (r.document.items.size() != items)
            std::exit(2);
    });

    SuiteSettings settings(dir.filePath(QStringLiteral("config/Trayline/Trayline.ini")));
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("ISLevtsnds"), InstallFolder(dir.path()), player);
    RecordingHelpViewer help;
    frmTrackcard window({InstallFolder(dir.path()), settings, prompter, dialogs, sounds, help});
    window.show();
    QCoreApplication::processEvents();
    const Figures open = timeIt(repetitions, [&] {
        // Sets the window's flag of that name to false before every open, so each repetition
        // starts the same way.
        window.setPRJ_CHANGE(false);
        // Gives the scripted dialogs the file to hand back when the command asks for one.
        dialogs.files = QStringList{file};
        // Exit code 3 if the command reports failure.
        if (!window.commands().OpenDocument())
            std::exit(3);
        // Pending events are handled inside the timed span, so the time covers the window catching
        // up.
        QCoreApplication::processEvents();
        // Exit code 4 if the list does not hold every item.
        if (window.List1->count() != items)
            std::exit(4);
    });

    std::printf("%-36s %10s %10s\n", QByteArray::number(items).append(" items").constData(),
                "median ms", "fastest ms");
    std::printf("%-36s %10.1f %10.1f\n", "read the file (Crdx::read)", read.median, read.fastest);
    std::printf("%-36s %10.1f %10.1f\n", "open in the editor window", open.median, open.fastest);
    return 0;
}
