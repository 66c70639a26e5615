// The card layout: word wrap, blanks, tabs, line feeds, spacing and the bottom stop,
// on a surface with plain metrics: every character 100 twips wide, "0" 80, a blank 50,
// lines 200 high (unless a row says otherwise).

#include "CardPainter.h"
#include "CardSurface.h"
#include "tabletextparser.h"

#include <QTest>

namespace {
// Records each drawText call as "text@x,y" in printed, in call order, so a case can compare where
// every word and blank landed. Widths are summed per character: blank 50, "0" 80, anything else
// 100. The line height is fixed by the constructor.
class FakeSurface : public CardSurface
{
public:
    explicit FakeSurface(double lineHeight) : m_lineHeight(lineHeight) {}
    QStringList printed; // "text@x,y" for every text printed

    double TextWidth(const QString &text) const override
    {
        double w = 0;
        for (QChar c : text)
            w += c == u' ' ? 50 : c == u'0' ? 80 : 100;
        return w;
    }
    double TextHeight() const override { return m_lineHeight; }

protected:
    void drawText(double x, double y, const QString &text) override
    {
        printed << QStringLiteral("%1@%2,%3").arg(text).arg(x).arg(y);
    }

private:
    double m_lineHeight;
};
} // namespace

class tst_tabletextparser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("leftOffset");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("xtraX");
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QPointF>("end");

        // 7000 twips at any left offset runs past the line, so this word always has to wrap.
        const QString wide = QString(70, u'w'); // 7000 twips: wider than any line

        // "ab" is 200 wide at 100, the blank follows at 300 and "cd" at 350. After the single
        // 200-high line the end point returns to x 0 at y 200.
        QTest::newRow("words that fit")
            << QStringList{"ab cd"} << 100 << 0 << 0 << 200.0
            << QStringList{"ab@100,0", " @300,0", "cd@350,0"} << QPointF(0, 200);
        // "de" starting after the blank at 6850 would end at 7050, so it wraps back to the left
        // offset 6500 on the next line, 200 lower.
        QTest::newRow("wrap tested at the unchanged x")
            << QStringList{"abc de"} << 6500 << 0 << 0 << 200.0
            << QStringList{"abc@6500,0", " @6800,0", "de@6500,200"} << QPointF(0, 400);
        // The wide word does not fit on the first line, so it moves down to y 200 and is printed
        // whole at 100. The blank follows at 7100, and "x" wraps to 400.
        QTest::newRow("word wider than the line stands alone and runs past")
            << QStringList{wide + " x"} << 100 << 0 << 0 << 200.0
            << QStringList{wide + "@100,200", " @7100,200", "x@100,400"} << QPointF(0, 600);
        // The digit "0" is 80 wide, so tab stops lie every 800 from 100: at 900, 1700 and so on.
        // "ab" ends at 300, so "cd" goes to 900.
        QTest::newRow("tab to the next stop of ten digit widths from 100")
            << QStringList{"ab\tcd"} << 100 << 0 << 0 << 200.0
            << QStringList{"ab@100,0", "cd@900,0"} << QPointF(0, 200);
        QTest::newRow("tab on a stop moves to the next one")
            << QStringList{"aaaaaaaa\tb"} << 100 << 0 << 0 << 200.0
            << QStringList{"aaaaaaaa@100,0", "b@1700,0"} << QPointF(0, 200);
        // "aa0000000" ends at 100 + 200 + 560 = 860, which is half a digit (40) before the 900
        // stop, so the tab goes on to 1700.
        QTest::newRow("tab rounds 9.5 digit widths up to a full stop")
            << QStringList{"aa0000000\tb"} << 100 << 0 << 0 << 200.0
            << QStringList{"aa0000000@100,0", "b@1700,0"} << QPointF(0, 200);
        // "a" ends at 600 from a margin of 500, and the stops still count from 100, so "b" lands
        // at 900.
        QTest::newRow("tab counts stops from 100 whatever the margin")
            << QStringList{"a\tb"} << 500 << 0 << 0 << 200.0 << QStringList{"a@500,0", "b@900,0"}
            << QPointF(0, 200);
        // The blank is drawn at the 900 stop, but "cd" continues from 300 + 50 = 350, as if the
        // tab had not moved the position.
        QTest::newRow("tab followed by a blank has no effect")
            << QStringList{"ab\t cd"} << 100 << 0 << 0 << 200.0
            << QStringList{"ab@100,0", " @900,0", "cd@350,0"} << QPointF(0, 200);
        QTest::newRow("line feed") << QStringList{"ab\ncd"} << 100 << 0 << 0 << 200.0
                                   << QStringList{"ab@100,0", "cd@100,200"} << QPointF(0, 400);
        QTest::newRow("carriage return skipped")
            << QStringList{"ab\r\ncd\r"} << 100 << 0 << 0 << 200.0
            << QStringList{"ab@100,0", "cd@100,200"} << QPointF(0, 400);
        // With spacing 30 each blank prints separately at y 30, and the end is 30 + 200 + 30 =
        // 260: spacing above and below the one line.
        QTest::newRow("blanks only: one line plus the spacing")
            << QStringList{"   "} << 100 << 30 << 0 << 200.0
            << QStringList{" @100,30", " @150,30", " @200,30"} << QPointF(0, 260);
        QTest::newRow("empty item takes no room and no spacing")
            << QStringList{"", "ab", ""} << 100 << 30 << 0 << 200.0 << QStringList{"ab@100,30"}
            << QPointF(0, 260);
        // The first item, tested at 6000, ends at 6900 and wraps to 200. The second starts a new
        // line at 400; tested at x 0 it fits, so no extra wrapped line is added.
        QTest::newRow("first word of a later item tested at x = 0")
            << QStringList{"abcdefghi", "abcdefghi"} << 6000 << 0 << 0 << 200.0
            << QStringList{"abcdefghi@6000,200", "abcdefghi@6000,400"} << QPointF(0, 600);
        // Lines start at 10, 5010 and 10010. The line feed after "c" would start a line at 15010,
        // past the bottom limit, so "d e" and the item "f" are dropped. The end 15020 is 10010 +
        // 5000 + 10.
        QTest::newRow("bottom stop drops the rest of the item and later items")
            << QStringList{"a\nb\nc\nd e", "f"} << 100 << 10 << 0 << 5000.0
            << QStringList{"a@100,10", "b@100,5010", "c@100,10010"} << QPointF(0, 15020);
        QTest::newRow("bottom stop on a wrap")
            << QStringList{"a\nb\nc " + wide} << 100 << 0 << 0 << 5000.0
            << QStringList{"a@100,0", "b@100,5000", "c@100,10000", " @200,10000"}
            << QPointF(0, 15000);
        QTest::newRow("a line starting on the bottom limit is still printed")
            << QStringList{"a\nb\nc\nd"} << 100 << 0 << 0 << 4595.0
            << QStringList{"a@100,0", "b@100,4595", "c@100,9190", "d@100,13785"}
            << QPointF(0, 18380);
        // xtraX 100 shifts both x and y by 100. "d" starts at 13684, just inside the 13685 limit,
        // and prints. "e" would start at 18212, which is the end point.
        QTest::newRow("on paper: card at 100, bottom limit 13685")
            << QStringList{"a\nb\nc\nd\ne"} << 100 << 0 << 100 << 4528.0
            << QStringList{"a@200,100", "b@200,4628", "c@200,9156", "d@200,13684"}
            << QPointF(0, 18212);
    }

    void layout()
    {
        QFETCH(QStringList, items);
        QFETCH(int, leftOffset);
        QFETCH(int, spacing);
        QFETCH(int, xtraX);
        QFETCH(double, lineHeight);
        QFETCH(QStringList, printed);
        QFETCH(QPointF, end);

        TableListDocument doc;
        doc.items = items;
        doc.leftOffset = leftOffset;
        doc.verticalSpacing = spacing;
        FakeSurface surface(lineHeight);
        // layOutItems returns the last y, which the case expects to equal the surface's CurrentY
        // at the end.
        const double lastY = layOutItems(surface, doc, xtraX);

        QCOMPARE(surface.printed, printed);
        QCOMPARE(QPointF(surface.CurrentX, surface.CurrentY), end);
        QCOMPARE(lastY, end.y());
    }

    // The limit comes from MarginHeight 1000 and MarginBottom 0. A first line starting at 1000
    // prints and moves y to 1200. The second would start at 1200, so it is refused: stopped()
    // turns true and y stays at 1200, with no height added.
    void stopFlag()
    {
        FakeSurface surface(200);
        tabletextparser p;
        p.MarginHeight = 1000;
        p.MarginBottom = 0;
        surface.CurrentY = 1000;
        p.PrintTableText(QStringLiteral("a"), surface);
        QVERIFY(!p.stopped());
        QCOMPARE(surface.CurrentY, 1200.0);
        p.PrintTableText(QStringLiteral("b"), surface);
        QVERIFY(p.stopped());
        QCOMPARE(surface.printed, QStringList{"a@100,1000"});
        QCOMPARE(surface.CurrentY, 1200.0); // nothing printed, no room added
    }

    void tabStops_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("digit");
        QTest::addColumn<double>("stop");
        // nextTabStop returns the next stop in steps of ten digits from 100. 101 and 100 itself
        // both go to 900. 860 lies within half a digit of 900, so it skips to 1700, while 859
        // stops at 900. A zero digit width returns x unchanged.
        QTest::newRow("just past 100") << 101.0 << 80.0 << 900.0;
        QTest::newRow("half a digit before a stop") << 860.0 << 80.0 << 1700.0;
        QTest::newRow("just under half") << 859.0 << 80.0 << 900.0;
        QTest::newRow("x = 100 itself") << 100.0 << 80.0 << 900.0;
        QTest::newRow("zero-width digits stay") << 300.0 << 0.0 << 300.0;
    }
    void tabStops()
    {
        QFETCH(double, x);
        QFETCH(double, digit);
        QFETCH(double, stop);
        QCOMPARE(tabletextparser::nextTabStop(x, digit), stop);
    }
};

QTEST_GUILESS_MAIN(tst_tabletextparser)
#include "tst_tabletextparser.moc"
