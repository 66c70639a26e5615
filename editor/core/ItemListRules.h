#pragma once

// Rules of the item list that do not depend on widgets.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ItemText {
// Text boxes show an item's lines separated by CR LF; the list keeps LF alone.
inline QString toListForm(QString boxText)
{
    return boxText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
inline QString toBoxForm(QString item)
{
    item.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return item.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
} // namespace ItemText

// The state of the "File" menu (and the "Edit" button): "Remove", "Edit Item" and "Edit"
// are enabled when the list has a current item and a selected one; "Remove" reads
// "Remove(*)" when two or more items are selected.
struct FileMenuState
{
    bool enabled = false;
    bool updateCaption = false; // false: the captions stay as they were
    bool several = false;       // two or more selected

    static FileMenuState of(int count, int current, const std::vector<bool> &selected)
    {
        FileMenuState s;
        if (count <= 0 || current < 0)
            return s;
        s.updateCaption = true;
        int found = 0;
        for (int i = count - 1; i >= 0 && found < 2; --i) {
            if (i < int(selected.size()) && selected[std::size_t(i)]) {
                s.enabled = true;
                ++found;
            }
        }
        s.several = found >= 2;
        return s;
    }
};

// The width of a text in a font as the sum of its characters' advances (no kerning), a
// tab reaching the next stop every 80 pixels: quick enough to measure thousands of items
// as they are opened. A text with characters beyond Latin-1 is measured by the font.
class TextWidthTable
{
public:
    explicit TextWidthTable(const QFont &font);
    const QFont &font() const { return m_font; }
    double operator()(const QString &text) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<double, 256> m_advance{};
};

// The item list's commands apart from the widgets that show it: the items (in list
// form), the item the edit panel works on and the list's horizontal scroll range. The
// list box keeps the current and the selected items and hands them in; the window shows
// what each command returns.
class ItemListRules
{
public:
    // The width of a text in the window's font, in pixels.
    using TextWidth = std::function<double(const QString &)>;
    explicit ItemListRules(TextWidth textWidth) : m_textWidth(std::move(textWidth)) {}

    const QStringList &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    // The list shows another document's items; the scroll range is the caller's.
    void setItems(const QStringList &items) { m_items = items; }

    // --- the horizontal scroll range, in pixels ---
    int scrollRange() const { return m_range; }
    // The width of two blanks and the widest line of the item, rounded.
    int widthOf(const QString &item) const;
    // One or more items added (Add, the CD dialog, a document opened): the range grows to
    // the widest of them when that is wider. True when the range changed.
    bool widenFor(const QStringList &added);
    // New document: the width of two blanks.
    bool resetRange();
    // After a removal: the widest of all items, 0 for an empty list.
    bool recomputeRange();

    // --- the commands ---
    // List click on the current item: the text the entry box and the edit box show (the
    // item itself, nullopt without a current item); the edit panel remembers the index.
    std::optional<QString> click(int current);
    // Whether "Remove", "Edit Item" and "Edit" are enabled after a click.
    static bool commandsEnabled(int count, int current, bool anySelected)
    {
        return count > 0 && current >= 0 && anySelected;
    }
    // The edit panel opens on the current item: the same as a click, for the edit box.
    std::optional<QString> openEdit(int current) { return click(current); }
    int editIndex() const { return m_editIndex; }

    // Add: the entry box's text in list form, appended as the last item (the entry box
    // shows it again); the range widens for it.
    QString add(const QString &boxText);
    // An item appended as it is (a track of an audio CD).
    void append(const QString &item);
    // Items appended as they are, in one go (tracks read from files).
    void appendAll(const QStringList &items);
    // "Update": the item at the remembered index becomes the edit box's text in list form.
    // False when the index names no item (nothing changes).
    bool update(const QString &boxText);

    struct Removal
    {
        bool listWasEmpty = true;
        std::vector<int> removed; // from the last to the first
    };
    // Remove: every selected item, from the last to the first; then the range is
    // recomputed from the items left.
    Removal removeSelected(const std::vector<bool> &selected);

    // Move up (-1) or down (+1) the current item: the index it now stands at, or nullopt
    // when there is no current item or it cannot move that way. The remembered index
    // stays: "Update" writes to whatever item stands there.
    std::optional<int> move(int current, int step);

    // Refresh redraws the preview only when the list holds items.
    bool refreshRedraws() const { return !m_items.isEmpty(); }

private:
    bool setRange(int range);

    TextWidth m_textWidth;
    QStringList m_items;
    int m_editIndex = -1;
    int m_range = 0;
};
