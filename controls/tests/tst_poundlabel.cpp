/*
 * Qt Test cases for PoundLabel3DXControl, each built on a Hosted fixture that owns a recording
 * site and hands the control a manual timer, so every pound tick is fired by the test rather than
 * by time passing. runPound fires the timer until it stops, recording the interval before each
 * tick and the front and shadow colours after it. The timing and colour tests compare those
 * records with lists built by steps(). Most tests call InitProperties first to get new-instance
 * values, while the load tests give a fresh control a store through ReadProperties instead. The
 * other cases drive the control through its member ids, its member and event tables, and real
 * mouse input on its widget, and check the notices and events the site records.
 */
#include "ControlFakes.h"
#include "PoundLabel3DXControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

using Id = PoundLabel3DXControl::MemberId;

namespace {

// Four distinct pound colours, so each tick's pair shows whether it came from the back or the fore
// pair and whether front and shadow were swapped.
constexpr OleColor kForePound = 0x0000FF;       // red
constexpr OleColor kForePoundShadow = 0x000080; // dark red
constexpr OleColor kBackPound = 0xFF0000;       // blue
constexpr OleColor kBackPoundShadow = 0x800000; // dark blue

// Where the member ids break the numbering rule (empty when they follow it): standard
// members keep their negative ids; counting properties from the last one, the last has
// 68030000 (hex) and each earlier one the next higher number; methods have 6003nnnn;
// no id repeats.
QStringList numberingProblems(const QList<Kestrel::MemberInfo> &members)
{
    QStringList problems;
    // Property ids count upward from the end of the list, so the last property expects 0x68030000,
    // the one before it 0x68030001, and so on; methods and negative ids use up no number.
    qint32 next = 0x68030000;
    // Walks backwards because the numbering is anchored at the last property, not the first.
    for (auto it = members.crbegin(); it != members.crend(); ++it) {
        const Kestrel::MemberInfo &m = *it;
        // Standard members are skipped here, but the duplicate pass below still checks their ids.
        if (m.id < 0)
            continue;
        if (m.kind == Kestrel::MemberInfo::Kind::Property) {
            if (m.id != next)
                problems << QStringLiteral("%1 has %2, expected %3")
                                .arg(m.name, QString::number(m.id, 16), QString::number(next, 16));
            // Advances even after a mismatch, so one wrong id reports only itself and not every
            // property before it.
            ++next;
        } else if ((quint32(m.id) & 0xFFFF0000u) != 0x60030000u) {
            problems << QStringLiteral("method %1 has %2").arg(m.name, QString::number(m.id, 16));
        }
    }
    // contains() on a list makes this pass quadratic in the member count; each id met again after
    // its first member is reported under the later member's name.
    QList<qint32> seen;
    for (const Kestrel::MemberInfo &m : members) {
        if (seen.contains(m.id))
            problems << QStringLiteral("%1 repeats id %2").arg(m.name, QString::number(m.id, 16));
        seen << m.id;
    }
    return problems;
}

// One label in a recording host with a timer the test drives.
struct Hosted
{
    // Records property-change notices and raised events, and its font is the default both font
    // properties take; tests clear its lists before the step they check.
    RecordingSite site;
    // Non-owning: the timer belongs to the control, so this pointer is valid only while control
    // lives.
    ManualTimer *timer = nullptr;
    PoundLabel3DXControl *control = nullptr;

    Hosted()
    {
        // Created here so its address can be kept before ownership moves into the control.
        auto t = std::make_unique<ManualTimer>();
        timer = t.get();
        control = new PoundLabel3DXControl(&site, std::move(t));
    }
    // Ends the control through its own Release rather than delete, as releaseFromItsOwnClick also
    // does.
    ~Hosted() { control->Release(); }
    PoundLabel3DX &label() { return control->label(); }

    // Gives all four pound colours distinct values so a tick's colours identify the pair it
    // showed.
    void distinctPoundColours()
    {
        label().setForeColorPound(kForePound);
        label().setForeColorPoundShadow(kForePoundShadow);
        label().setBackColorPound(kBackPound);
        label().setBackColorPoundShadow(kBackPoundShadow);
    }

    struct Tick
    {
        int interval; // the interval the tick came after
        // Colour of Label2, the front text, read right after the tick.
        OleColor front;
        // Colour of Label1, the shadow text, read right after the tick.
        OleColor shadow;
    };
    // Fires the timer until it stops (at most 1000 ticks).
    QList<Tick> runPound()
    {
        QList<Tick> ticks;
        // The 1000-tick cap keeps a pound that never stops from hanging the test; such a pound
        // then fails as a list mismatch instead.
        while (timer->running() && ticks.size() < 1000) {
            // Read before fire(), because a tick sets the interval for the following one; reading
            // afterwards would shift every value by one step.
            const int interval = timer->interval();
            timer->fire();
            // Colours are sampled after the tick, so the last entry already holds the resting
            // colours the pound ends with.
            ticks << Tick{interval, label().Label2().foreColor, label().Label1().foreColor};
        }
        return ticks;
    }
};

// Reduces ticks to their intervals for comparing against steps() lists.
QList<int> intervalsOf(const QList<Hosted::Tick> &ticks)
{
    QList<int> list;
    for (const auto &t : ticks)
        list << t.interval;
    return list;
}

QList<int> steps(int from, int to, int step)
{
    QList<int> list;
    // A positive step counts down while i >= to, e.g. steps(320, 40, 20) gives 320, 300, ..., 40,
    // fifteen values; a negative step counts up while i <= to.
    for (int i = from; step > 0 ? i >= to : i <= to; i -= step)
        list << i;
    return list;
}

} // namespace

class tst_PoundLabel : public QObject
{
    Q_OBJECT

private slots:
    // The host of the CD drive dialog: Caption, Postion 1, PndOn -1, all else as new.
    void defaultPoundTakesFifteenTicks()
    {
        Hosted h;
        // InitProperties supplies the new-instance colours, including the fore pound pair checked
        // on tick 1.
        h.control->InitProperties();
        h.label().setCaption(QStringLiteral("No audio tracks detected."));
        h.label().setPostion(1);
        h.label().setPndOn(-1);
        // runPound stops once the timer does, so the number of ticks is itself part of what is
        // checked.
        const auto ticks = h.runPound();
        QCOMPARE(intervalsOf(ticks), steps(320, 40, 20));
        int total = 0;
        for (const auto &t : ticks)
            total += t.interval;
        // 15 intervals averaging (320 + 40) / 2 = 180 give 2700 in all.
        QCOMPARE(total, 2700);
        // Opens with the "back" pair (button face on button face), then the "fore" pair.
        QCOMPARE(ticks[0].front, OleColors::ButtonFace);
        // Tick 1 (odd) shows the fore pair set by InitProperties.
        QCOMPARE(ticks[1].front, OleColors::rgb(192, 0, 192));
        QCOMPARE(ticks[1].shadow, OleColors::rgb(64, 0, 64));
        // The last tick's pair is replaced at once by the resting colours.
        QCOMPARE(ticks.last().front, OleColors::rgb(255, 255, 255));
        QCOMPARE(ticks.last().shadow, OleColors::rgb(0, 0, 0));
        // After the pound, PndOn is back to 0, the phase is reset and the timer is stopped with
        // its interval restored to DeLay2, 320 here.
        QCOMPARE(h.label().PndOn(), 0);
        QCOMPARE(h.label().phase(), quint8(0));
        QCOMPARE(h.timer->interval(), 320);
        QVERIFY(!h.timer->isEnabled());
    }

    void poundTicks_data()
    {
        QTest::addColumn<int>("delay1");
        QTest::addColumn<int>("delay2");
        QTest::addColumn<int>("countBox");
        QTest::addColumn<QList<int>>("intervals");
        // Each expected list ends at the first interval from which one more CountBox step would
        // leave no more than CountBox: 40 - 20 = 20, 2 - 1 = 1, 40 - 30 = 10 and 20 - 20 = 0 each
        // end a pound.
        QTest::newRow("defaults 320 - 20") << 320 << 320 << 20 << steps(320, 40, 20);
        QTest::newRow("CD dialog 200/200") << 200 << 200 << 20 << steps(200, 40, 20);
        // CountBox 1 gives 19 ticks, 20 down to 2.
        QTest::newRow("Drop1 from 20") << 20 << 320 << 1 << steps(20, 2, 1);
        QTest::newRow("uneven steps") << 100 << 320 << 30 << QList<int>{100, 70, 40};
        QTest::newRow("DeLay1 equal to CountBox") << 20 << 320 << 20 << QList<int>{20};
        // 10 - 20 is no interval: that step is skipped and the pound ends.
        QTest::newRow("DeLay1 below CountBox") << 10 << 320 << 20 << QList<int>{10};
    }
    void poundTicks()
    {
        QFETCH(int, delay1);
        QFETCH(int, delay2);
        QFETCH(int, countBox);
        QFETCH(QList<int>, intervals);
        Hosted h;
        h.control->InitProperties();
        h.distinctPoundColours();
        // A return of 0 is expected for every DeLay1 used here; the value becomes the first
        // interval of the pound.
        QCOMPARE(h.label().setDeLay1(delay1), 0);
        h.label().setDeLay2(delay2);
        h.label().setCountBox(countBox);
        h.label().setPndOn(-1);
        const auto ticks = h.runPound();
        QCOMPARE(intervalsOf(ticks), intervals);
        // Every tick but the last alternates, starting with the back pair at index 0; the last is
        // checked separately because it is replaced by the resting colours.
        for (int i = 0; i + 1 < ticks.size(); ++i) {
            const bool back = i % 2 == 0;
            QCOMPARE(ticks[i].front, back ? kBackPound : kForePound);
            QCOMPARE(ticks[i].shadow, back ? kBackPoundShadow : kForePoundShadow);
        }
        // ResetCaption is 1 after InitProperties, so the label rests in ForeColor and
        // ForeColorShadow, white and black for a new instance, whatever the pound colours were.
        QCOMPARE(ticks.last().front, OleColors::rgb(255, 255, 255));
        QCOMPARE(ticks.last().shadow, OleColors::rgb(0, 0, 0));
        QCOMPARE(h.label().PndOn(), 0);
        QCOMPARE(h.label().phase(), quint8(0));
        // The timer is left at DeLay2, not DeLay1.
        QCOMPARE(h.timer->interval(), delay2);
    }

    void secondPoundStartsFromDeLay2_data()
    {
        QTest::addColumn<int>("delay2");
        QTest::addColumn<QList<int>>("second");
        QTest::newRow("DeLay2 200") << 200 << steps(200, 40, 20);
        // With DeLay2 20 and the default CountBox 20 the first tick already ends the pound, as in
        // the "DeLay1 equal to CountBox" row.
        QTest::newRow("DeLay2 20 ends on the first tick") << 20 << QList<int>{20};
    }
    void secondPoundStartsFromDeLay2()
    {
        QFETCH(int, delay2);
        QFETCH(QList<int>, second);
        Hosted h;
        h.control->InitProperties();
        h.label().setDeLay2(delay2);
        h.label().setPndOn(-1);
        // The first pound still starts at DeLay1, 320; only the interval restored after it comes
        // from DeLay2.
        QCOMPARE(intervalsOf(h.runPound()), steps(320, 40, 20));
        h.label().setPndOn(-1);
        // The second pound starts from the interval the first one left in the timer.
        QCOMPARE(intervalsOf(h.runPound()), second);
        QCOMPARE(h.label().PndOn(), 0);
        // Setting DeLay1 puts it back in the timer.
        QCOMPARE(h.label().setDeLay1(320), 0);
        h.label().setPndOn(-1);
        // 15 ticks again: 320 down to 40.
        QCOMPARE(intervalsOf(h.runPound()).size(), 15);
    }

    void restingColours_data()
    {
        QTest::addColumn<int>("resetCaption");
        QTest::addColumn<OleColor>("front");
        QTest::addColumn<OleColor>("shadow");
        // ShowNone rests both texts in BackColor.
        QTest::newRow("ShowNone") << 0 << OleColor(0x00CC00) << OleColor(0x00CC00);
        QTest::newRow("ShowFore") << 1 << OleColor(0x0000AA) << OleColor(0x0000BB);
        QTest::newRow("ShowForeReverse") << 2 << OleColor(0x0000BB) << OleColor(0x0000AA);
        QTest::newRow("ShowBack") << 3 << kBackPound << kBackPoundShadow;
        QTest::newRow("ShowBackReverse") << 4 << kBackPoundShadow << kBackPound;
        // The second (last) tick set the "fore" pair; it stays.
        QTest::newRow("other value") << 7 << kForePound << kForePoundShadow;
    }
    void restingColours()
    {
        QFETCH(int, resetCaption);
        QFETCH(OleColor, front);
        QFETCH(OleColor, shadow);
        Hosted h;
        h.control->InitProperties();
        h.distinctPoundColours();
        // ForeColor, ForeColorShadow and BackColor get values unlike any pound colour, so each
        // rest mode can be told apart.
        h.label().setForeColor(0x0000AA);
        h.label().setForeColorShadow(0x0000BB);
        h.label().setBackColor(0x00CC00);
        h.label().setResetCaption(resetCaption);
        QCOMPARE(h.label().setDeLay1(60), 0); // two ticks: 60, 40
        h.label().setPndOn(-1);
        QCOMPARE(h.runPound().size(), 2);
        QCOMPARE(h.label().Label2().foreColor, front);
        QCOMPARE(h.label().Label1().foreColor, shadow);
        // ForeColor and ForeColorShadow read back the label colours, so the rest mode also changes
        // what these properties report.
        QCOMPARE(h.label().ForeColor(), front);
        QCOMPARE(h.label().ForeColorShadow(), shadow);
    }

    void pndOnZeroFreezesAndResumes()
    {
        Hosted h;
        h.control->InitProperties();
        h.distinctPoundColours();
        h.label().setPndOn(-1);
        // Three ticks at 320, 300 and 280 leave the timer at 260 and the last tick on the back
        // pair, index 2.
        for (int i = 0; i < 3; ++i)
            h.timer->fire();
        // Setting 0 stops the timer but keeps the interval, the colours and the phase, so the
        // pound can resume where it stopped.
        h.label().setPndOn(0);
        QVERIFY(!h.timer->running());
        QCOMPARE(h.label().Label2().foreColor, kBackPound); // third tick: "back"
        QCOMPARE(h.label().Label1().foreColor, kBackPoundShadow);
        QCOMPARE(h.timer->interval(), 260);
        QCOMPARE(h.label().phase(), quint8(1));
        h.timer->fire(); // a stopped timer does not tick
        QCOMPARE(h.label().Label2().foreColor, kBackPound);

        h.label().setPndOn(-1); // any value but 0 pounds
        const auto rest = h.runPound();
        // Resumes from 260 rather than DeLay1, and the next tick shows the fore pair, continuing
        // the alternation.
        QCOMPARE(intervalsOf(rest), steps(260, 40, 20));
        QCOMPARE(rest[0].front, kForePound);
    }

    void foreColorReadsTheCurrentColour()
    {
        Hosted h;
        h.control->InitProperties();
        h.distinctPoundColours();
        h.label().setPndOn(-1);
        h.timer->fire();
        // Mid-pound, ForeColor reports the colour shown now, the back pound colour after one tick,
        // not a stored resting value.
        const QVariant during = h.control->getProperty(Id::idForeColor).value;
        QCOMPARE(during, QVariant(uint(kBackPound)));
        QCOMPARE(h.control->getProperty(Id::idForeColorShadow).value,
                 QVariant(uint(kBackPoundShadow)));
        Kestrel::PropertyStore saved;
        // Saving mid-pound writes that pound colour too.
        h.control->WriteProperties(saved);
        QCOMPARE(saved.value(QStringLiteral("ForeColor")), QVariant(uint(kBackPound)));
        h.runPound();
        // Once the pound ends ForeColor reads white again, the ShowFore rest of a new instance.
        QCOMPARE(h.control->getProperty(Id::idForeColor).value, QVariant(uint(0xFFFFFF)));
    }

    void layout_data()
    {
        QTest::addColumn<int>("postion");
        QTest::addColumn<QPoint>("shadow");
        QTest::addColumn<QPoint>("front");
        // Shadow (Label1) and front (Label2) offsets in twips: 15 for the Light modes and 30 for
        // the Heavy ones, one and two pixels at 15 twips a pixel.
        QTest::newRow("0 Crush") << 0 << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("1 LightBottomRight") << 1 << QPoint(15, 15) << QPoint(0, 0);
        QTest::newRow("2 LightBottomLeft") << 2 << QPoint(0, 15) << QPoint(15, 0);
        QTest::newRow("3 LightTopRight") << 3 << QPoint(15, 0) << QPoint(0, 15);
        QTest::newRow("4 LightTopLeft") << 4 << QPoint(0, 0) << QPoint(15, 15);
        QTest::newRow("5 HeavyBottomRight") << 5 << QPoint(30, 30) << QPoint(0, 0);
        QTest::newRow("6 HeavyBottomLeft") << 6 << QPoint(0, 30) << QPoint(30, 0);
        QTest::newRow("7 HeavyTopRight") << 7 << QPoint(30, 0) << QPoint(0, 30);
        QTest::newRow("8 HeavyTopLeft") << 8 << QPoint(0, 0) << QPoint(30, 30);
        // Other values keep the places of the last known one (here 6); sizes still follow.
        QTest::newRow("9") << 9 << QPoint(0, 30) << QPoint(30, 0);
        QTest::newRow("-1") << -1 << QPoint(0, 30) << QPoint(30, 0);
    }
    void layout()
    {
        QFETCH(int, postion);
        QFETCH(QPoint, shadow);
        QFETCH(QPoint, front);
        Hosted h;
        // Postion 6 is set first so the out-of-range rows show which places are kept.
        h.label().setPostion(6);
        h.control->widget()->resize(287, 56); // 4305 x 840 twips
        // The labels take their sizes from Resize(), called after the widget resize.
        h.control->Resize();
        // Drops notices from the earlier setters so only the one from the setter under test
        // remains.
        h.site.notices.clear();
        h.label().setPostion(postion);
        // Exactly one notice per set, even for an out-of-range value or for 6, which equals the
        // value already set.
        QCOMPARE(h.site.notices, QStringList{QStringLiteral("Postion")});
        const auto &s = h.label().Label1();
        const auto &f = h.label().Label2();
        QCOMPARE(QPoint(s.left, s.top), shadow);
        QCOMPARE(QPoint(f.left, f.top), front);
        // Offsets do not shrink the labels: both keep the full control size, 287 x 15 by 56 x 15
        // twips.
        for (const auto *t : {&s, &f}) {
            QCOMPARE(t->width, 4305);
            QCOMPARE(t->height, 840);
        }
    }

    void newInstanceSavedAtOnceKeepsOnlyWhatDiffers()
    {
        Hosted h;
        h.control->InitProperties();
        // InitProperties itself raises no change notices.
        QVERIFY(h.site.notices.isEmpty());
        QCOMPARE(h.label().Caption(), QStringLiteral("Pndlbl3DX1"));
        // captionCopy follows Caption after InitProperties; after ReadProperties it stays empty.
        QCOMPARE(h.label().captionCopy(), QStringLiteral("Pndlbl3DX1"));
        Kestrel::PropertyStore store;
        h.control->WriteProperties(store);
        // Only five names are expected: the values InitProperties sets that differ from the
        // defaults WriteProperties passes, as listed in writePropertiesOrderAndDefaults.
        QCOMPARE(store.names(),
                 QStringList({QStringLiteral("Caption"), QStringLiteral("ForeColor"),
                              QStringLiteral("ForeColorShadow"), QStringLiteral("ForeColorPound"),
                              QStringLiteral("ForeColorPoundShadow")}));
        QCOMPARE(store.value(QStringLiteral("Caption")), QVariant(QStringLiteral("Pndlbl3DX1")));
        QCOMPARE(store.value(QStringLiteral("ForeColor")), QVariant(uint(0xFFFFFF)));
        QCOMPARE(store.value(QStringLiteral("ForeColorShadow")), QVariant(uint(0)));
        // The same pair the default pound shows as rgb(192, 0, 192) and rgb(64, 0, 64).
        QCOMPARE(store.value(QStringLiteral("ForeColorPound")), QVariant(uint(0xC000C0)));
        QCOMPARE(store.value(QStringLiteral("ForeColorPoundShadow")), QVariant(uint(0x400040)));
    }

    void writePropertiesOrderAndDefaults()
    {
        Hosted h;
        h.control->InitProperties();
        // RecordingStore keeps each write with its name and the default passed, so both the order
        // and the defaults can be checked.
        RecordingStore store;
        h.control->WriteProperties(store);
        // Both font defaults are the site's font.
        const QVariant font = QVariant::fromValue(h.site.font);
        const QList<std::pair<QString, QVariant>> expected = {
            {QStringLiteral("Enabled"), true},
            {QStringLiteral("FontShadow"), font},
            {QStringLiteral("FontFront"), font},
            {QStringLiteral("Caption"), QStringLiteral("PoundLabel3D")},
            {QStringLiteral("Alignment"), 0},
            {QStringLiteral("BackColor"), 0x8000000Fu},
            {QStringLiteral("Postion"), 1},
            {QStringLiteral("BorderStyle"), 0},
            {QStringLiteral("ForeColor"), 0u},
            {QStringLiteral("ForeColorShadow"), 0xFFFFFFu},
            {QStringLiteral("ForeColorPound"), 0xFFFFFFu},
            {QStringLiteral("BackColorPound"), 0x8000000Fu},
            {QStringLiteral("BackColorPoundShadow"), 0x8000000Fu},
            {QStringLiteral("ForeColorPoundShadow"), 0xFFFFFFu},
            {QStringLiteral("AutoSize"), false},
            {QStringLiteral("CountBox"), 20},
            {QStringLiteral("ResetCaption"), 1},
            {QStringLiteral("DeLay1"), 320},
            {QStringLiteral("DeLay2"), 320},
            {QStringLiteral("PndOn"), 0},
        };
        // Writes are compared by position, so their order is part of the check.
        QCOMPARE(store.writes.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(store.writes[i].name, expected[i].first);
            QCOMPARE(store.writes[i].defaultValue, expected[i].second);
        }
    }

    void readPropertiesAppliesInOrder()
    {
        // Two unlike fonts, so the test can see which label took which.
        QFont shadowFont(QStringLiteral("Liberation Serif"), 14);
        QFont frontFont(QStringLiteral("Liberation Mono"), 8, QFont::Bold);
        RecordingStore store;
        store.set(QStringLiteral("Enabled"), false);
        store.set(QStringLiteral("FontShadow"), shadowFont);
        store.set(QStringLiteral("FontFront"), frontFont);
        store.set(QStringLiteral("Caption"), QStringLiteral("Drive is Ready."));
        store.set(QStringLiteral("Alignment"), 2);
        store.set(QStringLiteral("BackColor"), 0x123456u);
        store.set(QStringLiteral("Postion"), 5);
        store.set(QStringLiteral("BorderStyle"), 1);
        store.set(QStringLiteral("ForeColor"), 0x80000012u);
        store.set(QStringLiteral("ForeColorShadow"), 0x80000014u);
        store.set(QStringLiteral("ForeColorPound"), 128u);
        store.set(QStringLiteral("BackColorPound"), 1u);
        store.set(QStringLiteral("BackColorPoundShadow"), 2u);
        store.set(QStringLiteral("ForeColorPoundShadow"), 255u);
        store.set(QStringLiteral("CountBox"), 10);
        store.set(QStringLiteral("ResetCaption"), 3);
        store.set(QStringLiteral("DeLay1"), 200);
        store.set(QStringLiteral("DeLay2"), 180);
        store.set(QStringLiteral("PndOn"), -1);

        Hosted h;
        h.control->widget()->resize(287, 56);
        h.control->Resize();
        h.control->ReadProperties(store);

        // A name can be read more than once, so only its first read counts for the order.
        QStringList firstReads;
        for (const QString &k : store.reads)
            if (!firstReads.contains(k))
                firstReads << k;
        // The read order differs from the write order: Caption is read before the fonts, and
        // DeLay1 before ForeColorPoundShadow.
        QCOMPARE(firstReads, QStringList({"Enabled",
                                          "Caption",
                                          "Alignment",
                                          "FontShadow",
                                          "FontFront",
                                          "BorderStyle",
                                          "BackColor",
                                          "Postion",
                                          "ForeColor",
                                          "ForeColorShadow",
                                          "ForeColorPound",
                                          "BackColorPound",
                                          "BackColorPoundShadow",
                                          "DeLay1",
                                          "ForeColorPoundShadow",
                                          "AutoSize",
                                          "CountBox",
                                          "ResetCaption",
                                          "DeLay2",
                                          "PndOn"}));
        // Loading raises no change notices.
        QVERIFY(h.site.notices.isEmpty());

        const auto &s = h.label().Label1();
        const auto &f = h.label().Label2();
        QVERIFY(!s.enabled && !f.enabled);
        QCOMPARE(s.caption, QStringLiteral("Drive is Ready."));
        QCOMPARE(f.caption, QStringLiteral("Drive is Ready."));
        // Loading does not fill captionCopy, unlike InitProperties.
        QVERIFY(h.label().captionCopy().isEmpty());
        QCOMPARE(s.alignment, 2);
        QCOMPARE(f.alignment, 2);
        QCOMPARE(s.font, shadowFont);
        QCOMPARE(f.font, frontFont);
        // BorderStyle goes to the front label only; the shadow keeps 0.
        QCOMPARE(s.borderStyle, 0);
        QCOMPARE(f.borderStyle, 1);
        QCOMPARE(h.label().BackColor(), OleColor(0x123456));
        QCOMPARE(QPoint(s.left, s.top), QPoint(30, 30)); // laid out by Postion 5
        QCOMPARE(s.width, 4305);
        // ForeColor and ForeColorShadow go straight to the front and shadow label colours.
        QCOMPARE(f.foreColor, OleColor(0x80000012));
        QCOMPARE(s.foreColor, OleColor(0x80000014));
        QCOMPARE(h.label().ForeColorPound(), OleColor(128));
        QCOMPARE(h.label().ForeColorPoundShadow(), OleColor(255));
        QCOMPARE(h.label().CountBox(), 10);
        QCOMPARE(h.label().DeLay2(), 180);
        // PndOn is only stored: the control rests until PndOn is set again.
        QCOMPARE(h.label().PndOn(), -1);
        QVERIFY(!h.timer->isEnabled());
        // DeLay1 200 is already in the timer, which stays disabled.
        QCOMPARE(h.timer->interval(), 200);
        // ResetCaption 3 from the stored values at the end of the next pound.
        h.label().setPndOn(-1);
        QCOMPARE(h.runPound().size(), 19); // 200, 190, ..., 20
        // ResetCaption 3 rests front and shadow in BackColorPound 1 and BackColorPoundShadow 2.
        QCOMPARE(f.foreColor, OleColor(1));
        QCOMPARE(s.foreColor, OleColor(2));
    }

    void readPropertiesOfAnEmptyStore()
    {
        Hosted h;
        Kestrel::PropertyStore empty;
        // An empty store leaves every property at the default WriteProperties passes.
        h.control->ReadProperties(empty);
        QCOMPARE(h.label().Caption(), QStringLiteral("PoundLabel3D"));
        QCOMPARE(h.label().ForeColor(), OleColor(0));
        QCOMPARE(h.label().ForeColorShadow(), OleColor(0xFFFFFF));
        QCOMPARE(h.label().FontFront(), h.site.font);
        QCOMPARE(h.label().Postion(), 1);
        QCOMPARE(h.timer->interval(), 320);
    }

    // A delay saved that the timer cannot take must not stop the control loading.
    void storedDelayBeyondTheTimer()
    {
        Hosted h;
        Kestrel::PropertyStore store;
        // The caption is read after DeLay1, so finding it set shows loading went on past the
        // delay.
        store.set(QStringLiteral("DeLay1"), 70000);
        store.set(QStringLiteral("Caption"), QStringLiteral("after"));
        h.control->ReadProperties(store);
        // The value is kept even though the timer stays at its old interval of 320.
        QCOMPARE(h.label().DeLay1(), 70000);
        QCOMPARE(h.timer->interval(), 320);
        QCOMPARE(h.label().Caption(), QStringLiteral("after"));
    }

    void saveLoadSaveIsStable()
    {
        Hosted a;
        a.control->InitProperties();
        a.label().setCaption(QStringLiteral("Audio tracks detected on drive(s)\n\n  /media/cd"));
        a.label().setFontFront(QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold));
        a.label().setForeColor(OleColors::ButtonText);
        a.label().setForeColorShadow(OleColors::ButtonHighlight);
        a.label().setPostion(0);
        a.label().setEnabled(false);
        a.label().setCountBox(7);
        // PndOn -1 is saved; b loads it without pounding.
        a.label().setPndOn(-1);
        Kestrel::PropertyStore first;
        a.control->WriteProperties(first);

        Hosted b;
        // b gets no InitProperties: everything it has comes from the first store.
        b.control->ReadProperties(first);
        Kestrel::PropertyStore second;
        b.control->WriteProperties(second);
        // Same names in the same order and the same saved contents: a load neither loses nor adds
        // anything.
        QCOMPARE(second.names(), first.names());
        QCOMPARE(second.save(), first.save());
    }

    void propertiesById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        const QFont font(QStringLiteral("Liberation Serif"), 12, QFont::Bold);
        QTest::newRow("Enabled") << int(Id::idEnabled) << "Enabled" << QVariant(false);
        QTest::newRow("FontShadow")
            << int(Id::idFontShadow) << "FontShadow" << QVariant::fromValue(font);
        QTest::newRow("FontFront")
            << int(Id::idFontFront) << "FontFront" << QVariant::fromValue(font);
        QTest::newRow("Caption") << int(Id::idCaption) << "Caption"
                                 << QVariant(QStringLiteral("x"));
        QTest::newRow("Alignment") << int(Id::idAlignment) << "Alignment" << QVariant(2);
        QTest::newRow("BackColor") << int(Id::idBackColor) << "BackColor" << QVariant(0x80000005u);
        QTest::newRow("BorderStyle") << int(Id::idBorderStyle) << "BorderStyle" << QVariant(1);
        QTest::newRow("ForeColor") << int(Id::idForeColor) << "ForeColor" << QVariant(0x10u);
        QTest::newRow("ForeColorShadow")
            << int(Id::idForeColorShadow) << "ForeColorShadow" << QVariant(0x20u);
        QTest::newRow("ForeColorPound")
            << int(Id::idForeColorPound) << "ForeColorPound" << QVariant(0x30u);
        QTest::newRow("BackColorPound")
            << int(Id::idBackColorPound) << "BackColorPound" << QVariant(0x40u);
        QTest::newRow("BackColorPoundShadow")
            << int(Id::idBackColorPoundShadow) << "BackColorPoundShadow" << QVariant(0x50u);
        QTest::newRow("ForeColorPoundShadow")
            << int(Id::idForeColorPoundShadow) << "ForeColorPoundShadow" << QVariant(0x60u);
        QTest::newRow("Postion") << int(Id::idPostion) << "Postion" << QVariant(8);
        // Values such as -5, 99, -7 and 5 are taken as given and read back unchanged.
        QTest::newRow("CountBox") << int(Id::idCountBox) << "CountBox" << QVariant(-5);
        QTest::newRow("ResetCaption") << int(Id::idResetCaption) << "ResetCaption" << QVariant(99);
        QTest::newRow("DeLay1") << int(Id::idDeLay1) << "DeLay1" << QVariant(20);
        QTest::newRow("DeLay2") << int(Id::idDeLay2) << "DeLay2" << QVariant(-7);
        QTest::newRow("PndOn") << int(Id::idPndOn) << "PndOn" << QVariant(5);
    }
    void propertiesById()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        Hosted h;
        h.control->InitProperties();
        // The upper-case name must still find the id, so lookup by name ignores case.
        QCOMPARE(h.control->memberId(name.toUpper()), id);
        const Kestrel::CallResult put = h.control->setProperty(id, value);
        QVERIFY2(put.ok(), qPrintable(put.description));
        // Each successful put raises one notice, named after the property.
        QCOMPARE(h.site.notices, QStringList{name});
        const Kestrel::CallResult get = h.control->getProperty(id);
        QVERIFY(get.ok());
        QCOMPARE(get.value, value);
    }

    void invokeErrors()
    {
        Hosted h;
        h.control->InitProperties();
        auto error = [](const Kestrel::CallResult &r) { return r.error; };
        // 0x68030013 is expected to name no property.
        QCOMPARE(error(h.control->getProperty(0x68030013)), Kestrel::Error::MemberNotSupported);
        // Setting a method or calling a property is MemberNotSupported; calling Refresh with an
        // argument is WrongArguments.
        QCOMPARE(error(h.control->setProperty(Id::idRefresh, 1)),
                 Kestrel::Error::MemberNotSupported);
        QCOMPARE(error(h.control->call(Id::idCaption)), Kestrel::Error::MemberNotSupported);
        QCOMPARE(error(h.control->call(Id::idRefresh, {1})), Kestrel::Error::WrongArguments);
        QVERIFY(h.control->call(Id::idRefresh).ok());
        // Values of the wrong kind are TypeMismatch, and 1e12 for an integer property is Overflow.
        QCOMPARE(error(h.control->setProperty(Id::idCaption, QVariant::fromValue(QFont()))),
                 Kestrel::Error::TypeMismatch);
        QCOMPARE(error(h.control->setProperty(Id::idPostion, QStringLiteral("abc"))),
                 Kestrel::Error::TypeMismatch);
        QCOMPARE(error(h.control->setProperty(Id::idPostion, 1e12)), Kestrel::Error::Overflow);
        QCOMPARE(error(h.control->setProperty(Id::idFontFront, 3)), Kestrel::Error::TypeMismatch);
        // No failed call raised a notice or changed Postion from its new-instance value.
        QVERIFY(h.site.notices.isEmpty());
        QCOMPARE(h.label().Postion(), 1);

        // Numbers of other kinds are converted.
        QVERIFY(h.control->setProperty(Id::idBackColor, -2147483633).ok()); // &H8000000F
        QCOMPARE(h.label().BackColor(), OleColor(0x8000000F));
        // Strings are trimmed and parsed, so " 4 " sets 4 and "False" clears Enabled.
        QVERIFY(h.control->setProperty(Id::idPostion, QStringLiteral(" 4 ")).ok());
        QCOMPARE(h.label().Postion(), 4);
        QVERIFY(h.control->setProperty(Id::idEnabled, QStringLiteral("False")).ok());
        QVERIFY(!h.label().Enabled());
        QVERIFY(h.control->setProperty(Id::idPndOn, true).ok()); // True is -1
        QCOMPARE(h.label().PndOn(), -1);
    }

    void deLay1BeyondTheTimer()
    {
        Hosted h;
        h.control->InitProperties();
        // The call reports InvalidPropertyValue, yet the property keeps 70000; only the timer
        // stays at 320, and no notice is raised.
        const auto r = h.control->setProperty(Id::idDeLay1, 70000);
        QCOMPARE(r.error, Kestrel::Error::InvalidPropertyValue);
        QCOMPARE(r.description, QStringLiteral("Invalid property value"));
        QCOMPARE(h.label().DeLay1(), 70000);
        QCOMPARE(h.timer->interval(), 320);
        QVERIFY(h.site.notices.isEmpty());
    }

    void memberTable()
    {
        Hosted h;
        const auto members = h.control->members();
        // Checked before the count so a numbering fault is reported by name.
        const QStringList problems = numberingProblems(members);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(members.size(), 21);
        QCOMPARE(members.first().name, QStringLiteral("ShowAbout"));
        QCOMPARE(members.first().id, -552);
        QCOMPARE(members.last().name, QStringLiteral("PndOn"));
        QCOMPARE(members.last().id, 0x68030000);
        QCOMPARE(members.last().description, QStringLiteral("Turns on the pound label"));
        QCOMPARE(h.control->memberId(QStringLiteral("refresh")), 0x60030017);
        // "Position" finds nothing: only the name Postion matches.
        QCOMPARE(h.control->memberId(QStringLiteral("Position")), Kestrel::MemberUnknown);
        QStringList events;
        // Each event as its id followed by its name, e.g. "3MouseDown".
        for (const auto &e : h.control->events())
            events << QString::number(e.id) + e.name;
        QCOMPARE(events,
                 QStringList({"1Click", "2DblClick", "3MouseDown", "4MouseMove", "5MouseUp"}));
    }

    void mouseEventsOfTheFrontText()
    {
        Hosted h;
        h.control->InitProperties();
        QWidget *w = h.control->widget();
        w->resize(200, 40);
        h.label().setPostion(8); // front text at 30, 30 twips = 2, 2 pixels
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); // uncovered strip
        QVERIFY(h.site.raised.isEmpty());

        // (12, 7) pixels is (180, 105) twips; less the front offset of (30, 30) that gives the X
        // 150 and Y 75 in MouseDown, so coordinates are in twips relative to the front text.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
        QCOMPARE(h.site.raised.size(), 3);
        QCOMPARE(h.site.raised[0].name, QStringLiteral("MouseDown"));
        QCOMPARE(h.site.raised[0].id, 3);
        // Arguments are button, shift, X and Y; the left button is expected as 1 and no modifiers
        // as 0.
        QCOMPARE(h.site.raised[0].arguments,
                 QVariantList({QVariant::fromValue(qint16(1)), QVariant::fromValue(qint16(0)),
                               QVariant(150.0f), QVariant(75.0f)}));
        QCOMPARE(h.site.raised[1].name, QStringLiteral("MouseUp"));
        QCOMPARE(h.site.raised[1].id, 5);
        QCOMPARE(h.site.raised[2].name, QStringLiteral("Click"));
        QCOMPARE(h.site.raised[2].id, 1);

        h.site.raised.clear();
        QTest::mousePress(w, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                          QPoint(4, 4));
        QTest::mouseRelease(w, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                            QPoint(4, 4));
        QCOMPARE(h.site.raised.size(), 2); // no Click for the right button
        // The right button is expected as 2, and Shift with Control as 3.
        QCOMPARE(h.site.raised[0].arguments.mid(0, 2),
                 QVariantList({QVariant::fromValue(qint16(2)), QVariant::fromValue(qint16(3))}));

        h.site.raised.clear();
        // A double click as the window system delivers it.
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 10),
                        w->mapToGlobal(QPointF(20, 10)), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
        // The double-click event raises DblClick with no second MouseDown, and the release after
        // it a second MouseUp.
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QStringList names;
        for (const auto &e : h.site.raised)
            names << e.name;
        QCOMPARE(names, QStringList({"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));

        h.site.raised.clear();
        QTest::mouseMove(w, QPoint(30, 12));
        // Polled, since the move reaches the widget through the event loop.
        QTRY_VERIFY(!h.site.raised.isEmpty());
        QCOMPARE(h.site.raised.last().name, QStringLiteral("MouseMove"));
        QCOMPARE(h.site.raised.last().id, 4);

        h.site.raised.clear();
        // A disabled label raises no events, even over its front text.
        h.label().setEnabled(false);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
        QVERIFY(h.site.raised.isEmpty());
    }

    // A host may destroy the control from one of its events.
    void releaseFromItsOwnClick()
    {
        // A basic site with a callback, so the test can act on an event while it is being raised.
        Kestrel::BasicSite site;
        auto *control = new PoundLabel3DXControl(&site, std::make_unique<ManualTimer>());
        control->InitProperties();
        // QPointer becomes null when the widget is destroyed, which shows the release took effect.
        QPointer<QWidget> w = control->widget();
        w->resize(100, 20);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        site.onEvent = [&](qint32 id, const QString &, const QVariantList &) {
            // The pointer is cleared so a later event cannot release the control twice.
            if (id == 1 && control) {
                control->Release();
                control = nullptr;
            }
        };
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!control);
        // Polled, since the widget may be destroyed only after event handling returns.
        QTRY_VERIFY(w.isNull());
    }
};

QTEST_MAIN(tst_PoundLabel)
#include "tst_poundlabel.moc"
