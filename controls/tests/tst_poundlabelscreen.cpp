// The label from libKestrel.so in a real window on a real X server: what the screen
// shows at rest, with its shadow hidden, tick by tick through a pound on the real timer,
// and the real pointer on the front text.

#include "Kestrel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace {

// Colours as the label takes them (00BBGGRR) and as the screen shows them.
struct Pair
{
    uint front;
    uint shadow;
};
constexpr Pair kRest{0x0000FF, 0x00FF00}; // red over green
constexpr Pair kFore{0xFF0000, 0xFFFF00}; // blue over cyan
constexpr Pair kBack{0x00FFFF, 0xFF00FF}; // yellow over magenta
constexpr uint kBackground = 0xFFFFFF;

// Reorders a 00BBGGRR value into qRgb: 0xFF0000, blue to the label, gives qRgb(0, 0, 255), and
// 0x00FF00 stays green.
QRgb screenColour(uint c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Counts pixels that exactly equal one colour. The alpha byte is masked off on both sides, so a
// grabbed pixel's opaque alpha does not matter. Only exact matches count, which is why the font is
// drawn without antialiasing.
int count(const QImage &image, uint colour)
{
    const QRgb wanted = screenColour(colour);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

} // namespace

// Each test after initTestCase works on the one label built there, in a shown window.
// restingLabelShowsBothTexts puts Postion back, so poundOnScreen starts from the resting colours
// with the shadow visible.
class tst_PoundLabelScreen : public QObject
{
    Q_OBJECT

    QLibrary m_library{QStringLiteral(KESTREL_LIBRARY)};
    Kestrel::BasicSite m_site;
    Kestrel::Control *m_label = nullptr;
    QWidget m_window;
    // Each raised event as "id name firstArgument". An event with no arguments leaves a trailing
    // space, as in "1 Click ".
    QList<QString> m_events;

    // A failed set ends this helper with the property name as the message.
    void set(const char *name, const QVariant &value)
    {
        const auto r = Kestrel::setPropertyByName(*m_label, QLatin1String(name), value);
        QVERIFY2(r.ok(), name);
    }
    // Polled by poundOnScreen: ForeColor is what the pound changes on each tick.
    uint front()
    {
        return Kestrel::propertyByName(*m_label, QStringLiteral("ForeColor")).value.toUInt();
    }
    // What the screen shows of the label, after it has drawn itself.
    QImage screen()
    {
        // Refresh first, so the grab holds the current colours and not an older paint.
        Kestrel::callByName(*m_label, QStringLiteral("Refresh"));
        QWidget *w = m_label->widget();
        // grabWindow(0, ...) reads the root window in global coordinates, so the widget's origin
        // is mapped to global first.
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
            .toImage();
    }
    // Writes only when SUITE_TEST_HOME is set; otherwise nothing is saved.
    void saveShot(const QImage &image, const QString &name)
    {
        const QString home = qEnvironmentVariable("SUITE_TEST_HOME");
        if (!home.isEmpty())
            image.save(home + QLatin1Char('/') + name);
    }

private slots:
    // Loads the library, gets the factory for Kestrel.PoundLabel3DX and creates the label on
    // m_site. It sets size and every colour pair before the window is shown.
    void initTestCase()
    {
        QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
        auto getClassObject = reinterpret_cast<Kestrel::DllGetClassObjectFunction>(
            m_library.resolve("DllGetClassObject"));
        QVERIFY(getClassObject);
        Kestrel::ClassFactory *factory = nullptr;
        QCOMPARE(getClassObject("Kestrel.PoundLabel3DX", &factory), Kestrel::Result::Ok);

        QFont font(QStringLiteral("Liberation Sans"), 22, QFont::Bold);
        font.setStyleStrategy(QFont::NoAntialias); // exact colours on screen
        m_site.font = font;
        m_site.name = QStringLiteral("Pndlbl3DX1");
        // The first argument becomes the third field; MouseDown's button, for example, gives "3
        // MouseDown 1".
        m_site.onEvent = [this](qint32 id, const QString &name, const QVariantList &args) {
            m_events << QStringLiteral("%1 %2 %3")
                            .arg(id)
                            .arg(name, args.isEmpty() ? QString() : args.at(0).toString());
        };
        m_label = factory->CreateInstance(&m_site);
        QVERIFY(m_label);
        m_label->InitProperties();
        m_label->widget()->setParent(&m_window);
        m_label->widget()->setGeometry(10, 10, 287, 56); // 4305 x 840 twips
        // The 320 x 80 window holds the 287 x 56 label at (10, 10) with room to spare.
        m_window.setGeometry(100, 100, 320, 80);
        set("Caption", QStringLiteral("WWWW"));
        set("BackColor", kBackground);
        set("ForeColor", kRest.front);
        set("ForeColorShadow", kRest.shadow);
        set("ForeColorPound", kFore.front);
        set("ForeColorPoundShadow", kFore.shadow);
        set("BackColorPound", kBack.front);
        set("BackColorPoundShadow", kBack.shadow);
        set("Postion", int(Kestrel::T_Postion::HeavyBottomRight));
        m_window.show();
        // After exposure, a further 100 ms lets the first paint reach the screen before the first
        // grab.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        QTest::qWait(100);
    }

    void cleanupTestCase()
    {
        // Release only when CreateInstance gave a label.
        if (m_label)
            m_label->Release();
    }

    void restingLabelShowsBothTexts()
    {
        const QImage shot = screen();
        saveShot(shot, QStringLiteral("rest.png"));
        // About 200 front pixels, 50 shadow pixels and 5000 background pixels leave room for font
        // differences, yet each colour must be there.
        QVERIFY2(count(shot, kRest.front) > 200, "front text");
        QVERIFY2(count(shot, kRest.shadow) > 50, "shadow text");
        QVERIFY(count(shot, kBackground) > 5000);

        set("Postion", int(Kestrel::T_Postion::Crush)); // the shadow hides under the front
        const QImage crushed = screen();
        QVERIFY(count(crushed, kRest.front) > 200);
        // Crush must leave no green pixel at all.
        QCOMPARE(count(crushed, kRest.shadow), 0);
        set("Postion", int(Kestrel::T_Postion::HeavyBottomRight));
    }

    // Every tick shows its pair on screen; after 15 ticks (2.7 s) the label rests.
    void poundOnScreen()
    {
        // Each distinct ForeColor value, in the order it appeared; one entry per tick.
        QList<uint> seen;
        QStringList wrongShots;
        QElapsedTimer clock;
        set("PndOn", int(Kestrel::T_switch::SwitchOn));
        clock.start();
        uint last = front();
        // A cap of 10 s. The loop normally ends when ForeColor returns to kRest.front.
        while (clock.elapsed() < 10000) {
            // Lets the label's timer fire, spending at most 5 ms each time.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const uint now = front();
            // Only a change of colour counts as a tick.
            if (now == last)
                continue;
            last = now;
            seen << now;
            // The pair is chosen by its front colour; any value that is neither pound colour falls
            // to kRest.
            const Pair pair = now == kFore.front ? kFore : now == kBack.front ? kBack : kRest;
            const QImage shot = screen();
            if (seen.size() == 2)
                saveShot(shot, QStringLiteral("pound.png"));
            // A tick whose grab lacks either colour is recorded by its 1-based number.
            if (count(shot, pair.front) < 200 || count(shot, pair.shadow) < 50)
                wrongShots << QString::number(seen.size());
            if (now == kRest.front)
                break;
        }
        const qint64 elapsed = clock.elapsed();
        QList<uint> expected;
        // Odd ticks show the back pair and even ticks the fore pair: tick 1 gives kBack.front and
        // tick 14 gives kFore.front.
        for (int tick = 1; tick <= 14; ++tick)
            expected << (tick % 2 ? kBack.front : kFore.front);
        expected << kRest.front; // the 15th tick ends in the resting colours
        QCOMPARE(seen, expected);
        QVERIFY2(wrongShots.isEmpty(), qPrintable(wrongShots.join(',')));
        // 15 ticks need at least about 2.65 s. The upper bound of 8 s allows for a slow host.
        QVERIFY2(elapsed >= 2650 && elapsed < 8000, qPrintable(QString::number(elapsed)));
        // Once the pound ends, PndOn reads back as 0.
        QCOMPARE(Kestrel::propertyByName(*m_label, QStringLiteral("PndOn")).value.toInt(), 0);
    }

    void realPointerOnTheFrontText()
    {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        m_events.clear();
        // (40, 20) in label coordinates lies on the front text of "WWWW".
        const QPoint at = m_label->widget()->mapToGlobal(QPoint(40, 20));
        // One xdotool run both moves the real pointer and clicks button 1.
        QProcess::execute(xdotool,
                          {QStringLiteral("mousemove"), QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        // QTRY_VERIFY keeps processing events until Click arrives. The press, release and move
        // events are checked after that, once.
        QTRY_VERIFY(m_events.contains(QStringLiteral("1 Click ")));
        QVERIFY(m_events.contains(QStringLiteral("3 MouseDown 1")));
        QVERIFY(m_events.contains(QStringLiteral("5 MouseUp 1")));
        QVERIFY(m_events.contains(QStringLiteral("4 MouseMove 0")));
    }
};

QTEST_MAIN(tst_PoundLabelScreen)
#include "tst_poundlabelscreen.moc"
