/*
 * Holds the importer's numbered texts in one hash that is built on first use, and applies them to
 * Qt objects by number. text looks up an id, and KindText picks the id itself or its +50 partner
 * according to the project kind. LoadResCaptions walks a window and all its descendants. Through
 * numberIn it reads numeric "tag", action "text" and "toolTip" values and replaces them with the
 * matching table text. A number that has no entry leaves its property untouched.
 */
#include "ImporterStrings.h"

#include <QAction>
#include <QHash>
#include <QObject>
#include <QVariant>

namespace ImporterStrings {
namespace {

const QHash<int, QString> &table()
{
    // An immediately invoked lambda fills the table; C++ initialises a function-local static only
    // once, even when the first calls come at the same time.
    static const QHash<int, QString> t = [] {
        QHash<int, QString> s;
        // Report lines of conversions and renames.
        s.insert(101, QStringLiteral(" File > "));
        s.insert(102, QStringLiteral(" < Is missing or has same name as destination"));
        s.insert(103, QStringLiteral("Project:  "));
        s.insert(104, QStringLiteral(" Conversion Succesful"));
        s.insert(105, QStringLiteral(" Files were moved to the Caseprojects Folder"));
        // Pairs such as 105/155, 109/159, 110/160, 111/161, 112/162, 116/166 and 136/186 keep the
        // case text at id and the template text at id + 50, which is the layout KindText relies
        // on.
        s.insert(155, QStringLiteral(" Files were moved to the Templates Folder"));
        // Built from separatorLine, so the report separator and this entry always match.
        s.insert(106, separatorLine());
        s.insert(107, QStringLiteral("ERROR-Project:  "));
        s.insert(108, QStringLiteral(" Internal ERRORS in File > "));
        s.insert(109, QStringLiteral("Save Import file to Caseprojects folder"));
        s.insert(159, QStringLiteral("Save Import template file to Templates folder"));
        s.insert(110, QStringLiteral("There was an Error Converting a Case Project;    ERORR: "));
        s.insert(160,
                 QStringLiteral("There was an Error Converting a Template Project;    ERORR: "));
        s.insert(111, QStringLiteral("Error Converting a Case Project"));
        s.insert(161, QStringLiteral("Error Converting a Template Project"));
        s.insert(112, QStringLiteral("If you modify or edit this file your Computer could Crash, "
                                     "These are settings for case projects. Warning - DO NOT "
                                     "MODIFY"));
        s.insert(162, QStringLiteral("If you modify or edit this file your Computer could Crash, "
                                     "These are settings for Trayline Template Files. Warning "
                                     "- DO NOT MODIFY!"));
        s.insert(117, QStringLiteral("RENAME-Project:  "));
        s.insert(118, QStringLiteral(" RENAME ERRORS in File > "));
        s.insert(119, QStringLiteral(" < Rename Operation Canceled"));
        s.insert(120, QStringLiteral("Original Rename Project:  "));
        s.insert(121, QStringLiteral("CONVERSION-Project:  "));
        s.insert(122, QStringLiteral(" Conversion ERRORS in File > "));
        s.insert(123, QStringLiteral(" < Conversion Operation Canceled"));
        // Help texts of the kinds.
        s.insert(116, QStringLiteral("To import a Project someone has sent you. Select the "
                                     "project from the Import folder list then hit the Convert "
                                     "button. Save the project in your Caseprojects folder."));
        s.insert(166, QStringLiteral("To import a Project someone has sent you. Select the "
                                     "project from the Import folder list then hit the Convert "
                                     "button. Save the project in your Templates folder."));
        s.insert(136, QStringLiteral(
                          "To import a project someone has sent you. Select the project from "
                          "the Import folder list then hit the convert button. Save the project "
                          "in your Caseprojects folder. To rename a project or to view the menu "
                          "options right click the Import folder list."));
        s.insert(186, QStringLiteral(
                          "To import a project someone has sent you. Select the project from "
                          "the Import folder list then hit the convert button. Save the project "
                          "in your Templates folder. To rename a project or to view the menu "
                          "options right click the Import folder list."));
        // Has no partner at 536: KindText(536, 2) gives this text, while KindText(536, 0) gives an
        // empty string.
        s.insert(586, QStringLiteral(
                          "To import a zipped project someone has sent you. Select the project "
                          "from the Import folder list then hit the convert button. To view the "
                          "menu options right click the Import folder list."));
        s.insert(128, QStringLiteral("Press F1 for more help."));
        // The problems message after a batch.
        s.insert(1002, QStringLiteral("Some Templates were missing files or had the same name as "
                                      "destination file(s)"));
        s.insert(1003, QStringLiteral("You can try later to rename these Templates to see if this "
                                      "resolves the problem."));
        s.insert(1004, QStringLiteral("If after you try to rename these templates you continue to "
                                      "receive the same"));
        s.insert(1005, QStringLiteral("message try downloading again or contact the author for "
                                      "more help."));
        s.insert(1006, QStringLiteral("You can also press the F1 key when you bring up the Import "
                                      "project program"));
        s.insert(1007, QStringLiteral("this section in help file that will be brought up will "
                                      "explain how to rename an"));
        s.insert(1008, QStringLiteral("imported template or project file."));
        s.insert(1009, QStringLiteral("Please press the OK button now to continue the update "
                                      "process."));
        s.insert(1010, QStringLiteral("Thank You"));
        s.insert(1029, QStringLiteral("Integrity check options"));
        s.insert(1035, QStringLiteral("Integrity check file"));
        return s;
    }();
    return t;
}

std::optional<int> numberIn(const QVariant &v)
{
    // An invalid variant, such as a property the object does not have, gives no number.
    if (!v.isValid())
        return std::nullopt;
    const QString s = v.toString().trimmed();
    bool ok = false;
    const int n = s.toInt(&ok);
    // Text that is not a whole decimal integer after trimming, such as "File" or "", gives no
    // number; " 42 " gives 42.
    if (!ok || s.isEmpty())
        return std::nullopt;
    return n;
}

} // namespace

std::optional<QString> text(int id)
{
    const auto &t = table();
    const auto it = t.constFind(id);
    // nullopt rather than an empty string, so callers can tell a missing id from an empty text.
    if (it == t.constEnd())
        return std::nullopt;
    return *it;
}

QString KindText(int id, int projectKind)
{
    // For example, KindText(105, 1) looks up 155, the Templates text, and KindText(105, 0) looks
    // up 105; any kind of 0 or below uses the id unchanged.
    return text(projectKind > 0 ? id + 50 : id).value_or(QString());
}

QString separatorLine()
{
    // 45 copies of " -" make a line of 90 characters.
    return QStringLiteral(" -").repeated(45);
}

void LoadResCaptions(QObject *window)
{
    if (!window)
        return;
    // The root's own numeric tag sets its window title; findChildren below does not include the
    // root.
    if (const auto id = numberIn(window->property("tag")))
        if (const auto t = text(*id))
            window->setProperty("windowTitle", *t);
    // findChildren searches recursively by default, so objects nested at any depth are covered.
    const QList<QObject *> all = window->findChildren<QObject *>();
    for (QObject *o : all) {
        // Actions are matched only by their text; the continue skips their tag and tool tip.
        if (auto *action = qobject_cast<QAction *>(o)) {
            if (const auto id = numberIn(action->text()))
                if (const auto t = text(*id))
                    action->setText(*t);
            continue;
        }
        if (const auto id = numberIn(o->property("tag"))) {
            if (const auto t = text(*id)) {
                // isValid is true only when the object has such a property, declared or dynamic,
                // so the text goes to "text", else to "title", else nowhere.
                if (o->property("text").isValid())
                    o->setProperty("text", *t);
                else if (o->property("title").isValid())
                    o->setProperty("title", *t);
            }
        }
        // Checked separately from the tag, so one object can get both a text and a tool tip.
        if (const auto id = numberIn(o->property("toolTip")))
            if (const auto t = text(*id))
                o->setProperty("toolTip", *t);
    }
}

} // namespace ImporterStrings
