// The built Grabframe on a real X display, driven as a person does (xdotool presses,
// moves and releases): a drag over a picture another program shows captures exactly its
// pixels, with no trace of the outline; a click without moving in "Shrink for capture"
// leaves the window whole; Copy puts the picture on the clipboard; Save As writes
// Top1.bmp, Top2.bmp ... in Pictures.

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Lets this process's windows and the clipboard run while another program works.
void pause(int ms)
{
    QTest::qWait(ms);
}

bool waitFor(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        pause(50);
    }
    return true;
}

// A picture of its own in every pixel, so that a shift by one pixel shows.
QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x * 3 + y * 11) & 255));
    return image;
}

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(QImage image)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
          m_image(std::move(image))
    {
        setFixedSize(m_image.size());
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

struct Geometry
{
    QPoint pos;
    QSize size;
};
} // namespace

class tst_GrabframeScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_app;
    QProcess m_program;
    QString m_window;

    void writeSettings(const QByteArray &lines)
    {
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Trayline";
        QDir().mkpath(folder);
        QFile f(folder + "/Trayline.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[CColors]\n" + lines);
    }
    QString setting(const QString &key)
    {
        QFile f(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Trayline/Trayline.ini");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression re("^" + key + "=(.*)$", QRegularExpression::MultilineOption);
        return re.match(QString::fromUtf8(f.readAll())).captured(1).trimmed();
    }

    // Starts the tool and waits for its window.
    void start()
    {
        m_program.setProgram(m_app + "/Grabframe");
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start();
        QVERIFY(m_program.waitForStarted());
        QVERIFY(waitFor([&] {
            m_window = xdotool({"search", "--onlyvisible", "--name", "^Capture Tool for Trayline$"})
                           .section('\n', 0, 0);
            return !m_window.isEmpty();
        }));
        pause(300);
    }
    void stop()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(5000)) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }
    Geometry geometry()
    {
        const QString out = xdotool({"getwindowgeometry", m_window});
        const QRegularExpression re("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)",
                                    QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(out);
        return {{m.captured(1).toInt(), m.captured(2).toInt()},
                {m.captured(3).toInt(), m.captured(4).toInt()}};
    }
    static QString n(int v) { return QString::number(v); }
    // A press, a pause and a release of the left button at a point of the screen (one
    // xdotool run, its pauses included).
    void click(QPoint at)
    {
        xdotool({"mousemove", n(at.x()), n(at.y()), "sleep", "0.05", "mousedown", "1", "sleep",
                 "0.1", "mouseup", "1"});
        pause(150);
    }
    // A drag from one point to another in a few steps.
    void drag(QPoint from, QPoint to)
    {
        QStringList args{"mousemove", n(from.x()), n(from.y()), "sleep", "0.05",
                         "mousedown", "1",         "sleep",     "0.1"};
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            args << "mousemove" << n(p.x()) << n(p.y()) << "sleep"
                 << "0.05";
        }
        args << "mouseup"
             << "1";
        xdotool(args);
        pause(250);
    }
    QImage clipboardImage()
    {
        QImage image;
        waitFor(
            [&] {
                image = QGuiApplication::clipboard()->image();
                return !image.isNull();
            },
            5000);
        return image.convertToFormat(QImage::Format_RGB32);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display (xvfb-run)");
        m_app = m_root.filePath("Tray line");
        QVERIFY(QDir().mkpath(m_app));
        QVERIFY(QFile::copy(GRABFRAME_PATH, m_app + "/Grabframe"));
    }
    void cleanup() { stop(); }

    void dragCapturesExactlyThePixelsShown()
    {
        // The tool in the top left corner (its box's outer corner at 3, 67), Top first.
        writeSettings("zCp=6\nzCoo=False\n");
        const QImage shown = pattern({400, 400});
        PictureWindow picture(shown);
        picture.move(500, 300);
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        start();
        const Geometry g = geometry();
        QCOMPARE(g.pos, QPoint(0, 0));
        QCOMPARE(g.size, QSize(278, 379));
        const QPoint box(3, 67);            // picCap's outer corner on the screen
        const QPoint copy(60 + 26, 2 + 14); // cmdCopy
        const struct
        {
            QPoint option; // the option button's centre
            QSize size;
            QPoint corner; // where the capture's corner goes in the picture
        } kinds[] = {{{169 + 26, 16}, {270, 270}, {50, 60}},
                     {{115 + 26, 16}, {263, 301}, {100, 90}},
                     {{223 + 26, 16}, {270, 22}, {120, 370}}};
        for (const auto &k : kinds) {
            click(k.option);
            // Press 20 pixels inside the box and drag by the way to the chosen corner.
            const QPoint press = box + QPoint(20, 20);
            const QPoint target = picture.pos() + k.corner;
            drag(press, press + (target - box));
            QGuiApplication::clipboard()->clear();
            pause(100);
            click(copy);
            const QImage got = clipboardImage();
            QCOMPARE(got.size(), k.size);
            const QImage expected = shown.copy(QRect(k.corner, k.size));
            QVERIFY2(
                got == expected,
                qPrintable(
                    QString("capture of %1x%2 differs").arg(k.size.width()).arg(k.size.height())));
        }
        // Partly off the screen: the outside is black.
        click(kinds[0].option);
        const QPoint press = box + QPoint(20, 20);
        drag(press, press + (QPoint(1280 - 100, 1024 - 50) - box));
        QGuiApplication::clipboard()->clear();
        click(copy);
        const QImage edge = clipboardImage();
        QCOMPARE(edge.size(), QSize(270, 270));
        QCOMPARE(edge.pixel(150, 100), qRgb(0, 0, 0));
        QCOMPARE(edge.pixel(269, 269), qRgb(0, 0, 0));
    }

    void clickInShrinkModeLeavesTheWindowWhole()
    {
        writeSettings("zCp=6\nzCs=1\nzCoo=False\n");
        start();
        QCOMPARE(geometry().size, QSize(278, 379));
        // A second instance ends at once, silently.
        QProcess second;
        second.start(m_app + "/Grabframe", QStringList());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Capture Tool for Trayline$"})
                     .split('\n')
                     .size(),
                 1);
        click(QPoint(3 + 100, 67 + 100));
        QVERIFY(waitFor([&] { return geometry().size == QSize(278, 379); }, 3000));
        pause(300);
        QCOMPARE(geometry().size, QSize(278, 379));
        // The capture was taken (with the window collapsed): Copy has a picture.
        click(QPoint(60 + 26, 2 + 14)); // Copy
        QCOMPARE(clipboardImage().size(), QSize(270, 270));
    }

    void saveAsNumbersTheFiles()
    {
        writeSettings("zCp=6\nzCoo=False\n");
        start();
        const QString pictures = m_app + "/Pictures";
        QVERIFY(QFileInfo(pictures).isDir());
        for (const char *expected : {"Top1.bmp", "Top2.bmp"}) {
            click(QPoint(3 + 50, 67 + 50)); // a capture
            click(QPoint(2 + 28, 2 + 14));  // Save As
            QString dialog;
            QVERIFY(waitFor([&] {
                dialog = xdotool({"search", "--onlyvisible", "--name", "^Save As$"});
                return !dialog.isEmpty();
            }));
            pause(300);
            // The proposed name is taken with Return.
            xdotool({"windowfocus", "--sync", dialog.section('\n', 0, 0)});
            xdotool({"key", "Return"});
            QVERIFY2(waitFor([&] { return QFile::exists(pictures + "/" + expected); }), expected);
            const QImage saved(pictures + "/" + expected);
            QCOMPARE(saved.size(), QSize(270, 270));
        }
    }
};

QTEST_MAIN(tst_GrabframeScreen)
#include "tst_grabframescreen.moc"
