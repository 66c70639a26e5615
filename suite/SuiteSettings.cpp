/*
 * Stores suite-wide settings as "key=value" lines in one INI file shared by the suite's programs,
 * and edits that file line by line so comments, order and unknown lines survive. Each read parses
 * the whole file into IniLines and looks the key up. Each write goes through change(): it takes a
 * lock beside the file, reads the current content, applies one edit and rewrites the file
 * atomically only when the edit changed something. A file that cannot be read, is no regular file
 * or is too large reads as having no values and is never replaced.
 */
#include "SuiteSettings.h"

#include "FileLayer.h"
#include "ValueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <chrono>

namespace {

// Larger files are not settings files: reads see defaults, writes refuse to replace them.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
// Writers hold the lock only while they rewrite the file.
constexpr std::chrono::seconds LockWait{10};

// Only space and tab count as blanks; unlike QString::trimmed(), this leaves a CR or other
// whitespace in place.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // For example, "  key \t" becomes "key".
    while (begin < end && isBlank(s.at(begin)))
        ++begin;
    while (end > begin && isBlank(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

// The store's file, one line at a time. A line "[Section]" opens a section; a line
// "key=text" holds a value: the key is the text before the first "=" without the blanks
// around it, the value everything after that "=" up to the line end (LF or CR LF), as it
// stands. Blank lines, lines beginning with ";" or "#" and anything else are kept as they
// are and mean nothing. Lines before the first section belong to section "General"
// (older files name it "[%General]"). Changing a value rewrites its own line only.
class IniLines
{
public:
    explicit IniLines(const QByteArray &bytes)
    {
        // split() on "a\nb\n" gives "a", "b" and "", and the empty last piece only marks the final
        // newline, so it is dropped; an empty file gives a single "", which is dropped too.
        QList<QByteArray> raw = bytes.split('\n');
        m_finalNewline = bytes.isEmpty() || bytes.endsWith('\n');
        if (m_finalNewline)
            raw.removeLast();
        QString section = General();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // i == 0 lets parse remove a UTF-8 byte order mark from the first line only; each line
            // passes its section on, so every line knows the section it stands in.
            Line line = parse(raw.at(i), i == 0, section);
            section = line.section;
            m_lines.append(std::move(line));
        }
    }

    QByteArray bytes() const
    {
        QByteArray out;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (i > 0)
                out += '\n';
            out += m_lines.at(i).raw;
        }
        // An unedited file comes back byte for byte: "a\r\nb" is read as the lines "a\r" and "b"
        // with no final newline, and is written again as "a\r\nb".
        if (m_finalNewline && !m_lines.isEmpty())
            out += '\n';
        return out;
    }
    bool changed() const { return m_changed; }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        // find() returns the first matching entry, so a later duplicate key in the same section is
        // never read.
        const qsizetype at = find(section, key);
        if (at < 0)
            return std::nullopt;
        return m_lines.at(at).value;
    }

    void set(const QString &section, const QString &key, const QString &value)
    {
        const qsizetype at = find(section, key);
        if (at >= 0) {
            Line &line = m_lines[at];
            // An equal value leaves m_changed false, so change() skips the rewrite.
            if (line.value == value)
                return;
            // The key as it was written, then the new value.
            const qsizetype eq = line.raw.indexOf('=');
            // Everything up to and including the first '=' is kept, so the key's spacing and a
            // byte order mark survive; "Size = 10\r" set to "12" becomes "Size =12\r".
            line.raw = line.raw.left(eq + 1) + value.toUtf8() + (line.cr ? "\r" : "");
            line.value = value;
            m_changed = true;
            return;
        }
        const QString entry = key + QLatin1Char('=') + value;
        // After the last value of the section's first block (the lines from its header to
        // the next header; for "General" also the lines before the first header).
        qsizetype insertAt = -1;
        // General's first block starts at the top of the file, before any header.
        bool inBlock = section == General();
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const Line &line = m_lines.at(i);
            if (line.kind == Kind::Header) {
                // The first header after the block ends the search, so only the first block of a
                // section that appears twice receives the new entry.
                if (inBlock && insertAt >= 0)
                    break;
                inBlock = line.section == section;
                // Pointing just past the header puts an entry for a section with no entries
                // directly under its header.
                if (inBlock)
                    insertAt = i + 1;
            } else if (inBlock && line.kind == Kind::Entry) {
                insertAt = i + 1;
            }
        }
        // For example, in "[A]\nx=1\n\n[B]" a new key of A goes to index 2, after "x=1" and before
        // the blank line.
        if (insertAt >= 0) {
            insertLine(insertAt, entry, section, key, value);
            return;
        }
        // Reached when General has no entries before the first header and no "[General]" header,
        // or when the file is empty; the new key goes on the very first line.
        if (section == General()) {
            insertLine(0, entry, section, key, value);
            return;
        }
        // A blank line separates the new section from the one before it, unless the last line is
        // already blank.
        if (!m_lines.isEmpty() && !m_lines.last().blank)
            appendLine(QString(), Kind::Other, m_lines.last().section);
        appendLine(QLatin1Char('[') + section + QLatin1Char(']'), Kind::Header, section);
        // After the header has been appended, m_lines.size() is the position just past it.
        insertLine(m_lines.size(), entry, section, key, value);
    }

    void removeKey(const QString &section, const QString &key)
    {
        // Walking backwards keeps removeAt from shifting lines that are still to be visited; every
        // duplicate of the key is removed.
        for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
            const Line &line = m_lines.at(i);
            if (line.kind == Kind::Entry && line.section == section && line.key == key) {
                m_lines.removeAt(i);
                m_changed = true;
            }
        }
    }

    void removeSection(const QString &section)
    {
        for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
            const Line &line = m_lines.at(i);
            // A named section loses its header and all its lines, comments and blanks included.
            // For General only entries and headers go, so the comments and blank lines at the top
            // of the file stay.
            if (line.section == section && (line.kind != Kind::Other || section != General())) {
                m_lines.removeAt(i);
                m_changed = true;
            }
        }
    }

    static const QString &General()
    {
        // One function-local static, so every call returns the same string.
        static const QString general = QStringLiteral("General");
        return general;
    }

private:
    enum class Kind
    {
        Other,
        Header,
        Entry
    };
    struct Line
    {
        QByteArray raw; // without its LF
        Kind kind = Kind::Other;
        bool cr = false;
        bool blank = false; // nothing but blanks
        QString section;    // the section the line stands in (a header: the one it opens)
        QString key;
        QString value;
    };

    static Line parse(const QByteArray &raw, bool first, const QString &section)
    {
        Line line;
        line.raw = raw;
        line.section = section;
        QByteArray content = raw;
        // The CR stays in raw so the line is written back unchanged, but it is kept out of the
        // value.
        line.cr = content.endsWith('\r');
        if (line.cr)
            content.chop(1);
        // A byte order mark is removed only before parsing; raw still holds it, so it is written
        // back.
        if (first && content.startsWith("\xEF\xBB\xBF"))
            content.remove(0, 3);
        const QString text = QString::fromUtf8(content);
        const QStringView t = trimBlanks(text);
        line.blank = t.isEmpty();
        // Blank lines and ";" or "#" comments stay Other and keep the section they stand in.
        if (t.isEmpty() || t.front() == QLatin1Char(';') || t.front() == QLatin1Char('#'))
            return line;
        if (t.front() == QLatin1Char('[')) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            // A '[' without a ']' is no header, so the section before it goes on.
            if (close < 0)
                return line;
            // "[ Colors ] ; x" opens "Colors"; anything after the ']' is ignored.
            QString name = trimBlanks(t.mid(1, close - 1)).toString();
            if (name == QLatin1String("%General"))
                name = General();
            line.kind = Kind::Header;
            line.section = name;
            return line;
        }
        // The '=' is looked up in the untrimmed text, so blanks after it stay in the value: " a =
        // b " gives key "a" and value " b ".
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0)
            return line;
        const QString key = trimBlanks(QStringView(text).left(eq)).toString();
        // A line such as "=x" has no key and stays Other.
        if (key.isEmpty())
            return line;
        line.kind = Kind::Entry;
        line.key = key;
        line.value = text.mid(eq + 1);
        return line;
    }

    qsizetype find(const QString &section, const QString &key) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const Line &line = m_lines.at(i);
            if (line.kind == Kind::Entry && line.section == section && line.key == key)
                return i;
        }
        return -1;
    }

    // The first line decides how new lines end: with CR LF when it ends in CR, with LF otherwise,
    // which includes an empty file.
    bool newLinesUseCr() const { return !m_lines.isEmpty() && m_lines.first().cr; }

    // A last line without its line end gets one before anything follows it.
    void endLastLine()
    {
        // Setting m_finalNewline makes bytes() end the old last line with LF; a CR is added only
        // in a CR LF file, so its line ends stay uniform.
        if (m_finalNewline || m_lines.isEmpty())
            return;
        Line &last = m_lines.last();
        if (newLinesUseCr() && !last.cr) {
            last.raw += '\r';
            last.cr = true;
        }
        m_finalNewline = true;
    }

    void insertLine(qsizetype at, const QString &text, const QString &section, const QString &key,
                    const QString &value)
    {
        // Only a line added at the end needs the old last line ended; bytes() already puts '\n'
        // between inner lines.
        if (at >= m_lines.size())
            endLastLine();
        Line line;
        line.cr = newLinesUseCr();
        line.raw = text.toUtf8() + (line.cr ? "\r" : "");
        line.kind = Kind::Entry;
        line.section = section;
        line.key = key;
        line.value = value;
        m_lines.insert(at, std::move(line));
        m_changed = true;
    }

    void appendLine(const QString &text, Kind kind, const QString &section)
    {
        endLastLine();
        Line line;
        line.cr = newLinesUseCr();
        line.raw = text.toUtf8() + (line.cr ? "\r" : "");
        line.kind = kind;
        line.blank = text.isEmpty();
        line.section = section;
        m_lines.append(std::move(line));
        m_changed = true;
    }

    QList<Line> m_lines;
    bool m_finalNewline = true;
    bool m_changed = false;
};

} // namespace

SuiteSettings::SuiteSettings(QString iniFile) : m_iniFile(std::move(iniFile)) {}

SuiteSettings SuiteSettings::userStore()
{
    // The file lives in the user's generic config folder, so every program of the suite opens the
    // same one.
    return SuiteSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Trayline/Trayline.ini"));
}

std::optional<QByteArray> SuiteSettings::readFile() const
{
    const QFileInfo info(m_iniFile);
    // A missing file reads as empty, so defaults apply and a write creates it; a dangling link
    // goes on to the checks below, fails isFile() and counts as unreadable.
    if (!info.exists() && !info.isSymLink())
        return QByteArray();
    // Only a regular file is read: a pipe or a device in its place would never end.
    if (!info.isFile() || info.size() > MaxFileSize)
        return std::nullopt;
    QFile file(m_iniFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check.
    QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFile::NoError || bytes.size() > MaxFileSize)
        return std::nullopt;
    return bytes;
}

std::optional<QString> SuiteSettings::stored(const QString &section, const QString &key) const
{
    const std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return std::nullopt;
    // The file is parsed on every call and nothing is cached, so each read sees what other
    // programs wrote since.
    return IniLines(*bytes).value(section, key);
}

template <typename Edit> bool SuiteSettings::change(Edit edit)
{
    // Every program of the suite rewrites the file under the same lock.
    const QFileInfo info(m_iniFile);
    // The folder must exist first, because the lock file is made beside the INI file.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QLockFile lock(m_iniFile + QLatin1String(".lock"));
    // Waits up to LockWait (10 seconds) for another writer; on a timeout nothing is read or
    // written.
    if (!lock.tryLock(LockWait))
        return false;
    const std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return false; // what cannot be read is not replaced
    IniLines lines(*bytes);
    edit(lines);
    // An edit that changed nothing needs no write and still counts as success.
    if (!lines.changed())
        return true;
    // The lock is released when it goes out of scope after the write, so another writer's read,
    // edit and write cannot fall between this one's.
    return FileLayer::writeWholeFile(m_iniFile, lines.bytes()).ok;
}

bool SuiteSettings::canStore(const QString &section, const QString &key, const QString &value)
{
    auto hasLineEnd = [](const QString &s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    // Rejects section names that parse would read back differently: a ']' would end the header
    // early, surrounding blanks would be trimmed away, and a line end would split the line.
    if (section.isEmpty() || hasLineEnd(section) || section.contains(QLatin1Char(']')) ||
        trimBlanks(section).size() != section.size())
        return false;
    // Rejects keys that would not come back as written: a '=' would end the key early, and a
    // leading '[', ';' or '#' would turn the line into a header or a comment.
    if (key.isEmpty() || hasLineEnd(key) || key.contains(QLatin1Char('=')) ||
        trimBlanks(key).size() != key.size() || key.startsWith(QLatin1Char('[')) ||
        key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        return false;
    // A value may hold '=' and blanks, because everything after the first '=' is read back as it
    // stands.
    return !hasLineEnd(value);
}

QString SuiteSettings::GetSuiteSetting(const QString &section, const QString &key,
                                       const QString &defaultValue) const
{
    // An unreadable file and a missing key both give defaultValue.
    return stored(section, key).value_or(defaultValue);
}

bool SuiteSettings::SaveSuiteSetting(const QString &section, const QString &key,
                                     const QString &value)
{
    if (!canStore(section, key, value))
        return false;
    // A name or value that cannot be stored returns false without taking the lock or touching the
    // file.
    return change([&](IniLines &lines) { lines.set(section, key, value); });
}

bool SuiteSettings::hasSetting(const QString &section, const QString &key) const
{
    // An unreadable file counts as having no setting.
    return stored(section, key).has_value();
}

bool SuiteSettings::DeleteSuiteSetting(const QString &section, const QString &key)
{
    // Deleting a key that is not there changes nothing, so it returns true without a write.
    return change([&](IniLines &lines) { lines.removeKey(section, key); });
}

bool SuiteSettings::DeleteSuiteSection(const QString &section)
{
    return change([&](IniLines &lines) { lines.removeSection(section); });
}

bool SuiteSettings::readTruth(const QString &section, const QString &key, bool defaultValue) const
{
    // The default goes in as text so that a missing key parses back to it; stored text that is no
    // truth value also gives defaultValue.
    return parseTruth(GetSuiteSetting(section, key, truthText(defaultValue)))
        .value_or(defaultValue);
}

qint64 SuiteSettings::readNumber(const QString &section, const QString &key,
                                 qint64 defaultValue) const
{
    // As in readTruth: a missing key or text that is no whole number gives defaultValue.
    return parseWholeNumber(GetSuiteSetting(section, key, QString::number(defaultValue)))
        .value_or(defaultValue);
}

bool SuiteSettings::saveTruth(const QString &section, const QString &key, bool value)
{
    return SaveSuiteSetting(section, key, truthText(value));
}

bool SuiteSettings::saveNumber(const QString &section, const QString &key, qint64 value)
{
    return SaveSuiteSetting(section, key, QString::number(value));
}

QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> parseTruth(const QString &text)
{
    // Blanks around the stored text are ignored before it is matched against the True and False
    // texts.
    return ValueText::truth(QStringView(text).trimmed(), QLatin1String("True"),
                            QLatin1String("False"));
}

std::optional<qint64> parseWholeNumber(const QString &text)
{
    return ValueText::wholeNumber(text);
}
