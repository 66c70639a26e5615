#pragma once

// Rules of the item list that do not depend on widgets.

#include <QString>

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
