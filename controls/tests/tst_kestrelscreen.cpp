// The meter and the list from libKestrel.so in real windows on a real X server, driven by
// the real pointer and keyboard (xdotool): a click on the bar raises MouseDown, MouseUp
// and Click with the bar's own scale; keys typed into the list reach its key events.

#include "Kestrel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

// Hosts a control in a shown top-level window, drives it with real pointer and keyboard input from
// xdotool, and records the events the control raises through its site. initTestCase resolves only
// DllGetClassObject and finds xdotool, skipping the whole case when it is absent. host() creates,
// initialises and shows the control inside a Hosted, whose destructor releases it, and xdotool()
// runs one command and fails on a nonzero exit. Each slot clears the recorded events right before
// the input it checks, so events from setup are not counted.
class tst_KestrelScreen : public QObject
{
    Q_OBJECT

    QLibrary m_library{QStringLiteral(KESTREL_LIBRARY)};
    Kestrel::DllGetClassObjectFunction m_getClassObject = nullptr;
    QString m_xdotool;

    struct Hosted
    {
        Kestrel::BasicSite site;
        Kestrel::Control *control = nullptr;
        QWidget window;
        QStringList events;
        // Releases the control in the destructor body, which runs before window, the widget's
        // parent, and site, which the control was created with, are destroyed.
        ~Hosted()
        {
            if (control)
                control->Release();
        }
    };

    void host(Hosted &h, const char *progId)
    {
        Kestrel::ClassFactory *factory = nullptr;
        QCOMPARE(m_getClassObject(progId, &factory), Kestrel::Result::Ok);
        // Records each event as "id name args". Paint and MouseMove are dropped so the compared
        // lists stay exact. Float arguments get one decimal, so 32 is recorded as 32.0.
        h.site.onEvent = [&h](qint32 id, const QString &name, const QVariantList &args) {
            if (name == QLatin1String("Paint") || name == QLatin1String("MouseMove"))
                return;
            QStringList parts{QString::number(id), name};
            for (const QVariant &a : args)
                parts << (a.typeId() == QMetaType::Float ? QString::number(a.toFloat(), 'f', 1)
                                                         : a.toString());
            h.events << parts.join(' ');
        };
        h.control = factory->CreateInstance(&h.site);
        QVERIFY(h.control);
        h.control->InitProperties();
        h.control->widget()->setParent(&h.window);
        h.control->widget()->move(10, 10);
        h.window.setGeometry(100, 100, 420, 180);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.window.activateWindow();
        // Short pause after activation so the window can take focus before input arrives.
        QTest::qWait(100);
    }
    void xdotool(const QStringList &arguments)
    {
        // QProcess::execute returns the program's exit code, or a negative value if it could not
        // start, and either one fails here.
        QCOMPARE(QProcess::execute(m_xdotool, arguments), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
        m_getClassObject = reinterpret_cast<Kestrel::DllGetClassObjectFunction>(
            m_library.resolve("DllGetClassObject"));
        QVERIFY(m_getClassObject);
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty())
            QSKIP("xdotool is not installed");
    }

    void clickOnTheBar()
    {
        Hosted h;
        host(h, "Kestrel.ByteRateTransferX");
        // Feeding the byte count first draws the bar. The events this call raises are cleared on
        // the next line.
        QVERIFY(Kestrel::callByName(*h.control, QStringLiteral("BytestoMBPM"), {1000020.0}).ok());
        h.events.clear();
        QWidget *bar = h.control->widget()->findChild<QWidget *>(QStringLiteral("picMBPM"));
        QVERIFY(bar);
        // Pixel (109, 20) of the 327 x 30 surface: 32.0 of the scale's 96 across, 13.0 of
        // 19.5 down.
        const QPoint at = bar->mapToGlobal(QPoint(109, 20));
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(50);
        // Press and release are sent as separate commands with pauses, so each reaches the bar as
        // its own event.
        xdotool({"mousedown", "1"});
        QTest::qWait(50);
        xdotool({"mouseup", "1"});
        // Waits for three events, then requires exactly these: button 1, no shift, and coordinates
        // in the bar's scale.
        QTRY_VERIFY(h.events.size() >= 3);
        QCOMPARE(h.events,
                 QStringList({"3 MouseDown 1 0 32.0 13.0", "5 MouseUp 1 0 32.0 13.0", "1 Click"}));

        // The rate text answers in its own twips.
        h.events.clear();
        QWidget *rate = h.control->widget()->findChild<QWidget *>(QStringLiteral("lblPrecise"));
        const QPoint onText = rate->mapToGlobal(QPoint(4, 2));
        xdotool({"mousemove", QString::number(onText.x()), QString::number(onText.y())});
        QTest::qWait(50);
        xdotool({"click", "1"});
        QTRY_VERIFY(h.events.size() >= 3);
        // Pixel (4, 2) on the rate text comes out as 60.0 and 30.0, which is fifteen units per
        // pixel on both axes.
        QCOMPARE(h.events.first(), QStringLiteral("3 MouseDown 1 0 60.0 30.0"));
    }

    void keysReachTheList()
    {
        Hosted h;
        host(h, "Kestrel.VerstatsX");
        auto *list = h.control->widget()->findChild<QAbstractItemView *>(QStringLiteral("LVStat"));
        QVERIFY(list);
        // The list needs keyboard focus, or the typed keys would go to another widget.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        h.events.clear();
        xdotool({"key", "--delay", "50", "a", "shift+b", "F1"});
        // F1's release is the last key event expected, so waiting for it means the whole sequence
        // has arrived.
        QTRY_VERIFY(h.events.contains(QStringLiteral("5 KeyUp 112 0")));
        // Presses in order; xdotool may let go of Shift before or after B.
        QStringList presses = h.events.filter(QRegularExpression(QStringLiteral("^[34] ")));
        QCOMPARE(presses, QStringList({"3 KeyDown 65 0", "4 KeyPress 97", "3 KeyDown 16 1",
                                       "3 KeyDown 66 1", "4 KeyPress 66", "3 KeyDown 112 0"}));
        // Releasing a must be the third event, after its KeyDown and KeyPress and before Shift
        // goes down.
        QVERIFY2(h.events.indexOf(QStringLiteral("5 KeyUp 65 0")) == 2,
                 qPrintable(h.events.join(',')));
        QVERIFY(h.events.contains(QStringLiteral("5 KeyUp 16 0")));
        // B's release must appear once, with or without the Shift flag, because Shift and B may be
        // let go in either order.
        QVERIFY(h.events.filter(QRegularExpression(QStringLiteral("^5 KeyUp 66 [01]$"))).size() ==
                1);
    }
};

QTEST_MAIN(tst_KestrelScreen)
#include "tst_kestrelscreen.moc"
