// The update launcher's window on the offscreen platform.

#include "frmRelayer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A solid colour lets one grabbed pixel show which picture is drawn: red for the background, green
// for Image1.
QPixmap filled(int w, int h, QColor c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// dir comes first among the members because folder and settings are built from its path; the
// settings register the folder as dfPath, so Form_Load finds its own folder registered.
struct Fixture
{
    QTemporaryDir dir;
    QString folder = dir.filePath("Trayline");
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    Fixture()
    {
        QDir().mkpath(folder + "/UpdtTemp");
        settings.SaveSuiteSetting("CColors", "dfPath", folder);
    }
};
} // namespace

class tst_frmRelayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "/uud" in the registered folder: normal size and centred, Image1 over a cleared background,
    // Timer2 waiting 3000 ms and Timer1 not yet started.
    void updateLook()
    {
        Fixture f;
        Relayer relayer(InstallFolder(f.folder), f.settings, "/uud");
        frmRelayer w(relayer, filled(500, 500, Qt::red), filled(480, 100, Qt::green));
        w.Form_Load();
        QVERIFY(w.isVisible());
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.size(), QSize(480, 100));
        QCOMPARE(w.geometry().center(), w.screen()->geometry().center());
        QVERIFY(!(w.windowState() & Qt::WindowMaximized));
        QVERIFY(w.Image1->isVisible());
        QCOMPARE(w.Image1->geometry(), QRect(0, 0, 480, 100));
        QVERIFY(!w.showsBackground());
        QVERIFY(w.Timer2.isActive());
        QCOMPARE(w.Timer2.interval(), 3000);
        QVERIFY(!w.Timer1.isActive());
        QCOMPARE(w.grab().toImage().pixelColor(240, 50), QColor(Qt::green));
    }

    // No "Relayer" section is saved, so the job for "/7" finds nothing to delete, yet Timer2 still
    // hands over to Timer1 and the window closes.
    void numberLookAndTheTimers()
    {
        Fixture f;
        Relayer relayer(InstallFolder(f.folder), f.settings, "/7");
        frmRelayer w(relayer, filled(500, 500, Qt::red), filled(480, 100, Qt::green));
        QSignalSpy finished(&w, &frmRelayer::finished);
        w.Form_Load();
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(!w.Image1->isVisible());
        QVERIFY(w.showsBackground());
        QCOMPARE(w.Timer2.interval(), 1000);
        QVERIFY(w.Timer2.isActive());
        QVERIFY(!w.Timer1.isActive());

        // Timer2 runs the job once and hands over to Timer1, which ends the program.
        QTRY_VERIFY_WITH_TIMEOUT(w.Timer1.isActive(), 3000);
        QVERIFY(!w.Timer2.isActive());
        QCOMPARE(w.Timer1.interval(), 2000);
        // Timer1 needs 2000 ms, so 4000 ms leaves room.
        QVERIFY(finished.wait(4000));
        QVERIFY(!w.isVisible());
    }

    // dfPath names the folder above the installation folder, so there is no job: Timer1 starts at
    // once and the window keeps its plain look.
    void notTheRegisteredFolder()
    {
        Fixture f;
        f.settings.SaveSuiteSetting("CColors", "dfPath", f.dir.path());
        Relayer relayer(InstallFolder(f.folder), f.settings, "/uud");
        frmRelayer w(relayer, filled(500, 500, Qt::red), filled(480, 100, Qt::green));
        w.Form_Load();
        QVERIFY(w.isVisible());
        QCOMPARE(w.size(), QSize(480, 100));
        QVERIFY(!w.Image1->isVisible());
        QVERIFY(!w.Timer2.isActive());
        QVERIFY(w.Timer1.isActive());
        // The background picture is drawn from the top-left corner.
        QCOMPARE(w.grab().toImage().pixelColor(479, 99), QColor(Qt::red));
    }

    // "/x" is neither a number nor "uud", so it gets the maximised look; the pixels show the 500 x
    // 500 picture ending at (499, 499) with black just beyond it on both sides.
    void maximisedBackgroundSitsTopLeftOnBlack()
    {
        Fixture f;
        Relayer relayer(InstallFolder(f.folder), f.settings, "/x");
        frmRelayer w(relayer, filled(500, 500, Qt::red), QPixmap());
        w.Form_Load();
        w.resize(800, 600); // as a window manager would maximise it
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.pixelColor(499, 499), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(500, 10), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(10, 500), QColor(Qt::black));
    }
};

// QTEST_MAIN builds the QApplication that the widgets need.
QTEST_MAIN(tst_frmRelayer)
#include "tst_frmrelayer.moc"
