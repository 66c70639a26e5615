/*
 * Maps the 29 values of a project file's section to their keys and defaults, and reads or writes
 * them through ProfileFile in the table's order. Reading falls back to each key's default. Writing
 * sets every key and puts crums1 in double quotes, which ProfileFile strips again on reading, so
 * crums1 survives a read and write unchanged. pictureName turns a stored picture path into a bare
 * file name.
 */
#include "ProjectSettings.h"

#include "ImporterStrings.h"
#include "InstallFolder.h"
#include "ProfileFile.h"

namespace ProjectSettings {
namespace {
struct KeyDef
{
    const char *key;
    const char *defaultValue;
};
// Indexed by the positions in ProjectSettings.h, so indices 26 to 28 land on crums18 to crums20;
// crums0's null default is never read.
constexpr KeyDef kKeys[Count] = {
    {"crums0", nullptr},     {"crums1", " "},     {"crums2", "Arial"},   {"crums3", "True"},
    {"crums4", "False"},     {"crums5", "False"}, {"crums6", "True"},    {"crums7", "False"},
    {"crums8", "False"},     {"crums9", "False"}, {"crums10", "False"},  {"crums11", "False"},
    {"crums12", "False"},    {"crums13", "True"}, {"crums14", "0"},      {"crums15", "0"},
    {"crums16", "16777215"}, {"crums17", "0"},    {"crums17a", "False"}, {"crums17b", "3"},
    {"crums17c", "127"},     {"crums17d", "127"}, {"crums17e", "127"},   {"crums17f", "0"},
    {"crums17g", "0"},       {"crums17h", "0"},   {"crums18", ""},       {"crums19", ""},
    {"crums20", ""},
};
} // namespace

// index must lie in 0 to Count-1; it is used to index kKeys directly.
QString key(int index)
{
    return QLatin1String(kKeys[index].key);
}

QString defaultValue(int index, int projectKind)
{
    // crums0's default depends on the kind, so it comes from the kind's text rather than from the
    // table.
    if (index == 0)
        return ImporterStrings::KindText(112, projectKind);
    return QLatin1String(kKeys[index].defaultValue);
}

Values read(const ProfileFile &file, const QString &section, int projectKind)
{
    Values v;
    // A missing key or section gives that key's default, so every slot of the result is filled.
    for (int i = 0; i < Count; ++i)
        v[i] = file.value(section, key(i), defaultValue(i, projectKind));
    return v;
}

void write(ProfileFile &file, const QString &section, const Values &values)
{
    for (int i = 0; i < Count; ++i) {
        // Example: values[1] of " " is written as "\" \"". A value that already carries its own
        // quotes gains a second pair.
        const QString value = i == 1 ? QLatin1Char('"') + values[i] + QLatin1Char('"') : values[i];
        file.setValue(section, key(i), value);
    }
}

QString pictureName(const QString &storedPath)
{
    const QString name = baseNameOfAnyPath(storedPath);
    // An empty base name falls through and is returned as it is, which is already the empty
    // result.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(u'\0')))
        return {};
    return name;
}

} // namespace ProjectSettings
