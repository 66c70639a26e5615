// The portal client against a fake screenshot portal on a private session bus
// (the test runs under dbus-run-session).

#include "FrozenScreenPicker.h"
#include "PortalScreenshot.h"
#include "ScreenSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_PortalScreenshot : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_image;

    // Starts the fake portal and waits until its name is on the bus.
    bool startPortal(QProcess &portal, const QString &answers)
    {
        portal.start(FAKEPORTAL_PATH, {"--answers", answers, "--image", m_image, "--log",
                                       m_dir.filePath("requests.log")});
        if (!portal.waitForStarted())
            return false;
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(10000);
        // The process runs before its name is registered, so the bus is polled every 20 ms for up
        // to 10 s; a portal process that exits fails at once.
        while (!bus->isServiceRegistered("org.freedesktop.portal.Desktop").value()) {
            if (deadline.hasExpired() || portal.state() != QProcess::Running)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    static void stopPortal(QProcess &portal)
    {
        portal.kill();
        portal.waitForFinished();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDeadlineTimer deadline(10000);
        // Waits for the name to leave the bus so the next test starts with no portal; noService
        // depends on this.
        while (bus->isServiceRegistered("org.freedesktop.portal.Desktop").value() &&
               !deadline.hasExpired())
            QTest::qWait(20);
    }
    QStringList requests() const
    {
        QFile f(m_dir.filePath("requests.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QString::fromUtf8(line).section(' ', 0, 0);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a private session bus (dbus-run-session)");
        // A 64 x 48 picture with one odd pixel at (5, 6), so a taken result can be checked as this
        // very file.
        m_image = m_dir.filePath("shot.png");
        QImage shot(64, 48, QImage::Format_RGB32);
        shot.fill(qRgb(10, 20, 30));
        shot.setPixel(5, 6, qRgb(200, 100, 50));
        QVERIFY(shot.save(m_image));
    }
    void cleanup() { QFile::remove(m_dir.filePath("requests.log")); }

    void flows_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("asked");
        // One response code per request, the last repeating; "2,0" refuses the first request and
        // take() asks again interactively.
        QTest::newRow("taken at once")
            << "0" << int(PortalScreenshot::Status::Taken) << QStringList{"interactive=false"};
        QTest::newRow("refused, then taken interactively")
            << "2,0" << int(PortalScreenshot::Status::Taken)
            << QStringList{"interactive=false", "interactive=true"};
        QTest::newRow("cancelled")
            << "1" << int(PortalScreenshot::Status::Cancelled) << QStringList{"interactive=false"};
        QTest::newRow("refused, then cancelled")
            << "2,1" << int(PortalScreenshot::Status::Cancelled)
            << QStringList{"interactive=false", "interactive=true"};
        // Both requests are refused, so take() gives Refused after asking twice.
        QTest::newRow("refused twice") << "2,2" << int(PortalScreenshot::Status::Refused)
                                       << QStringList{"interactive=false", "interactive=true"};
    }
    void flows()
    {
        QFETCH(QString, answers);
        QFETCH(int, status);
        QFETCH(QStringList, asked);
        QProcess portal;
        QVERIFY(startPortal(portal, answers));
        PortalScreenshot client;
        const PortalScreenshot::Result r = client.take();
        // Stopped before the checks, so a failing QCOMPARE, which returns at once, still leaves no
        // portal on the bus.
        stopPortal(portal);
        QCOMPARE(int(r.status), status);
        QCOMPARE(requests(), asked);
        if (r.status == PortalScreenshot::Status::Taken) {
            QCOMPARE(r.image.size(), QSize(64, 48));
            QCOMPARE(r.image.pixel(5, 6), qRgb(200, 100, 50));
        } else {
            QVERIFY(r.image.isNull());
        }
        // Among these flows only Refused has a message; Taken and Cancelled give an empty one.
        QCOMPARE(PortalScreenshot::messageFor(r).isEmpty(),
                 r.status != PortalScreenshot::Status::Refused);
    }

    void noService()
    {
        PortalScreenshot client;
        // No portal is running here, since each test stops its own, so the first request gets a
        // no-service error and take() does not retry.
        const PortalScreenshot::Result r = client.take();
        QCOMPARE(r.status, PortalScreenshot::Status::NoService);
        QVERIFY(PortalScreenshot::messageFor(r).contains("no screenshot portal"));
    }

    void unreadablePicture()
    {
        const QString kept = m_image;
        // Changed before startPortal, so the fake's "uri" names a file that was never written and
        // reading it gives Failed.
        m_image = m_dir.filePath("missing.png");
        QProcess portal;
        QVERIFY(startPortal(portal, "0"));
        PortalScreenshot client;
        const PortalScreenshot::Result r = client.take();
        stopPortal(portal);
        // Restored before the checks, so later tests use the real picture even when this one
        // fails.
        m_image = kept;
        QCOMPARE(r.status, PortalScreenshot::Status::Failed);
        QVERIFY(!PortalScreenshot::messageFor(r).isEmpty());
    }

    // Wayland sessions, XWayland included, go through the portal.
    void sessionKind_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("portal");
        // Empty values count as unset; the "XWayland" row sets only WAYLAND_DISPLAY.
        QTest::newRow("plain") << QByteArray() << QByteArray("x11") << QByteArray() << false;
        QTest::newRow("wayland session")
            << QByteArray() << QByteArray("wayland") << QByteArray() << true;
        QTest::newRow("XWayland") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                  << true;
        // TRAYLINE_SCREEN is read first and wins over both session variables.
        QTest::newRow("chosen x11")
            << QByteArray("x11") << QByteArray("wayland") << QByteArray("wayland-0") << false;
        QTest::newRow("chosen portal")
            << QByteArray("portal") << QByteArray("x11") << QByteArray() << true;
    }
    void sessionKind()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, portal);
        qputenv("TRAYLINE_SCREEN", chosen);
        qputenv("XDG_SESSION_TYPE", session);
        qputenv("WAYLAND_DISPLAY", waylandDisplay);
        // Rows expecting X11 without a choice also need a Qt platform whose name does not start
        // with "wayland".
        QCOMPARE(screenAccess() == ScreenAccess::Portal, portal);
        // Unset afterwards so later rows and tests start with no choice.
        qunsetenv("TRAYLINE_SCREEN");
        qunsetenv("XDG_SESSION_TYPE");
        qunsetenv("WAYLAND_DISPLAY");
    }

    // The frozen screen: the outline follows the pointer, a left click takes the area under
    // it, Escape cancels.
    void pickOnTheFrozenScreen()
    {
        QImage shot(320, 240, QImage::Format_RGB32);
        shot.fill(qRgb(0, 0, 255));
        shot.setPixel(100, 50, qRgb(255, 255, 0));
        FrozenScreenPicker picker(shot, QSize(30, 20));
        QPoint at;
        QSize shown;
        // Fires once pick() has shown the picker and entered its loop; screenshot pixel (100, 50)
        // is scaled to the widget's size, and the release ends the pick.
        QTimer::singleShot(100, &picker, [&] {
            shown = picker.size();
            at = QPoint(100 * shown.width() / 320, 50 * shown.height() / 240);
            QTest::mouseMove(&picker, at);
            QTest::mousePress(&picker, Qt::LeftButton, {}, at);
            QTest::qWait(20);
            QTest::mouseRelease(&picker, Qt::LeftButton, {}, at);
        });
        const std::optional<QImage> picked = picker.pick();
        QVERIFY(picked);
        QCOMPARE(picked->size(), QSize(30, 20));
        QVERIFY(!picker.isVisible());
        // The release moves the outline's corner to where it happened.
        QCOMPARE(picker.outlineCorner(), at);
        // The expected picture is the crop at the same widget point with the whole screenshot
        // shown at the widget's size.
        QCOMPARE(*picked, FrozenScreenPicker::crop(shot, shown, at, QSize(30, 20)));

        FrozenScreenPicker escaped(shot, QSize(30, 20));
        // Escape ends the loop with no result, so pick() returns nullopt.
        QTimer::singleShot(100, &escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
        QVERIFY(!escaped.pick());
    }

    // The crop on the frozen screenshot: exactly the capture size, black outside.
    void crop()
    {
        QImage shot(100, 80, QImage::Format_RGB32);
        shot.fill(qRgb(0, 0, 255));
        shot.setPixel(90, 70, qRgb(255, 0, 0));
        // Shown size equals the screenshot, so nothing is scaled: the 20 x 22 area at (90, 70)
        // takes shot (90..99, 70..79) into its top-left 10 x 10 and leaves the rest black.
        const QImage c = FrozenScreenPicker::crop(shot, QSize(100, 80), QPoint(90, 70), {20, 22});
        QCOMPARE(c.size(), QSize(20, 22));
        QCOMPARE(c.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(c.pixel(9, 9), qRgb(0, 0, 255));
        // Column 10 maps to shot x 100, one past the right edge; row 10 maps to y 80, past the
        // bottom.
        QCOMPARE(c.pixel(10, 9), qRgb(0, 0, 0));
        QCOMPARE(c.pixel(0, 10), qRgb(0, 0, 0));
        QCOMPARE(c.pixel(19, 21), qRgb(0, 0, 0));
        // A screenshot of twice the pixels (a scaled desktop) comes down to the capture size.
        const QImage twice = shot.scaled(200, 160);
        // Shown at 100 x 80, the 200 x 160 screenshot scales by 2, so the 10 x 10 area reads 20 x
        // 20 pixels.
        const QImage d = FrozenScreenPicker::crop(twice, QSize(100, 80), QPoint(0, 0), {10, 10});
        QCOMPARE(d.size(), QSize(10, 10));
        QCOMPARE(d.pixel(3, 3), qRgb(0, 0, 255));
    }

    // A desktop of several screens: the picker on one screen shows that screen's part of
    // the screenshot, and the crop is the screenshot's own pixels there.
    void screenPart_data()
    {
        QTest::addColumn<QSize>("shot");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("part");
        QTest::newRow("one screen") << QSize(800, 600) << QRect(0, 0, 800, 600)
                                    << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
        // Screenshot and desktop have the same size, so the right screen's part is its own
        // geometry.
        QTest::newRow("right of two") << QSize(1800, 600) << QRect(0, 0, 1800, 600)
                                      << QRect(800, 0, 1000, 600) << QRect(800, 0, 1000, 600);
        // The desktop starts at x -800, so the screen there is the screenshot's first 800 columns.
        QTest::newRow("left of the origin") << QSize(1800, 600) << QRect(-800, 0, 1800, 600)
                                            << QRect(-800, 0, 800, 600) << QRect(0, 0, 800, 600);
        QTest::newRow("scaled desktop") << QSize(3600, 1200) << QRect(0, 0, 1800, 600)
                                        << QRect(800, 0, 1000, 600) << QRect(1600, 0, 2000, 1200);
        // 1000 x 600 against 1800 x 600 has other proportions, so the whole screenshot is taken as
        // the screen.
        QTest::newRow("screenshot of one screen only")
            << QSize(1000, 600) << QRect(0, 0, 1800, 600) << QRect(800, 0, 1000, 600)
            << QRect(0, 0, 1000, 600);
    }
    void screenPart()
    {
        QFETCH(QSize, shot);
        QFETCH(QRect, desktop);
        QFETCH(QRect, screen);
        QFETCH(QRect, part);
        QCOMPARE(FrozenScreenPicker::screenPart(shot, desktop, screen), part);
    }

    void cropOnTheSecondScreen()
    {
        // Two screens side by side, 80 x 60 and 100 x 60, each filled with a pattern.
        QImage shot(180, 60, QImage::Format_RGB32);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 180; ++x)
                shot.setPixel(x, y, qRgb(x, y, x < 80 ? 0 : 255));
        const QRect part =
            FrozenScreenPicker::screenPart(shot.size(), QRect(0, 0, 180, 60), {80, 0, 100, 60});
        // The part is (80, 0, 100, 60), the same size as shown, so nothing is scaled and point
        // (10, 5) is screenshot pixel (90, 5).
        const QImage c = FrozenScreenPicker::crop(shot, part, QSize(100, 60), {10, 5}, {20, 30});
        QCOMPARE(c, shot.copy(90, 5, 20, 30)); // no resampling, nothing of the first screen
        // Past the screen's edge is black, not the neighbouring screen.
        const QImage edge =
            FrozenScreenPicker::crop(shot, {0, 0, 80, 60}, {80, 60}, {70, 0}, {20, 10});
        // Column 9 is screenshot x 79, the first screen's last column; column 10 would be x 80 on
        // the second screen, but the copied part ends before it, so it stays black.
        QCOMPARE(edge.pixel(9, 0), qRgb(79, 0, 0));
        QCOMPARE(edge.pixel(10, 0), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(tst_PortalScreenshot)
#include "tst_portalscreenshot.moc"
