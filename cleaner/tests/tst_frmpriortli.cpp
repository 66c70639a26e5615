// The cleaner's window: its size and controls, the progress box, and a close request
// while the run works.

#include "CleanerFixture.h"
#include "CleanerStrings.h"
#include "ProgressBox.h"
#include "frmPriorTLI.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

class tst_frmPriorTLI : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout()
    {
        CleanerFixture fx;
        Oldsweep run(fx.environment("/s"));
        frmPriorTLI form(run);
        QCOMPARE(form.size(), QSize(520, 149));
        for (const char *name :
             {"lblMC", "lblShow", "lblVerifylog", "lblVerify", "picPrgress", "Image1", "Image2"})
            QVERIFY2(form.findChild<QLabel *>(name), name);
    }

    void progressText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::newRow("0") << 0 << "%" << 100;
        QTest::newRow("14") << 14 << "14%" << 100;
        QTest::newRow("100") << 100 << "100%" << 100;
        QTest::newRow("above 100 widens the scale") << 250 << "250%" << 250;
    }
    void progressText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(int, scale);
        QCOMPARE(ProgressBox::text(value), text);
        QCOMPARE(ProgressBox::scaleWidth(value), scale);
    }

    // The bar covers its share of the box; the text under it shows inverted.
    void progressBox()
    {
        const QColor fore(0, 0, 128);
        const QColor back(Qt::white);
        QImage box(200, 20, QImage::Format_RGB32);
        QFont font;
        font.setPixelSize(14);
        ProgressBox::paint(box, 50, fore, back, font);
        QCOMPARE(box.pixelColor(1, 1), fore);
        QCOMPARE(box.pixelColor(98, 18), fore);
        QCOMPARE(box.pixelColor(102, 1), back);
        QCOMPARE(box.pixelColor(198, 18), back);
        // The text's left half lies under the bar: inverted there, plain beside it.
        int inverted = 0;
        int plain = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 80; x < 120; ++x) {
                const QColor c = box.pixelColor(x, y);
                if (x < 100 && c != fore)
                    ++inverted;
                if (x >= 100 && c != back)
                    ++plain;
            }
        QVERIFY(inverted > 0);
        QVERIFY(plain > 0);
        // Above 100 the bar fills the box instead of running past it.
        ProgressBox::paint(box, 250, fore, back, font);
        QCOMPARE(box.pixelColor(199, 1), fore);
        QCOMPARE(ProgressBox::pictureLeftTwips(20), 100);
    }

    // The picture under the box: its left edge in the window at 5 x value twips, never
    // past the window's right edge.
    void pictureFollowsTheProgress_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("left");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("3: 15 twips, one pixel") << 3 << 1;
        QTest::newRow("100") << 100 << 33;
        QTest::newRow("1500") << 1500 << 500;
        QTest::newRow("far past the window") << 100000 << 520 - 16;
    }
    void pictureFollowsTheProgress()
    {
        QFETCH(int, value);
        QFETCH(int, left);
        CleanerFixture fx;
        Oldsweep run(fx.environment("/s"));
        frmPriorTLI form(run);
        form.drawProgress(value);
        QCOMPARE(form.findChild<QLabel *>("Image2")->x(), left);
    }

    // A close request while the run works asks; Yes ends the run at once and closes.
    void closeWhileWorking()
    {
        CleanerFixture fx;
        fx.writeLog(fx.folder + "/St6unst.000", "Trayline", 100);
        fx.writeLog(fx.folder + "/St6unst.001", "Trayline", 10);
        fx.addProductEntry("ST6UNST #1", fx.folder + "/gone.log");
        Oldsweep::Environment env = fx.environment("");
        frmPriorTLI *window = nullptr;
        env.pause = [&window](int ms) { window->pause(ms); };
        Oldsweep run(env);
        frmPriorTLI form(run);
        window = &form;
        run.setView(&form);
        fx.prompter.answers.push_back(Prompter::Answer::Yes);
        QTimer::singleShot(200, &form, [&form] {
            QVERIFY(form.isVisible());
            QVERIFY(form.closeLocked());
            QVERIFY(form.close()); // asked while the request is handled: Yes
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(form.Form_Load(), 0);
        QVERIFY2(clock.elapsed() < 1400, "Yes ends the first pause early");
        QCOMPARE(fx.prompter.asked.size(), 1);
        QCOMPARE(fx.prompter.asked.first().title, CleanerStrings::text(1023));
        QVERIFY(!form.isVisible());
        QVERIFY(fx.hasEntry("ST6UNST #1"));
        QVERIFY(QFile::exists(fx.folder + "/St6unst.000"));
        QCOMPARE(form.windowTitle(), CleanerStrings::text(1011));
        QCOMPARE(form.findChild<QLabel *>("lblShow")->text(), CleanerStrings::text(1002));
    }
};

QTEST_MAIN(tst_frmPriorTLI)
#include "tst_frmpriortli.moc"
