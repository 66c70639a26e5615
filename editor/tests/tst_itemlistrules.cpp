// The item list's rules without widgets: a text is 10 pixels a character wide.

#include "ItemListRules.h"

#include <QTest>

namespace {
// Builds rules whose measuring function gives 10 pixels for each character of a text, then appends
// each given item in order, so every width these cases expect is a plain count of characters times
// ten.
ItemListRules rules(const QStringList &items = {})
{
    ItemListRules r([](const QString &text) { return 10.0 * double(text.size()); });
    for (const QString &item : items)
        r.append(item);
    return r;
}
} // namespace

class tst_ItemListRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each expected width is ten times the widest line's character count plus 20, the two blanks
    // the empty row shows. "abc" gives 30 + 20 = 50, and the second line of the third row, 24
    // characters, gives 260. In the box-form row the "\r" is not counted, so "abcdef" gives 80. A
    // trailing "\n" adds an empty last line, which is narrower and changes nothing.
    void scrollWidthIsTheWidestLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("width");
        QTest::newRow("empty item: two blanks") << "" << 20;
        QTest::newRow("one line") << "abc" << 50;
        QTest::newRow("second line widest") << "Title: \nTrack: 1    Length: 4:05" << 260;
        QTest::newRow("first line widest") << "A long title line\nx" << 190;
        QTest::newRow("box form lines") << "abcdef\r\nab" << 80;
        QTest::newRow("empty last line") << "abc\n" << 50;
    }
    void scrollWidthIsTheWidestLine()
    {
        QFETCH(QString, item);
        QTEST(rules().widthOf(item), "width");
    }

    void scrollRangeWidensResetsAndRecomputes()
    {
        ItemListRules r = rules();
        QCOMPARE(r.scrollRange(), 0);
        // add returns the item with "\r\n" turned into "\n", and the range widens to that item's
        // 80.
        QCOMPARE(r.add("abcdef\r\nab"), QString("abcdef\nab"));
        QCOMPARE(r.scrollRange(), 80);
        r.add("a");
        QCOMPARE(r.scrollRange(), 80); // narrower: the range stays
        // A document opened: the widest of its items, in one step.
        QVERIFY(r.widenFor({"x", "0123456789", "y"}));
        QCOMPARE(r.scrollRange(), 120);
        QVERIFY(!r.widenFor({"z"}));
        // Remove recomputes from the items left (opening did not add to the list).
        const auto removal = r.removeSelected({true, false});
        QVERIFY(!removal.listWasEmpty);
        QCOMPARE(removal.removed, std::vector<int>{0});
        QCOMPARE(r.items(), QStringList{"a"});
        QCOMPARE(r.scrollRange(), 30);
        r.removeSelected({true});
        QCOMPARE(r.scrollRange(), 0);
        // With no items left, removeSelected reports listWasEmpty. resetRange then reports true
        // and leaves 20, the same width an empty item measures.
        QVERIFY(r.removeSelected({}).listWasEmpty);
        QVERIFY(r.resetRange());
        QCOMPARE(r.scrollRange(), 20);
    }

    void removeWalksFromTheLast()
    {
        ItemListRules r = rules({"A", "B", "C", "D"});
        const auto removal = r.removeSelected({true, false, true, true});
        // Indices come back from the last selected down, so removing each in turn never shifts an
        // index that is still to be removed.
        QCOMPARE(removal.removed, (std::vector<int>{3, 2, 0}));
        QCOMPARE(r.items(), QStringList{"B"});
    }

    // click(0) remembers index 0. Each row then swaps the current item with the one step away and
    // expects the target index, or -1 when no move happens: a step past either end, or no current
    // item.
    void moveLeavesTheRememberedIndex_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("items");
        const QStringList unchanged{"One", "Two", "Three"};
        QTest::newRow("down") << 0 << 1 << 1 << QStringList{"Two", "One", "Three"};
        QTest::newRow("up") << 2 << -1 << 1 << QStringList{"One", "Three", "Two"};
        QTest::newRow("up on the first") << 0 << -1 << -1 << unchanged;
        QTest::newRow("down on the last") << 2 << 1 << -1 << unchanged;
        QTest::newRow("no current item") << -1 << 1 << -1 << unchanged;
    }
    void moveLeavesTheRememberedIndex()
    {
        QFETCH(int, current);
        QFETCH(int, step);
        ItemListRules r = rules({"One", "Two", "Three"});
        QCOMPARE(r.click(0), std::optional<QString>("One"));
        QCOMPARE(r.editIndex(), 0);
        QTEST(r.move(current, step).value_or(-1), "target");
        QTEST(r.items(), "items");
        QCOMPARE(r.editIndex(), 0);
        // "Update" writes to whatever item now stands at the remembered index.
        QVERIFY(r.update("Edited\r\nline"));
        QCOMPARE(r.items().at(0), QString("Edited\nline"));
    }

    // update needs a remembered index that still names an item. None exists at first; after
    // openEdit(1) the only item past index 0 is removed, so update again changes nothing. click(5)
    // is out of range, returns nothing and leaves the remembered 1 alone.
    void updateOnAStaleIndexChangesNothing()
    {
        ItemListRules r = rules({"One", "Two"});
        QVERIFY(!r.update("x")); // nothing remembered yet
        QCOMPARE(r.openEdit(1), std::optional<QString>("Two"));
        r.removeSelected({false, true});
        QVERIFY(!r.update("x"));
        QCOMPARE(r.items(), QStringList{"One"});
        QCOMPARE(r.click(5), std::nullopt);
        QCOMPARE(r.editIndex(), 1);
    }

    // refreshRedraws is true only once the list holds an item. In the cases shown, commandsEnabled
    // is true only when the first argument is non-zero, the second is not -1 and the third is
    // true.
    void refreshAndCommandState()
    {
        QVERIFY(!rules().refreshRedraws());
        QVERIFY(rules({"a"}).refreshRedraws());
        QVERIFY(ItemListRules::commandsEnabled(2, 1, true));
        QVERIFY(!ItemListRules::commandsEnabled(2, -1, true));
        QVERIFY(!ItemListRules::commandsEnabled(2, 1, false));
        QVERIFY(!ItemListRules::commandsEnabled(0, 0, true));
    }
};

QTEST_GUILESS_MAIN(tst_ItemListRules)
#include "tst_itemlistrules.moc"
