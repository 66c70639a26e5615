// The transfer-rate meter: its members and events, the rate, scale and bar that
// BytestoMBPM shows, the rate text's styles and places, its design-time-only members and
// the keys it keeps in its host's store.

#include "ByteRateTransferXControl.h"
#include "ControlFakes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <limits>

using Id = ByteRateTransferXControl::MemberId;

namespace {

// Owns a ByteRateTransferXControl for one test: the constructor sets the site's mode and name
// before the control is built, then runs InitProperties so the meter starts from its defaults. The
// destructor calls Release instead of deleting the control.
struct Hosted
{
    RecordingSite site;
    ByteRateTransferXControl *control = nullptr;

    // Defaults to run mode. Tests that set the design-time-only BarTimerRate, BarTextStyle or
    // BarTextPostion pass false, because those setters refuse while the site reports user mode.
    explicit Hosted(bool runMode = true)
    {
        site.runMode = runMode;
        site.name = QStringLiteral("ByteRateTransferX1");
        control = new ByteRateTransferXControl(&site);
        control->InitProperties();
    }
    // Release, not delete, is how a control is let go; see releaseTerminatesAndCounts in the
    // component-layer tests for what it does.
    ~Hosted() { control->Release(); }
    ByteRateTransferX &meter() { return control->meter(); }
    // Calls BytestoMBPM with one argument, the way a host would, and returns the CallResult so
    // tests can check ok() and the returned Double.
    Kestrel::CallResult bytes(const QVariant &count)
    {
        return control->call(Id::idBytestoMBPM, {count});
    }
    // Collects the captions of scale labels 1 to 6. Label 0 is checked on its own, since it should
    // always read "0".
    QStringList scaleLabels()
    {
        QStringList l;
        // With a maximum of 96 this gives "16 32 48 64 80 96", each label i showing i sixths of
        // the maximum.
        for (int i = 1; i <= 6; ++i)
            l << meter().lblSC(i).caption;
        return l;
    }
    QStringList raisedNames() const
    {
        QStringList names;
        for (const auto &e : site.raised)
            names << e.name;
        return names;
    }
};

// The persisted keys in the order they are written, with their defaults (the font's is
// the container's).
const QStringList kKeys = {"BackColor",        "ForeColor",       "Font",
                           "BorderStyle",      "Caption",         "ClipControls",
                           "Enabled",          "Picture",         "ToolTipText",
                           "WhatsThisHelpID",  "Appearance",      "BarBackColor",
                           "BarDrawMode",      "BarDrawStyle",    "BarFillColor",
                           "BarFillStyle",     "BarForeColor",    "BarTextPostion",
                           "BarTextStyle",     "BarTimerRate",    "BarAppearance",
                           "BarTextBackColor", "BarTextForeColor"};

} // namespace

class tst_ByteRate : public QObject
{
    Q_OBJECT

private slots:
    // Checks the control's public surface against a fixed table: each member's name, id, type name
    // and design-time-only flag in declared order, two descriptions, the argument count of
    // BytestoMBPM and the seven events with their ids.
    void membersAndEvents()
    {
        Hosted h;
        struct M
        {
            const char *name;
            qint32 id;
            const char *type;
            bool designTimeOnly;
        };
        // The order matters because members() is compared index by index. Exactly three entries
        // (BarTextPostion, BarTextStyle, BarTimerRate) are design-time only.
        const M expected[] = {
            {"ShowAbout", -552, "", false},
            {"BackColor", 0x68030015, "OLE_COLOR", false},
            {"ForeColor", 0x68030014, "OLE_COLOR", false},
            {"Font", -512, "Font", false},
            {"BorderStyle", 0x68030013, "Border_Style", false},
            {"Refresh", 0x60030018, "", false},
            {"BytestoMBPM", 0x6003002F, "Double", false},
            {"Caption", 0x68030012, "String", false},
            {"ClipControls", 0x68030011, "Boolean", false},
            {"Enabled", 0x68030010, "Boolean", false},
            {"Picture", 0x6803000F, "Picture", false},
            {"ToolTipText", 0x6803000E, "String", false},
            {"WhatsThisHelpID", 0x6803000D, "Long", false},
            {"Appearance", 0x6803000C, "Appear_Rance", false},
            {"BarBackColor", 0x6803000B, "OLE_COLOR", false},
            {"BarDrawMode", 0x6803000A, "Prog_Drawmode", false},
            {"BarDrawStyle", 0x68030009, "Prog_DrawStyle", false},
            {"BarFillColor", 0x68030008, "OLE_COLOR", false},
            {"BarFillStyle", 0x68030007, "Prog_FillStyle", false},
            {"BarForeColor", 0x68030006, "OLE_COLOR", false},
            {"BarTextPostion", 0x68030005, "Align_Scale", true},
            {"BarTextStyle", 0x68030004, "Rate_S_Style", true},
            {"BarTimerRate", 0x68030003, "tmr_Rate", true},
            {"BarAppearance", 0x68030002, "R_Appear_Rance", false},
            {"BarTextBackColor", 0x68030001, "OLE_COLOR", false},
            {"BarTextForeColor", 0x68030000, "OLE_COLOR", false},
        };
        const QList<Kestrel::MemberInfo> members = h.control->members();
        QCOMPARE(members.size(), int(std::size(expected)));
        for (int i = 0; i < members.size(); ++i) {
            const auto &m = members.at(i);
            QCOMPARE(m.name, QLatin1String(expected[i].name));
            QCOMPARE(m.id, expected[i].id);
            QCOMPARE(m.type, QLatin1String(expected[i].type));
            QCOMPARE(m.designTimeOnly, expected[i].designTimeOnly);
        }
        // Index 6 is BytestoMBPM and index 21 is BarTextStyle in the table above. The descriptions
        // are compared as they stand, spelling included.
        QCOMPARE(members.at(6).description,
                 QStringLiteral(
                     "Pass a Double in bytes gatherd in barTimerRate, Double is returned zero"));
        QCOMPARE(members.at(21).description, QStringLiteral("Sets text style of dsiplay"));
        QCOMPARE(members.at(6).arguments.size(), 1);

        // Events are formatted as "id name" so that both the numbering and the order are checked
        // in one comparison.
        QStringList events;
        for (const auto &e : h.control->events())
            events << QStringLiteral("%1 %2").arg(e.id).arg(e.name);
        QCOMPARE(events, QStringList({"1 Click", "2 DblClick", "3 MouseDown", "4 MouseMove",
                                      "5 MouseUp", "6 Paint", "7 Change"}));
    }

    // BytestoMBPM: bytes x 60, 30, 20, 15 or 12 / 1000020 per minute; the scale's maximum
    // the first step not below the rate (rate + 1 above 12288); labels in sixths.
    void rateScaleAndBar_data()
    {
        // Each row sets BarTimerRate, passes a byte count, then checks the rate text, the scale's
        // width, the six scale labels and where the bar ends.
        QTest::addColumn<int>("timerRate");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<double>("bar"); // the bar's right end in the scale, 0 for none

        // Worked case: 1000020 bytes × 60 / 1 / 1000020 gives a rate of 60. The first step not
        // below 60 is 96, so the labels are 96/6 = 16 apart, and the bar ends at 60 of 96.
        QTest::newRow("60 MB/PM") << 1 << 1000020.0 << "Transfer Rate  60.0 MB/PM" << 96.0
                                  << "16 32 48 64 80 96" << 60.0;
        QTest::newRow("nothing moved")
            << 1 << 0.0 << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        // A rate of exactly 12 (200004 × 60 / 1000020) stays on the 12 scale: the step chosen is
        // the first one not below the rate.
        QTest::newRow("exactly 12")
            << 1 << 200004.0 << "Transfer Rate  12.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 12.0;
        // 200005 bytes gives 12.00003, which prints as "12.0" but is above 12, so the next step,
        // 24, is used. The bar is compared with the unrounded rate.
        QTest::newRow("just above 12") << 1 << 200005.0 << "Transfer Rate  12.0 MB/PM" << 24.0
                                       << "4 8 12 16 20 24" << 200005.0 * 60 / 1000020;
        // The rate 20000 is above 12288, so the maximum is rate + 1 = 20001. The sixths are
        // 3333.5, 6667, 10000.5 and so on, and the labels show halves rounded up: 3334 and 10001.
        QTest::newRow("20000: past the last step")
            << 1 << 333340000.0 << "Transfer Rate  20000.0 MB/PM" << 20001.0
            << "3334 6667 10001 13334 16668 20001" << 20000.0;
        // A two-second period halves the per-minute factor (× 30): 30 MB/PM lands on the 48 step.
        QTest::newRow("two seconds")
            << 2 << 1000020.0 << "Transfer Rate  30.0 MB/PM" << 48.0 << "8 16 24 32 40 48" << 30.0;
        QTest::newRow("three seconds")
            << 3 << 1000020.0 << "Transfer Rate  20.0 MB/PM" << 24.0 << "4 8 12 16 20 24" << 20.0;
        QTest::newRow("four seconds")
            << 4 << 1000020.0 << "Transfer Rate  15.0 MB/PM" << 24.0 << "4 8 12 16 20 24" << 15.0;
        // Five seconds gives × 12, so 1000020 bytes gives 12.0, exactly the lowest step.
        QTest::newRow("five seconds")
            << 5 << 1000020.0 << "Transfer Rate  12.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 12.0;
        // Periods 0 and 6 have no factor, so any byte count gives a rate of 0 with the 12 scale
        // and no bar.
        QTest::newRow("no period (0)")
            << 0 << 1000020.0 << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        QTest::newRow("no period (6)")
            << 6 << 1000020.0 << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        // 667 × 60 / 1000020 ≈ 0.04002 rounds to "0.0", yet the bar still shows the tiny nonzero
        // rate, so hasBar is true.
        QTest::newRow("0.04 rounds down") << 1 << 667.0 << "Transfer Rate  0.0 MB/PM" << 12.0
                                          << "2 4 6 8 10 12" << 667.0 * 60 / 1000020;
        // 1000 × 60 / 1000020 ≈ 0.059999 rounds to "0.1" in the one-decimal text.
        QTest::newRow("0.06 rounds up") << 1 << 1000.0 << "Transfer Rate  0.1 MB/PM" << 12.0
                                        << "2 4 6 8 10 12" << 1000.0 * 60 / 1000020;
        // 1e12 bytes gives about 59998800.02. Above 12288 the maximum is that + 1, whose sixth (≈
        // 9999800.17) makes the first label 9999800. The text carries no exponent form.
        QTest::newRow("a terabyte a second")
            << 1 << 1e12 << "Transfer Rate  59998800.0 MB/PM" << 1e12 * 60 / 1000020 + 1
            << "9999800 19999600 29999401 39999201 49999001 59998801" << 1e12 * 60 / 1000020;
        // A rate that is no number or leaves no scale is a failed step: a rate of 0.
        const double inf = std::numeric_limits<double>::infinity();
        // NaN and the infinities give no usable rate or scale. The row expects them to show as 0,
        // never as NaN or inf in the text or the labels.
        QTest::newRow("NaN") << 1 << std::numeric_limits<double>::quiet_NaN()
                             << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        QTest::newRow("infinite") << 1 << inf << "Transfer Rate  0.0 MB/PM" << 12.0
                                  << "2 4 6 8 10 12" << 0.0;
        QTest::newRow("minus infinite")
            << 1 << -inf << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        // Negative byte counts give a negative rate, and the row expects the fallback of a rate of
        // 0 on the 12 scale.
        QTest::newRow("negative maximum")
            << 1 << -5e6 << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
        // This byte count makes the rate exactly -1 (-1000020/60 × 60 / 1000020), and it still
        // falls back to 0.
        QTest::newRow("zero maximum")
            << 1 << -1000020.0 / 60 << "Transfer Rate  0.0 MB/PM" << 12.0 << "2 4 6 8 10 12" << 0.0;
    }
    // Runs each row on a design-mode control, because BarTimerRate can only be set there.
    void rateScaleAndBar()
    {
        QFETCH(int, timerRate);
        QFETCH(double, bytes);
        QFETCH(QString, text);
        QFETCH(double, maximum);
        QFETCH(QString, labels);
        QFETCH(double, bar);
        Hosted h(false);
        // The period must be set before the call, since the rate factor is chosen from it at the
        // time of the call.
        QVERIFY(h.control->setProperty(Id::idBarTimerRate, timerRate).ok());
        const Kestrel::CallResult r = h.bytes(bytes);
        QVERIFY(r.ok());
        QCOMPARE(r.value.typeId(), QMetaType::Double);
        // BytestoMBPM hands back a Double zero whatever the input; the rate is seen only through
        // the meter's parts.
        QCOMPARE(r.value.toDouble(), 0.0);
        QCOMPARE(h.meter().lblPrecise().caption, text);
        QCOMPARE(h.meter().picMBPM().scaleWidth, maximum);
        QCOMPARE(h.scaleLabels().join(' '), labels);
        QCOMPARE(h.meter().lblSC(0).caption, QStringLiteral("0"));
        // hasBar and bar must agree: a zero rate draws no bar at all, not a bar of width zero.
        QCOMPARE(h.meter().picMBPM().hasBar, bar != 0);
        QCOMPARE(h.meter().picMBPM().bar, bar);
        // Guards every row, including the NaN, infinite and negative ones, against a zero or
        // non-finite scale width reaching the bar's drawing.
        QVERIFY(std::isfinite(h.meter().picMBPM().bar / h.meter().picMBPM().scaleWidth));
    }

    // Counts pixels of the palette's Highlight colour along the middle row of the visible bar,
    // expecting 60/96 of its width to be filled after a 60 MB/PM call.
    void barFillsItsFractionOnTheSurface()
    {
        Hosted h;
        QWidget *w = h.control->widget();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The widget must be shown and exposed first, or grab() would not reflect a real layout.
        QVERIFY(h.bytes(1000020).ok()); // 60 of 96
        auto *bar = w->findChild<QWidget *>(QStringLiteral("picMBPM"));
        QVERIFY(bar);
        const QImage shot = bar->grab().toImage();
        const QColor fill = bar->palette().color(QPalette::Highlight);
        const int y = shot.height() / 2;
        int filled = 0;
        for (int x = 0; x < shot.width(); ++x)
            filled += shot.pixelColor(x, y) == fill;
        const double expected = shot.width() * 60.0 / 96;
        // Three pixels of slack allow for the edge and for rounding where the bar ends.
        QVERIFY2(std::abs(filled - expected) <= 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(filled).arg(shot.width())));
        // Drawing the bar surface raises the control's Paint event to the host.
        QVERIFY(h.raisedNames().contains(QStringLiteral("Paint")));
    }

    // Change is raised each time the rate text actually changes. A repeat of the same text raises
    // nothing, and no property-change notice is sent to the site.
    void changeEventOnEveryNewRateText()
    {
        Hosted h;
        QVERIFY(h.bytes(1000020).ok());
        QVERIFY(h.bytes(1000020).ok()); // the same text again: no change
        QVERIFY(h.bytes(0).ok());
        QStringList changes = h.raisedNames().filter(QStringLiteral("Change"));
        // 0.0 → 60.0 is one change, 60.0 again is none, and 60.0 → 0.0 is the second.
        QCOMPARE(changes.size(), 2);
        // The first event raised is Change (id 7): no Paint comes before it, since this widget is
        // never shown.
        QCOMPARE(h.site.raised.first().id, 7);
        QVERIFY(h.site.notices.isEmpty()); // the rate is no property
    }

    // The twelve styles: the template when the style is set, the live text after a call.
    void textStyles_data()
    {
        // Each row gives the text right after the style is set (the zero template) and the text
        // after 1007677 bytes, which is 60.4597 MB per minute at a one-second period.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("live");
        const QString t = QStringLiteral("Transfer Rate  ");
        // Styles 0 to 5 carry the "Transfer Rate  " prefix (two spaces) and 6 to 11 do not. Point
        // styles round to one decimal (60.5), plain ones to a whole number (60).
        QTest::newRow("0 rssTextPointMBPM") << 0 << t + "0.0 MB/PM" << t + "60.5 MB/PM";
        QTest::newRow("1 rssTextPointMB") << 1 << t + "0.0 MB" << t + "60.5 MB";
        QTest::newRow("2 rssTextPoint") << 2 << t + "0.0" << t + "60.5";
        QTest::newRow("3 rssTextPlainMBPM") << 3 << t + "0 MB/PM" << t + "60 MB/PM";
        QTest::newRow("4 rssTextPlainMB") << 4 << t + "0 MB" << t + "60 MB";
        QTest::newRow("5 rssTextPlain") << 5 << t + "0" << t + "60";
        QTest::newRow("6 rssPointMBPM") << 6 << "0.0 MB/PM"
                                        << "60.5 MB/PM";
        QTest::newRow("7 rssPointMB") << 7 << "0.0 MB"
                                      << "60.5 MB";
        QTest::newRow("8 rssPoint") << 8 << "0.0"
                                    << "60.5";
        QTest::newRow("9 rssPlainMBPM") << 9 << "0 MB/PM"
                                        << "60 MB/PM";
        QTest::newRow("10 rssPlainMB") << 10 << "0 MB"
                                       << "60 MB";
        QTest::newRow("11 rssPlain") << 11 << "0"
                                     << "60";
        // Outside the enumeration: stored as given, the text stays as it was.
        QTest::newRow("12") << 12 << t + "0.0 MB/PM" << t + "0.0 MB/PM";
        // Styles 12 and -1 are kept and read back as given, but neither the template nor the live
        // text changes from style 0's.
        QTest::newRow("-1") << -1 << t + "0.0 MB/PM" << t + "0.0 MB/PM";
    }
    // Checks the meter's model caption and also the text of the QLabel named lblPrecise, so that
    // the model and the window agree.
    void textStyles()
    {
        QFETCH(int, style);
        QFETCH(QString, templ);
        QFETCH(QString, live);
        Hosted h(false);
        QVERIFY(h.control->setProperty(Id::idBarTextStyle, style).ok());
        QCOMPARE(h.control->getProperty(Id::idBarTextStyle).value, QVariant(style));
        QCOMPARE(h.meter().lblPrecise().caption, templ);
        // 1007677 × 60 / 1000020 = 60.4597…, chosen to separate the point styles (60.5) from the
        // plain ones (60).
        QVERIFY(h.bytes(1007677).ok()); // 60.459 MB per minute
        QCOMPARE(h.meter().lblPrecise().caption, live);
        auto *label = h.control->widget()->findChild<QLabel *>(QStringLiteral("lblPrecise"));
        QVERIFY(label);
        QCOMPARE(label->text(), live);
    }

    // Builds the meter under a German default locale, whose decimal separator is a comma, and
    // expects a point in the text and no grouping separators in the scale labels.
    void decimalPointWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Hosted h;
        QVERIFY(h.bytes(1007677).ok());
        // The default locale is restored before any QCOMPARE, so a failing comparison, which
        // returns early, cannot leave later tests in German.
        QLocale::setDefault(before);
        QCOMPARE(h.meter().lblPrecise().caption, QStringLiteral("Transfer Rate  60.5 MB/PM"));
        // 1e12 bytes gives the largest label of the rate-table rows, 59998801, long enough that
        // any grouping would show.
        QVERIFY(h.bytes(1e12).ok()); // no thousands separators either
        QCOMPARE(h.scaleLabels().last(), QStringLiteral("59998801"));
    }

    // The rate text's nine places (alignment, left, top); other values keep the place but
    // still reapply the template.
    void textPlaces_data()
    {
        // Each row gives a BarTextPostion and the expected alignment and position, in twips, of
        // the rate text.
        QTest::addColumn<int>("postion");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // The left edges depend on the text's width: centred places start at 2595 - w/2 and right
        // places at 5025 - w. The tops are 1155, 1425 and 1695, 270 twips apart.
        const int w = ByteRateTransferX::RateTextWidth;
        const int centre = ByteRateTransferX::AlignCenter, left = ByteRateTransferX::AlignLeft,
                  right = ByteRateTransferX::AlignRight;
        QTest::newRow("0 CenterTop") << 0 << centre << 2595 - w / 2 << 1155;
        QTest::newRow("1 Center") << 1 << centre << 2595 - w / 2 << 1425;
        QTest::newRow("2 CenterBottom") << 2 << centre << 2595 - w / 2 << 1695;
        QTest::newRow("3 LeftTop") << 3 << left << 120 << 1155;
        QTest::newRow("4 LeftCenter") << 4 << left << 120 << 1425;
        QTest::newRow("5 LeftBottom") << 5 << left << 120 << 1695;
        QTest::newRow("6 RightTop") << 6 << right << 5025 - w << 1155;
        QTest::newRow("7 RightCenter") << 7 << right << 5025 - w << 1425;
        QTest::newRow("8 RightBottom") << 8 << right << 5025 - w << 1695;
        // The control starts at 8 (RightBottom), so out-of-range values 9 and -3 leave it
        // right-aligned at the bottom while still being stored as given.
        QTest::newRow("9 keeps the place") << 9 << right << 5025 - w << 1695;
        QTest::newRow("-3 keeps the place") << -3 << right << 5025 - w << 1695;
    }
    // Starts every row from style 6 with a live rate in the text, to show that setting the place
    // puts the template back.
    void textPlaces()
    {
        QFETCH(int, postion);
        QFETCH(int, alignment);
        QFETCH(int, left);
        QFETCH(int, top);
        Hosted h(false);
        QVERIFY(h.control->setProperty(Id::idBarTextPostion, 8).ok());
        QVERIFY(h.control->setProperty(Id::idBarTextStyle, 6).ok());
        QVERIFY(h.bytes(1007677).ok());
        QCOMPARE(h.meter().lblPrecise().caption, QStringLiteral("60.5 MB/PM"));
        // The place is set after the rate call. Any value, valid or not, resets the caption to
        // style 6's "0.0 MB/PM".
        QVERIFY(h.control->setProperty(Id::idBarTextPostion, postion).ok());
        const ByteRateTransferX::TextPart &t = h.meter().lblPrecise();
        QCOMPARE(t.alignment, alignment);
        QCOMPARE(t.left, left);
        QCOMPARE(t.top, top);
        QCOMPARE(t.caption, QStringLiteral("0.0 MB/PM")); // the template, whatever the place
        QCOMPARE(h.control->getProperty(Id::idBarTextPostion).value, QVariant(postion));
        // The window shows it there, right-aligned text ending at the last tick.
        auto *label = h.control->widget()->findChild<QLabel *>(QStringLiteral("lblPrecise"));
        // The label's pixel geometry is the twip position and size divided by 15 with integer
        // division.
        QCOMPARE(label->geometry(),
                 QRect(left / 15, top / 15, ByteRateTransferX::RateTextWidth / 15,
                       ByteRateTransferX::RateTextHeight / 15));
    }

    // In run mode the three design-time-only members refuse both reading and writing with their
    // own error codes, send no notices and keep their defaults. Switching the same site to design
    // mode makes them work again.
    void designTimeOnlyMembersAtRunTime()
    {
        Hosted h(true);
        for (const qint32 id : {Id::idBarTextPostion, Id::idBarTextStyle, Id::idBarTimerRate}) {
            QCOMPARE(h.control->getProperty(id).error, Kestrel::Error::GetNotSupportedAtRunTime);
            QCOMPARE(h.control->setProperty(id, 4).error, Kestrel::Error::SetNotSupportedAtRunTime);
        }
        QVERIFY(h.site.notices.isEmpty());
        // The defaults are BarTextPostion 1 (Center), BarTextStyle 0 and BarTimerRate 1 second.
        QCOMPARE(h.meter().BarTextPostion(), 1);
        QCOMPARE(h.meter().BarTextStyle(), 0);
        QCOMPARE(h.meter().BarTimerRate(), 1);
        // The mode is read from the site on every access, so flipping runMode takes effect without
        // rebuilding the control.
        h.site.runMode = false;
        QCOMPARE(h.control->getProperty(Id::idBarTimerRate).value, QVariant(1));
        QVERIFY(h.control->setProperty(Id::idBarTimerRate, 4).ok());
        QCOMPARE(h.site.notices, QStringList{QStringLiteral("BarTimerRate")});
    }

    // Each property set here has to reach the parts it drives, and each successful set sends one
    // notice in order. Repeated sets, such as Enabled twice, notify twice.
    void propertiesActOnTheirParts()
    {
        Hosted h;
        ByteRateTransferX &m = h.meter();
        // 0x0000FF is an OLE colour, whose low byte is red. All seven tick lines (scln 0 to 6)
        // take the ForeColor.
        QVERIFY(h.control->setProperty(Id::idForeColor, 0x0000FFu).ok());
        for (int i = 0; i < 7; ++i)
            QCOMPARE(m.scln(i), OleColor(0x0000FF));
        // Disabling turns every tick line to GrayText and disables the text labels. Enabling again
        // brings back the stored ForeColor, which the disable did not overwrite.
        QVERIFY(h.control->setProperty(Id::idEnabled, false).ok());
        for (int i = 0; i < 7; ++i)
            QCOMPARE(m.scln(i), OleColors::GrayText);
        QVERIFY(!m.lblPrecise().enabled && !m.lblSC(3).enabled);
        QVERIFY(h.control->setProperty(Id::idEnabled, true).ok());
        QCOMPARE(m.scln(6), OleColor(0x0000FF));

        // The bar text colours go to all seven scale labels and to the rate text.
        QVERIFY(h.control->setProperty(Id::idBarTextForeColor, 0x00FF00u).ok());
        QVERIFY(h.control->setProperty(Id::idBarTextBackColor, 0x123456u).ok());
        for (int i = 0; i < 7; ++i)
            QCOMPARE(m.lblSC(i).foreColor, OleColor(0x00FF00));
        QCOMPARE(m.lblPrecise().backColor, OleColor(0x123456));

        // A font set through the control is applied to the rate text and the scale labels and read
        // back unchanged.
        const QFont font(QStringLiteral("Liberation Serif"), 11);
        QVERIFY(h.control->setProperty(Id::idFont, QVariant::fromValue(font)).ok());
        QCOMPARE(m.lblPrecise().font, font);
        QCOMPARE(m.lblSC(5).font, font);
        QCOMPARE(h.control->getProperty(Id::idFont).value.value<QFont>(), font);

        // Caption becomes the title of the QGroupBox named fmRate.
        QVERIFY(h.control->setProperty(Id::idCaption, QStringLiteral("Rate")).ok());
        auto *frame = h.control->widget()->findChild<QGroupBox *>(QStringLiteral("fmRate"));
        QVERIFY(frame);
        QCOMPARE(frame->property("title").toString(), QStringLiteral("Rate"));

        // An enumeration value outside its members is kept and drawn as the default.
        QVERIFY(h.control->setProperty(Id::idBarDrawMode, 99).ok());
        // Enumeration values outside their members are stored as given. Drawing with them (the
        // grab after a rate) must still succeed.
        QVERIFY(h.control->setProperty(Id::idBarFillStyle, -4).ok());
        QCOMPARE(h.control->getProperty(Id::idBarDrawMode).value, QVariant(99));
        QVERIFY(h.bytes(1000020).ok());
        QVERIFY(!h.control->widget()->grab().isNull());
        // Properties set in run mode notify the site. Only the design-time-only members refuse
        // there.
        QCOMPARE(h.site.notices, QStringList({"ForeColor", "Enabled", "Enabled", "BarTextForeColor",
                                              "BarTextBackColor", "Font", "Caption", "BarDrawMode",
                                              "BarFillStyle"}));
    }

    // Appearance gives the frame and BarAppearance the bar surface a flat or a sunken 3-D
    // edge (dark above, light below); a value outside 0 and 1 looks like the 1 it defaults to.
    void flatOrThreeDEdges_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("threeD");
        const int frame = Id::idAppearance;
        const int bar = Id::idBarAppearance;
        QTest::newRow("frame flat") << "fmRate" << frame << 0 << false;
        QTest::newRow("frame 3-D") << "fmRate" << frame << 1 << true;
        QTest::newRow("frame 7") << "fmRate" << frame << 7 << true;
        QTest::newRow("frame -1") << "fmRate" << frame << -1 << true;
        QTest::newRow("bar flat") << "picMBPM" << bar << 0 << false;
        QTest::newRow("bar 3-D") << "picMBPM" << bar << 1 << true;
        QTest::newRow("bar 7") << "picMBPM" << bar << 7 << true;
        QTest::newRow("bar -1") << "picMBPM" << bar << -1 << true;
    }

    // Renders only the part's own background (DrawWindowBackground without DrawChildren), then
    // walks one column from the top and from the bottom to the first pixel that differs from the
    // middle's colour.
    void flatOrThreeDEdges()
    {
        QFETCH(QString, part);
        QFETCH(int, member);
        QFETCH(int, value);
        QFETCH(bool, threeD);
        Hosted h;
        QWidget *w = h.control->widget();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(h.control->setProperty(member, value).ok());
        QCOMPARE(h.control->getProperty(member).value, QVariant(value));
        auto *target = w->findChild<QWidget *>(part);
        QVERIFY(target);
        // The part alone, without the parts inside it; a column clear of the caption.
        QImage shot(target->size(), QImage::Format_RGB32);
        target->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The column six pixels from the right is clear of the frame's caption and of the parts
        // inside it.
        const int x = shot.width() - 6;
        const QColor background = shot.pixelColor(x, shot.height() / 2);
        QColor top, bottom;
        for (int y = 0; y < shot.height() && !top.isValid(); ++y)
            if (shot.pixelColor(x, y) != background)
                top = shot.pixelColor(x, y);
        for (int y = shot.height() - 1; y >= 0 && !bottom.isValid(); --y)
            if (shot.pixelColor(x, y) != background)
                bottom = shot.pixelColor(x, y);
        const QPalette &pal = target->palette();
        // A 3-D edge shows the palette's Dark colour at the top and Light at the bottom. A flat
        // one gives the same result at both ends, whether both are no edge or both are the same
        // line.
        if (threeD) {
            QVERIFY(top.isValid() && bottom.isValid());
            QCOMPARE(top.rgb(), pal.color(QPalette::Dark).rgb());
            QCOMPARE(bottom.rgb(), pal.color(QPalette::Light).rgb());
        } else {
            QCOMPARE(top, bottom);
        }
    }

    // The meter keeps a fixed 5235 × 1965 twip size: Resize sets the widget back to 349 × 131
    // pixels (each ÷ 15) whatever geometry the host gave it.
    void partsInTheWindow()
    {
        Hosted h;
        QWidget *w = h.control->widget();
        w->setGeometry(0, 0, 500, 300); // the meter keeps its own size
        h.control->Resize();
        // 5235 / 15 = 349 and 1965 / 15 = 131.
        QCOMPARE(w->size(), QSize(349, 131));
        QCOMPARE(h.meter().width(), 5235);
        QCOMPARE(h.meter().height(), 1965);
        QVERIFY(h.bytes(1000020).ok());
        QStringList texts;
        for (int i = 0; i < 7; ++i) {
            auto *l = w->findChild<QLabel *>(QStringLiteral("lblSC%1").arg(i));
            QVERIFY(l);
            texts << l->text();
            QVERIFY(w->findChild<QWidget *>(QStringLiteral("scln%1").arg(i)));
        }
        // With a rate of 60 the scale is 96, so the seven labels lblSC0 to lblSC6 read 0 to 96 in
        // steps of 16, and each has a tick line scln0 to scln6.
        QCOMPARE(texts, QStringList({"0", "16", "32", "48", "64", "80", "96"}));
        auto *bar = w->findChild<QWidget *>(QStringLiteral("picMBPM"));
        QVERIFY(bar);
        // The bar surface picMBPM sits at a fixed pixel rectangle inside the meter.
        QCOMPARE(bar->geometry(), QRect(10, 23, 327, 30));
    }

    // A freshly initialised meter writes every persisted key, in kKeys order, but each value
    // equals its default, so the store keeps none of them.
    void newMeterSavesNothing()
    {
        Hosted h(false);
        RecordingStore store;
        h.control->WriteProperties(store);
        // names() lists only the kept values; the failure message shows any key that differed.
        QVERIFY2(store.names().isEmpty(), qPrintable(store.names().join(',')));
        QStringList written;
        for (const auto &w : store.writes)
            written << w.name;
        QCOMPARE(written, kKeys);
    }

    // Sets eight properties away from their defaults, saves, reloads through serialised bytes into
    // a new design-mode control, and checks that each value came back and was applied to the
    // meter's parts.
    void keysRoundTrip()
    {
        Hosted h(false);
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(h.control->setProperty(Id::idCaption, QStringLiteral("Copying")).ok());
        QVERIFY(h.control->setProperty(Id::idEnabled, false).ok());
        QVERIFY(h.control->setProperty(Id::idPicture, picture).ok());
        QVERIFY(h.control->setProperty(Id::idBarFillStyle, 42).ok());
        QVERIFY(h.control->setProperty(Id::idBarTextPostion, 7).ok());
        QVERIFY(h.control->setProperty(Id::idBarTextStyle, 9).ok());
        QVERIFY(h.control->setProperty(Id::idBarTimerRate, 2).ok());
        QVERIFY(h.control->setProperty(Id::idBarTextForeColor, 0xFFu).ok());
        Kestrel::PropertyStore store;
        h.control->WriteProperties(store);
        // Only the eight changed keys are kept, in the order of kKeys rather than the order they
        // were set.
        QCOMPARE(store.names(),
                 QStringList({"Caption", "Enabled", "Picture", "BarFillStyle", "BarTextPostion",
                              "BarTextStyle", "BarTimerRate", "BarTextForeColor"}));

        Kestrel::PropertyStore saved;
        QVERIFY(saved.load(store.save()));
        RecordingSite site;
        site.runMode = false;
        auto *again = new ByteRateTransferXControl(&site);
        RecordingStore reading;
        // The bytes pass through two save/load cycles, so a second serialisation reproduces the
        // first.
        QVERIFY(reading.load(saved.save()));
        again->ReadProperties(reading);
        // ReadProperties asks for every key in the same order as WriteProperties writes them.
        QCOMPARE(reading.reads, kKeys);
        ByteRateTransferX &m = again->meter();
        QCOMPARE(m.Caption(), QStringLiteral("Copying"));
        QVERIFY(!m.Enabled());
        QCOMPARE(m.scln(0), OleColors::GrayText);
        QCOMPARE(m.Picture(), picture);
        QCOMPARE(m.BarFillStyle(), 42);
        // Place 7 (RightCenter) puts the text right-aligned at the middle top of 1425. Style 9
        // gives the plain "0 MB/PM" template without the prefix.
        QCOMPARE(m.lblPrecise().alignment, int(ByteRateTransferX::AlignRight));
        QCOMPARE(m.lblPrecise().top, 1425);
        QCOMPARE(m.lblPrecise().caption, QStringLiteral("0 MB/PM"));
        QCOMPARE(m.lblSC(2).foreColor, OleColor(0xFF));
        // A string holding a number is accepted as the byte count. With the restored two-second
        // period, 1000020 bytes give 30.
        QVERIFY(again->call(Id::idBytestoMBPM, {QStringLiteral("1000020")}).ok());
        QCOMPARE(m.lblPrecise().caption, QStringLiteral("30 MB/PM")); // two seconds
        // Reading properties back sends no change notices to the site.
        QVERIFY(site.notices.isEmpty());
        // No argument gives WrongArguments, and a string that is no number gives TypeMismatch.
        QCOMPARE(again->call(Id::idBytestoMBPM, {}).error, Kestrel::Error::WrongArguments);
        QCOMPARE(again->call(Id::idBytestoMBPM, {QStringLiteral("lots")}).error,
                 Kestrel::Error::TypeMismatch);
        again->Release();
    }
};

QTEST_MAIN(tst_ByteRate)
#include "tst_byterate.moc"
