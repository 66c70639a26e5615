#include "ProfileFile.h"

#include "Cp1252.h"

#include <QByteArrayView>
#include <QList>

#include <algorithm>

namespace {

struct Line
{
    qsizetype start = 0; // first byte
    qsizetype end = 0;   // one past the last byte of the text (line end excluded)
    qsizetype next = 0;  // first byte of the next line
};

QList<Line> splitLines(const QByteArray &b)
{
    QList<Line> lines;
    qsizetype pos = 0;
    const qsizetype n = b.size();
    while (pos < n) {
        Line l;
        l.start = pos;
        qsizetype lf = b.indexOf('\n', pos);
        if (lf < 0) {
            l.end = n;
            l.next = n;
        } else {
            l.end = lf;
            l.next = lf + 1;
        }
        if (l.end > l.start && b.at(l.end - 1) == '\r')
            --l.end;
        lines << l;
        pos = l.next;
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedBlanks(QByteArrayView b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && isBlank(b.at(s)))
        ++s;
    while (e > s && isBlank(b.at(e - 1)))
        --e;
    return b.sliced(s, e - s);
}

// The section name of a line "[name]"; false when the line is no section line.
bool sectionName(QByteArrayView text, QByteArrayView &name)
{
    const QByteArrayView t = trimmedBlanks(text);
    if (t.isEmpty() || t.at(0) != '[')
        return false;
    const qsizetype close = t.indexOf(']');
    name = close < 0 ? t.sliced(1) : t.sliced(1, close - 1);
    return true;
}

// A name as the file holds it: matches ignoring letter case. One byte is one character
// in the code page, so names of different lengths never match.
struct Name
{
    explicit Name(const QString &n) : text(n.trimmed()), length(text.size()) {}
    bool matches(QByteArrayView bytes) const
    {
        const QByteArrayView t = trimmedBlanks(bytes);
        return t.size() == length &&
               Cp1252::decode(t.toByteArray()).compare(text, Qt::CaseInsensitive) == 0;
    }
    QString text;
    qsizetype length;
};

struct Found
{
    int sectionLine = -1;
    int lastContentLine = -1; // last non-empty line of the section (the header at least)
    int keyLine = -1;
};

Found find(const QByteArray &b, const QList<Line> &lines, const QString &section,
           const QString &key)
{
    Found f;
    const Name sectionWanted(section);
    const Name keyWanted(key);
    const QByteArrayView all(b);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArrayView text = all.sliced(lines[i].start, lines[i].end - lines[i].start);
        QByteArrayView name;
        const bool isSection = sectionName(text, name);
        if (f.sectionLine < 0) {
            if (isSection && sectionWanted.matches(name)) {
                f.sectionLine = i;
                f.lastContentLine = i;
            }
            continue;
        }
        if (isSection)
            return f;
        if (!trimmedBlanks(text).isEmpty())
            f.lastContentLine = i;
        if (f.keyLine < 0) {
            const qsizetype eq = text.indexOf('=');
            if (eq >= 0 && keyWanted.matches(text.first(eq)))
                f.keyLine = i;
        }
    }
    return f;
}

// Gives the last line its line end (a lone CR at the end is half of one).
void endLastLine(QByteArray &b)
{
    b += b.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
}

QByteArray cleanValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Cp1252::encode(v);
}

} // namespace

QString ProfileFile::value(const QString &section, const QString &key,
                           const QString &defaultValue) const
{
    const QList<Line> lines = splitLines(m_bytes);
    const Found f = find(m_bytes, lines, section, key);
    if (f.keyLine < 0)
        return defaultValue;
    const Line &l = lines[f.keyLine];
    const QByteArrayView text = QByteArrayView(m_bytes).sliced(l.start, l.end - l.start);
    QByteArrayView v = trimmedBlanks(text.sliced(text.indexOf('=') + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.sliced(1, v.size() - 2);
    return Cp1252::decode(v.first(std::min<qsizetype>(v.size(), MaxValueLength)).toByteArray());
}

bool ProfileFile::hasKey(const QString &section, const QString &key) const
{
    const QList<Line> lines = splitLines(m_bytes);
    return find(m_bytes, lines, section, key).keyLine >= 0;
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray newLine = Cp1252::encode(key) + '=' + cleanValue(value);
    const QList<Line> lines = splitLines(m_bytes);
    const Found f = find(m_bytes, lines, section, key);
    if (f.keyLine >= 0) {
        const Line &l = lines[f.keyLine];
        m_bytes.replace(l.start, l.end - l.start, newLine);
        return;
    }
    if (f.sectionLine >= 0) {
        const Line &after = lines[f.lastContentLine];
        if (after.next == m_bytes.size() && !m_bytes.endsWith('\n')) {
            // The section's last line is the file's last line, without a line end.
            endLastLine(m_bytes);
            m_bytes.append(newLine + "\r\n");
        } else {
            m_bytes.insert(after.next, newLine + "\r\n");
        }
        return;
    }
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n'))
        endLastLine(m_bytes);
    m_bytes += '[' + Cp1252::encode(section) + "]\r\n" + newLine + "\r\n";
}
