// Where a window stored by an earlier run opens: within the screens, at least its minimum.

#include "Twips.h"
#include "WindowPlacement.h"

#include <QTest>

namespace {
const QSize kMinimum(186, 127);
const QRect kPrimary(0, 0, 1920, 1040);   // a task bar takes the bottom 40 pixels
const QRect kSecond(1920, 0, 1280, 1024); // to the right of the primary screen
} // namespace

class tst_WindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twips()
    {
        // 15 twips per pixel: 3390 twips are 226 pixels, 14 twips give 0 pixels, and converting
        // 9105 to pixels and back returns 9105.
        static_assert(Twips::PerPixel == 15);
        static_assert(Twips::px(3390) == 226 && Twips::px(14) == 0 && Twips::px(-15) == -1);
        static_assert(Twips::twips(Twips::px(9105)) == 9105);
    }

    void fit_data()
    {
        QTest::addColumn<QList<qint64>>("stored"); // left, top, width, height in pixels
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> one{kPrimary};
        const QList<QRect> two{kPrimary, kSecond};
        // 999999999 twips in pixels, 66666666, far larger than any screen.
        const qint64 huge = 999999999 / Twips::PerPixel;
        // The stored 226 by 207 size centred on the primary screen: its centre (959, 519) less
        // half the size gives (846, 416).
        const QRect centred(kPrimary.center().x() - 113, kPrimary.center().y() - 103, 226, 207);

        QTest::newRow("normal") << QList<qint64>{100, 50, 226, 207} << one
                                << QRect(100, 50, 226, 207);
        // A size below the minimum, zero or negative, becomes 186 by 127 at the stored position.
        QTest::newRow("zero size at zero")
            << QList<qint64>{0, 0, 0, 0} << one << QRect(0, 0, 186, 127);
        QTest::newRow("negative size")
            << QList<qint64>{10, 10, -500, -5} << one << QRect(10, 10, 186, 127);
        QTest::newRow("partly above and left")
            << QList<qint64>{-50, -20, 226, 207} << one << QRect(0, 0, 226, 207);
        // Pushed back inside: 1920 - 226 = 1694 and 1040 - 207 = 833, so the task bar row stays
        // uncovered.
        QTest::newRow("partly below and right")
            << QList<qint64>{1800, 1000, 226, 207} << one << QRect(1694, 833, 226, 207);
        // A size larger than the screen is cut to the screen and placed at its corner.
        QTest::newRow("huge size") << QList<qint64>{0, 0, huge, huge} << one << kPrimary;
        QTest::newRow("huge size placed far away")
            << QList<qint64>{huge, huge, huge, huge} << one << kPrimary;
        // A window wholly off every screen keeps its size and is centred on the primary screen.
        QTest::newRow("off screen to the right (ISL15 = 300000)")
            << QList<qint64>{20000, 0, 226, 207} << one << centred;
        QTest::newRow("far negative") << QList<qint64>{-huge, -huge, 226, 207} << one << centred;
        // Values past the int range still end at the whole screen.
        QTest::newRow("beyond int")
            << QList<qint64>{qint64(1) << 40, -(qint64(1) << 40), qint64(1) << 40, qint64(1) << 40}
            << one << kPrimary;
        QTest::newRow("on the second screen")
            << QList<qint64>{2000, 100, 300, 200} << two << QRect(2000, 100, 300, 200);
        // It overlaps both screens but lies more on the second (180 pixels wide against 120), so
        // it moves onto the second.
        QTest::newRow("mostly on the second screen")
            << QList<qint64>{1800, 0, 300, 200} << two << QRect(1920, 0, 300, 200);
        QTest::newRow("taller than the second screen")
            << QList<qint64>{2000, 0, 300, 5000} << two << QRect(2000, 0, 300, 1024);
        QTest::newRow("off both screens") << QList<qint64>{-5000, 5000, 226, 207} << two << centred;
        // The minimum size wins over a screen smaller than it.
        QTest::newRow("screen smaller than the minimum")
            << QList<qint64>{0, 0, 300, 300} << QList<QRect>{QRect(0, 0, 100, 100)}
            << QRect(0, 0, 186, 127);
        // With no screens the window fills a 1920 by 1080 rectangle at the origin.
        QTest::newRow("no screen")
            << QList<qint64>{-99999, 5, 99999, 99999} << QList<QRect>{} << QRect(0, 0, 1920, 1080);
        // An empty screen rectangle is skipped.
        QTest::newRow("empty screen ignored")
            << QList<qint64>{2000, 100, 300, 200} << QList<QRect>{QRect(), kSecond}
            << QRect(2000, 100, 300, 200);
    }

    void fit()
    {
        QFETCH(QList<qint64>, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        const QRect placed =
            WindowPlacement::fit(stored[0], stored[1], stored[2], stored[3], kMinimum, screens);
        QCOMPARE(placed, expected);
    }
};

QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
