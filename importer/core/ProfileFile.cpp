#include "ProfileFile.h"

#include "Cp1252.h"

#include <QList>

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

QByteArray trimmedBlanks(const QByteArray &b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && isBlank(b.at(s)))
        ++s;
    while (e > s && isBlank(b.at(e - 1)))
        --e;
    return b.mid(s, e - s);
}

// The section name of a line "[name]", or a null array when the line is none.
QByteArray sectionName(const QByteArray &text)
{
    const QByteArray t = trimmedBlanks(text);
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    const QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.isNull() ? QByteArray("") : name;
}

bool sameName(const QByteArray &bytes, const QString &name)
{
    return Cp1252::decode(trimmedBlanks(bytes)).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Found
{
    int sectionLine = -1;
    int lastContentLine = -1; // last non-empty line of the section (the header at least)
    int keyLine = -1;
    int endLine = -1; // index of the line after the section
};

Found find(const QByteArray &b, const QList<Line> &lines, const QString &section,
           const QString &key)
{
    Found f;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray text = b.mid(lines[i].start, lines[i].end - lines[i].start);
        const QByteArray name = sectionName(text);
        if (f.sectionLine < 0) {
            if (!name.isNull() && sameName(name, section)) {
                f.sectionLine = i;
                f.lastContentLine = i;
            }
            continue;
        }
        if (!name.isNull()) {
            f.endLine = i;
            return f;
        }
        if (!trimmedBlanks(text).isEmpty())
            f.lastContentLine = i;
        if (f.keyLine < 0) {
            const qsizetype eq = text.indexOf('=');
            if (eq >= 0 && sameName(text.left(eq), key))
                f.keyLine = i;
        }
    }
    if (f.sectionLine >= 0)
        f.endLine = int(lines.size());
    return f;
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
    const QByteArray text = m_bytes.mid(l.start, l.end - l.start);
    QByteArray v = trimmedBlanks(text.mid(text.indexOf('=') + 1));
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    return Cp1252::decode(v.left(MaxValueLength));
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
            m_bytes.append("\r\n" + newLine + "\r\n");
        } else {
            m_bytes.insert(after.next, newLine + "\r\n");
        }
        return;
    }
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n'))
        m_bytes += "\r\n";
    m_bytes += '[' + Cp1252::encode(section) + "]\r\n" + newLine + "\r\n";
}
