/*
 * Measures item widths with a per-font advance table and keeps the list's scroll range in step
 * with every add, append and removal. Click remembers the index that update later writes to, while
 * move never adjusts that index.
 */
#include "ItemListRules.h"

#include <cmath>

TextWidthTable::TextWidthTable(const QFont &font) : m_font(font), m_metrics(font)
{
    // The advances of the first 256 code points are cached once per font.
    for (int c = 0; c < 256; ++c)
        m_advance[std::size_t(c)] = m_metrics.horizontalAdvance(QChar(c));
}

double TextWidthTable::operator()(const QString &text) const
{
    constexpr double tabStop = 80;
    double x = 0;
    for (const QChar c : text) {
        // A single character beyond Latin-1 sends the whole text to the font's own measurement,
        // which drops the tab rule.
        if (c.unicode() > 0xFF)
            return m_metrics.horizontalAdvance(text);
        if (c == QLatin1Char('\t'))
            x = (std::floor(x / tabStop) + 1) * tabStop;
        else
            x += m_advance[c.unicode()];
    }
    return x;
}

int ItemListRules::widthOf(const QString &item) const
{
    // An item of several lines is as wide as its widest line.
    const QString blanks = QStringLiteral("  ");
    double widest = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = item.indexOf(QLatin1Char('\n'), start);
        // Each line gets two leading blanks, so an empty item still measures the width of two
        // blanks, which is what resetRange uses.
        QString line = blanks + item.mid(start, end < 0 ? -1 : end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        widest = std::max(widest, m_textWidth(line));
        if (end < 0)
            break;
        start = end + 1;
    }
    return int(std::lround(widest));
}

bool ItemListRules::setRange(int range)
{
    if (range == m_range)
        return false;
    m_range = range;
    return true;
}

bool ItemListRules::widenFor(const QStringList &added)
{
    // Starting from the current range means adding items can only widen it.
    int widest = m_range;
    for (const QString &item : added)
        widest = std::max(widest, widthOf(item));
    return setRange(widest);
}

bool ItemListRules::resetRange()
{
    return setRange(widthOf(QString()));
}

bool ItemListRules::recomputeRange()
{
    int widest = 0;
    for (const QString &item : m_items)
        widest = std::max(widest, widthOf(item));
    return setRange(widest);
}

std::optional<QString> ItemListRules::click(int current)
{
    if (current < 0 || current >= count())
        return std::nullopt;
    m_editIndex = current;
    return m_items.at(current);
}

QString ItemListRules::add(const QString &boxText)
{
    const QString item = ItemText::toListForm(boxText);
    append(item);
    return item;
}

void ItemListRules::append(const QString &item)
{
    m_items.append(item);
    widenFor({item});
}

void ItemListRules::appendAll(const QStringList &items)
{
    m_items.append(items);
    widenFor(items);
}

bool ItemListRules::update(const QString &boxText)
{
    if (m_editIndex < 0 || m_editIndex >= count())
        return false;
    m_items[m_editIndex] = ItemText::toListForm(boxText);
    return true;
}

ItemListRules::Removal ItemListRules::removeSelected(const std::vector<bool> &selected)
{
    Removal r;
    r.listWasEmpty = m_items.isEmpty();
    if (r.listWasEmpty)
        return r;
    for (int i = count() - 1; i >= 0; --i) {
        // Walking downward keeps the lower indices valid during removal; a selection vector
        // shorter than the list leaves the remaining items untouched.
        if (i < int(selected.size()) && selected[std::size_t(i)]) {
            m_items.removeAt(i);
            r.removed.push_back(i);
        }
    }
    recomputeRange();
    return r;
}

std::optional<int> ItemListRules::move(int current, int step)
{
    const int target = current + step;
    // Both the item and its target must lie within the list, so the first item cannot move up.
    if (current < 0 || current >= count() || target < 0 || target >= count())
        return std::nullopt;
    m_items.move(current, target);
    return target;
}
