/*
 * Holds a hive as a tree of named keys in memory and converts it to and from its JSON file form.
 * Path lookups split a path with splitPath and walk down from the nameless root key, matching each
 * part with sameName. find serves reads and the deletes, and findOrCreate serves the edits that
 * add keys. toJson writes the tag, the version and every key below the root in vector order.
 * fromJson checks the tag and version, then rebuilds keys and values through keyFromJson and
 * valueFromJson, and it refuses the whole text when any part of it is malformed.
 */
#include "RegistryTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Only the field that belongs to the shared type is compared, so two String values with equal text
// but different bytes fields are equal.
bool operator==(const RegistryValue &a, const RegistryValue &b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case RegistryValue::Type::String:
    case RegistryValue::Type::ExpandString:
        return a.text == b.text;
    case RegistryValue::Type::Binary:
        return a.bytes == b.bytes;
    case RegistryValue::Type::Number:
        return a.number == b.number;
    case RegistryValue::Type::MultiString:
        return a.strings == b.strings;
    }
    return false;
}

namespace {

// "Alpha", "alpha" and "ALPHA" all name the same key or value.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A linear search that returns the first item whose name matches; nameOf picks the name out of a
// Key or a (name, value) pair, so one search serves both lists.
template <typename List, typename Name> auto findNamed(List &list, const QString &name, Name nameOf)
{
    return std::find_if(list.begin(), list.end(),
                        [&](const auto &item) { return sameName(nameOf(item), name); });
}

// Both are written into every file and checked by fromJson, so a JSON file with another tag or
// another version is refused rather than read as a hive.
const QString kHiveTag = QStringLiteral("Trayline registry hive");
constexpr int kHiveVersion = 1;

QString typeName(RegistryValue::Type type)
{
    switch (type) {
    case RegistryValue::Type::String:
        return QStringLiteral("string");
    case RegistryValue::Type::ExpandString:
        return QStringLiteral("expand-string");
    case RegistryValue::Type::Binary:
        return QStringLiteral("binary");
    case RegistryValue::Type::Number:
        return QStringLiteral("number");
    case RegistryValue::Type::MultiString:
        return QStringLiteral("multi-string");
    }
    return {};
}

QJsonObject valueToJson(const QString &name, const RegistryValue &v)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("type"), typeName(v.type));
    switch (v.type) {
    case RegistryValue::Type::String:
    case RegistryValue::Type::ExpandString:
        o.insert(QStringLiteral("data"), v.text);
        break;
    case RegistryValue::Type::Binary:
        // Bytes are stored as lowercase hex text; for example, bytes 00 ff become "00ff".
        o.insert(QStringLiteral("data"), QString::fromLatin1(v.bytes.toHex()));
        break;
    case RegistryValue::Type::Number:
        // Widened to qint64 so that numbers above 2147483647, up to 0xFFFFFFFF, are written as
        // positive JSON numbers.
        o.insert(QStringLiteral("data"), static_cast<qint64>(v.number));
        break;
    case RegistryValue::Type::MultiString:
        o.insert(QStringLiteral("data"), QJsonArray::fromStringList(v.strings));
        break;
    }
    return o;
}

QJsonObject keyToJson(const RegistryTree::Key &key)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), key.name);
    QJsonArray values;
    // Values and sub keys are written in vector order, so the creation order survives a save and a
    // load.
    for (const auto &[name, value] : key.values)
        values.append(valueToJson(name, value));
    o.insert(QStringLiteral("values"), values);
    QJsonArray keys;
    for (const auto &sub : key.keys)
        keys.append(keyToJson(sub));
    o.insert(QStringLiteral("keys"), keys);
    return o;
}

// nullopt when the type is unknown or when data is not the JSON kind that the type needs.
std::optional<RegistryValue> valueFromJson(const QJsonObject &o)
{
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue data = o.value(QStringLiteral("data"));
    if (type == QLatin1String("string") && data.isString())
        return RegistryValue::fromString(data.toString());
    if (type == QLatin1String("expand-string") && data.isString())
        return RegistryValue::fromExpandString(data.toString());
    if (type == QLatin1String("binary") && data.isString()) {
        const QByteArray hex = data.toString().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // QByteArray::fromHex skips characters that are not hex, so the bytes are re-encoded and
        // compared with the lowercased input; "ABcd" passes as bytes ab cd, but text with any
        // other character is refused.
        if (bytes.toHex() != hex.toLower())
            return std::nullopt;
        return RegistryValue::fromBinary(bytes);
    }
    if (type == QLatin1String("number") && data.isDouble()) {
        const double d = data.toDouble();
        // The value must be a whole number within 0..4294967295: -1 fails the first test, and 1.5
        // fails the last one because the cast turns it into 1.
        if (d < 0 || d > 4294967295.0 || d != static_cast<double>(static_cast<qint64>(d)))
            return std::nullopt;
        return RegistryValue::fromNumber(static_cast<quint32>(static_cast<qint64>(d)));
    }
    if (type == QLatin1String("multi-string") && data.isArray()) {
        QStringList strings;
        for (const QJsonValue &s : data.toArray()) {
            if (!s.isString())
                return std::nullopt;
            strings << s.toString();
        }
        return RegistryValue::fromMultiString(strings);
    }
    return std::nullopt;
}

bool keyFromJson(const QJsonObject &o, RegistryTree::Key &key)
{
    if (!o.value(QStringLiteral("name")).isString())
        return false;
    key.name = o.value(QStringLiteral("name")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("values")).toArray()) {
        const QJsonObject vo = v.toObject();
        const auto value = valueFromJson(vo);
        // A value whose name is missing or is not a string makes the whole key invalid.
        if (!value || !vo.value(QStringLiteral("name")).isString())
            return false;
        const QString name = vo.value(QStringLiteral("name")).toString();
        // When the file repeats a value name, the later data replaces the earlier one and keeps
        // the earlier position and spelling, just as setValue does.
        auto it = findNamed(key.values, name, [](const auto &p) { return p.first; });
        if (it != key.values.end())
            it->second = *value;
        else
            key.values.emplace_back(name, *value);
    }
    for (const QJsonValue &k : o.value(QStringLiteral("keys")).toArray()) {
        RegistryTree::Key sub;
        // A child name must be exactly one path part: "A\B" splits into two parts and "" into
        // none, and either refuses the key, so every parsed key can be reached by some path.
        if (!keyFromJson(k.toObject(), sub) || RegistryTree::splitPath(sub.name).size() != 1)
            return false;
        key.keys.push_back(std::move(sub));
    }
    return true;
}

} // namespace

// For example, "\A\\B\" gives ["A", "B"], and an empty path gives [], which find treats as the
// root.
QStringList RegistryTree::splitPath(const QString &key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

const RegistryTree::Key *RegistryTree::find(const QString &key) const
{
    // An empty path never enters the loop and ends on m_root.
    const Key *k = &m_root;
    for (const QString &part : splitPath(key)) {
        auto it = findNamed(k->keys, part, [](const Key &sub) { return sub.name; });
        if (it == k->keys.end())
            return nullptr;
        k = &*it;
    }
    return k;
}

RegistryTree::Key *RegistryTree::findOrCreate(const QString &key)
{
    Key *k = &m_root;
    for (const QString &part : splitPath(key)) {
        auto it = findNamed(k->keys, part, [](const Key &sub) { return sub.name; });
        if (it == k->keys.end()) {
            // A new key takes the spelling of the part as it was passed; later paths in any other
            // case still find it.
            k->keys.push_back(Key{part, {}, {}});
            k = &k->keys.back();
        } else {
            k = &*it;
        }
    }
    return k;
}

QStringList RegistryTree::subKeys(const QString &key) const
{
    QStringList names;
    // An unknown key yields an empty list, the same result as a key with no sub keys.
    if (const Key *k = find(key))
        for (const Key &sub : k->keys)
            names << sub.name;
    return names;
}

QStringList RegistryTree::valueNames(const QString &key) const
{
    QStringList names;
    if (const Key *k = find(key))
        for (const auto &v : k->values)
            names << v.first;
    return names;
}

std::optional<RegistryValue> RegistryTree::value(const QString &key, const QString &name) const
{
    const Key *k = find(key);
    if (!k)
        return std::nullopt;
    auto it = findNamed(k->values, name, [](const auto &p) { return p.first; });
    if (it == k->values.end())
        return std::nullopt;
    return it->second;
}

RegistryStatus RegistryTree::createKey(const QString &key)
{
    // An empty path would address the root, which has no name and whose values toJson never
    // writes, so it is refused.
    if (splitPath(key).isEmpty())
        return RegistryStatus::Failed;
    findOrCreate(key);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryTree::setValue(const QString &key, const QString &name,
                                      const RegistryValue &value)
{
    if (splitPath(key).isEmpty())
        return RegistryStatus::Failed;
    Key *k = findOrCreate(key);
    // Replacing an existing value keeps its first spelling and position; setting "displayname"
    // after "DisplayName" still lists "DisplayName".
    auto it = findNamed(k->values, name, [](const auto &p) { return p.first; });
    if (it != k->values.end())
        it->second = value;
    else
        k->values.emplace_back(name, value);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryTree::deleteValue(const QString &key, const QString &name)
{
    // The key lies inside this non-const tree, so the cast gives write access without needing a
    // second, mutable lookup.
    Key *k = const_cast<Key *>(find(key));
    if (!k)
        return RegistryStatus::NotFound;
    auto it = findNamed(k->values, name, [](const auto &p) { return p.first; });
    if (it == k->values.end())
        return RegistryStatus::NotFound;
    k->values.erase(it);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryTree::deleteKey(const QString &key)
{
    QStringList parts = splitPath(key);
    if (parts.isEmpty())
        return RegistryStatus::Failed;
    // "A\B\C" gives parent "A\B" and last "C"; for a top key such as "A", the joined parent path
    // is empty and find returns the root.
    const QString last = parts.takeLast();
    Key *parent = const_cast<Key *>(find(parts.join(QLatin1Char('\\'))));
    if (!parent)
        return RegistryStatus::NotFound;
    auto it = findNamed(parent->keys, last, [](const Key &sub) { return sub.name; });
    if (it == parent->keys.end())
        return RegistryStatus::NotFound;
    // Erasing the Key removes its values and its whole subtree with it.
    parent->keys.erase(it);
    return RegistryStatus::Ok;
}

QByteArray RegistryTree::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("hive"), kHiveTag);
    o.insert(QStringLiteral("version"), kHiveVersion);
    QJsonArray keys;
    for (const Key &k : m_root.keys)
        keys.append(keyToJson(k));
    o.insert(QStringLiteral("keys"), keys);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<RegistryTree> RegistryTree::fromJson(const QByteArray &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<RegistryTree> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // Text that fails to parse reports the parser's message; valid JSON that is not an object,
    // such as an array, reports "not a hive".
    if (!doc.isObject())
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not a hive"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("hive")).toString() != kHiveTag)
        return fail(QStringLiteral("not a hive"));
    // A missing version reads as 0, so it is refused as unknown.
    if (o.value(QStringLiteral("version")).toInt() != kHiveVersion)
        return fail(QStringLiteral("unknown hive version"));
    RegistryTree tree;
    for (const QJsonValue &k : o.value(QStringLiteral("keys")).toArray()) {
        Key key;
        // Top keys must also be single path parts, the same rule that keyFromJson applies to sub
        // keys.
        if (!keyFromJson(k.toObject(), key) || splitPath(key.name).size() != 1)
            return fail(QStringLiteral("damaged key"));
        tree.m_root.keys.push_back(std::move(key));
    }
    return tree;
}
