// Grabframe's capture, from the mouse release on the box to the picture in the box
// (outline hidden, the 50 ms for the windows under it to repaint, the screen read, the
// picture shown), against a bare QScreen::grabWindow of the same rectangle. Needs an X
// display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_capture [repetitions]

#include "SuiteFakes.h"
#include "X11Screen.h"
#include "frmGrabzone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {
// Sorts a copy and returns the upper median; an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Builds a mouse event at a point local to w, with its global position from mapToGlobal. button is
// the button that changed and buttons the ones held afterwards: press Left/Left, move none/Left,
// release Left/none. sendEvent delivers it at once, so the handler has finished when this returns.
void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // Set before the QApplication exists, so all settings go into the temporary folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    // Any platform other than xcb ends the bench with exit code 2.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "bench_capture needs an X display (xvfb-run)\n");
        return 2;
    }
    SuiteSettings settings(dir.filePath("config/Trayline.ini"));
    // Stores False under CColors for the key that EventSounds is given below.
    settings.SaveSuiteSetting("CColors", "zCoo", "False");
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("zCoo"), InstallFolder(dir.path()), player);
    GrabframeCore core({InstallFolder(dir.path()), settings, prompter, dialogs, sounds, {}});
    RecordingHelpViewer help;
    X11ScreenSource screen;
    OutlineWindow outline;
    frmGrabzone window(core, {help, screen, &outline, ScreenAccess::X11, {}, {}, {}});
    window.Form_Load();
    // Exit code 1 if the window is never exposed; nothing could be grabbed from it.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QWidget *box = window.picCap;
    const QPoint press(10, 10), release(210, 160);
    // The drag runs from (10,10) to (210,160), a vector of (200,150); the bare grab's 270 × 270
    // rectangle starts at the box's global origin moved by that vector.
    const QRect rect(box->mapToGlobal(QPoint(0, 0)) + (release - press), QSize(270, 270));

    QList<double> tool, bare;
    for (int i = 0; i < repetitions; ++i) {
        send(box, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        send(box, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
        // Handles what the press and move queued, so the timer measures the release alone.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        send(box, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
        // Since sendEvent is synchronous, this covers all the release handler does before it
        // returns.
        tool << t.nsecsElapsed() / 1e6;
        // A picture of another size ends the bench with exit code 1 instead of printing numbers.
        if (window.picCap->image().size() != QSize(270, 270))
            return 1;

        // Clears pending events so they do not fall into the bare grab's time.
        QCoreApplication::processEvents();
        t.restart();
        // Window id 0 grabs from the whole screen at the given rectangle.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            0, rect.x(), rect.y(), rect.width(), rect.height());
        // The conversion to QImage is counted in the bare time.
        const QImage image = shot.toImage();
        bare << t.nsecsElapsed() / 1e6;
        if (image.size() != QSize(270, 270))
            return 1;
    }
    const double m = median(tool), b = median(bare);
    std::printf("release to picture in the box: median %.2f ms (of which 50 ms let the windows "
                "under the outline repaint)\n",
                m);
    std::printf("bare QScreen::grabWindow of the same 270 x 270: median %.2f ms\n", b);
    // E.g. m = 60 and b = 5 print ratio 12.0 and, without the pause, (60 − 50) / 5 = 2.0.
    std::printf("ratio: %.1f; without the 50 ms pause: %.1f\n", m / b, (m - 50) / b);
    return 0;
}
