#pragma once

#include <QString>
#include <optional>

class QObject;

// The importer's string table: texts loaded by number (101 to 1038). Texts that depend
// on the project kind come in pairs: the case projects' text at id, the templates' (and
// zipped projects') text at id + 50.
namespace ImporterStrings {

// The text of id, or nullopt when the table has no such id.
std::optional<QString> text(int id);

// KindText: the text of id for kind 0, of id + 50 for a kind greater than 0; an empty
// text when that id does not exist.
QString KindText(int id, int projectKind);

// The separator line of the list report (string 106): 45 times a blank and a dash.
QString separatorLine();

// LoadResCaptions: a window's caption, tag or tool tip that is a number becomes the
// text of that id. Works on object properties, so it needs no widget classes:
//  - the window (root): when its "tag" property is a number, "windowTitle" gets the text;
//  - an action (menu entry) whose "text" is a number gets the text (ids without a text,
//    such as "1" to "10", stay as they are);
//  - any other object: a numeric "tag" sets its "text" (or "title" when it has no text
//    property), a numeric "toolTip" sets its tool tip.
// Every step ignores its own failure.
void LoadResCaptions(QObject *window);

} // namespace ImporterStrings
