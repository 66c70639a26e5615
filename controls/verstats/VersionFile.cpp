#include "VersionFile.h"

#include "Cp1252.h"
#include "FileLayer.h"
#include "InstallFolder.h"

#include <cmath>
#include <cstring>

namespace VersionFile {
namespace {

// The key's character codes, or nullopt when it has a character the code page lacks.
std::optional<QByteArray> keyCodes(const QString &key)
{
    const QString k = key.isEmpty() ? builtInKey() : key;
    if (!Cp1252::canEncode(k))
        return std::nullopt;
    return Cp1252::encode(k);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The field as the line holds it: in double quotes when it can be, else as it is when
// reading gives it back unchanged; nullopt when neither works.
std::optional<QString> asField(const QString &scrambled)
{
    if (!scrambled.contains(QLatin1Char('"')))
        return QLatin1Char('"') + scrambled + QLatin1Char('"');
    const bool plainWorks = !scrambled.isEmpty() && !isBlank(scrambled.front()) &&
                            scrambled.front() != QLatin1Char('"') && !isBlank(scrambled.back()) &&
                            !scrambled.contains(QLatin1Char(',')) &&
                            !scrambled.contains(QLatin1Char('\r')) &&
                            !scrambled.contains(QLatin1Char('\n'));
    if (plainWorks)
        return scrambled;
    return std::nullopt;
}

} // namespace

std::optional<QString> unscramble(QStringView text, const QString &key)
{
    const auto k = keyCodes(key);
    if (!k || !Cp1252::canEncode(text.toString()))
        return std::nullopt;
    const QByteArray codes = Cp1252::encode(text.toString());
    QByteArray plain(codes.size(), Qt::Uninitialized);
    const qsizetype keyLength = k->size();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        int v = int(quint8(codes.at(i))) - int(quint8(k->at(i % keyLength)));
        if (v < 11)
            v += 245;
        if (v < 0 || v > 255)
            return std::nullopt;
        plain[i] = char(v);
    }
    return Cp1252::decode(plain);
}

std::optional<QString> scramble(QStringView plain, const QString &key)
{
    const auto k = keyCodes(key);
    const QString text = plain.toString();
    if (!k || !Cp1252::canEncode(text))
        return std::nullopt;
    const QByteArray codes = Cp1252::encode(text);
    QByteArray scrambled(codes.size(), Qt::Uninitialized);
    const qsizetype keyLength = k->size();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int v = int(quint8(codes.at(i)));
        const int keyCode = int(quint8(k->at(i % keyLength)));
        // Codes below 11 read back 245 higher; a sum past 255 goes round to 11 and up,
        // which reads back below 11 and so 245 higher again.
        if (v < 11)
            return std::nullopt;
        int c = v + keyCode;
        if (c > 255)
            c -= 245;
        if (c < 0 || c > 255 || c - keyCode + (c - keyCode < 11 ? 245 : 0) != v)
            return std::nullopt;
        scrambled[i] = char(c);
    }
    return Cp1252::decode(scrambled);
}

QString fallbackRecord(const QDate &today)
{
    return QStringLiteral(">1.0.000<>") + today.toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral("<>Internal Errors Loading Information<>1<");
}

namespace {

// The parse of one unscrambled record, over any text: find(c, from) finds a character
// from a position (-1 when there is none), text(from, length) gives a field.
template <typename Find, typename Text> std::optional<Row> parseWith(Find find, Text text, int icon)
{
    qsizetype gt = find('>', 0);
    if (gt < 0)
        return std::nullopt;
    Row row;
    bool haveRow = false;
    qsizetype pos = 0; // where the rest of the record begins
    // Field n stands between the first ">" and the first "<" of the rest; the rest then
    // begins after that "<". Each character is looked at a bounded number of times, so
    // the parse is linear.
    for (int n = 1; gt >= 0 && n <= 4; ++n) {
        const qsizetype lt = find('<', pos);
        if (lt < 0)
            break; // a ">" with no "<" after it: the record ends here
        // A "<" before the ">" leaves the field empty.
        const QString field = lt > gt ? text(gt + 1, lt - gt - 1) : QString();
        switch (n) {
        case 1:
            row.version = field;
            row.icon = icon;
            haveRow = true;
            break;
        case 2:
            row.date = field;
            break;
        case 3:
            row.stats = field;
            break;
        default:
            row.iconText = field;
            break;
        }
        pos = lt + 1;
        if (gt < pos)
            gt = find('>', pos);
    }
    // Fields after the fourth are ignored.
    if (!haveRow)
        return std::nullopt;
    return row;
}

int iconOfTail(const QString &tailWithFinal)
{
    if (tailWithFinal.isEmpty())
        return 3;
    bool ok = false;
    const double d = tailWithFinal.chopped(1).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 3;
    const double n = std::nearbyint(d); // a whole number, halves to even
    if (n < -32768 || n > 32767 || n < 1 || n > 22)
        return 3;
    return int(n);
}

// The same parse over an unscrambled record's bytes (Windows-1252).
std::optional<Row> parseRecordBytes(const char *d, qsizetype size)
{
    const auto find = [d, size](char c, qsizetype from) -> qsizetype {
        if (from >= size)
            return -1;
        const void *p = std::memchr(d + from, c, size_t(size - from));
        return p ? static_cast<const char *>(p) - d : -1;
    };
    const auto text = [d](qsizetype from, qsizetype length) {
        return Cp1252::decode(QByteArray(d + from, length));
    };
    if (find('>', 0) < 0)
        return std::nullopt;
    qsizetype last = size - 1;
    while (last >= 0 && d[last] != '>')
        --last;
    return parseWith(find, text, iconOfTail(text(last + 1, size - last - 1)));
}

// The next delimited field of bytes from pos, as the suite's delimited text fields are
// read (DelimitedReader): blanks before a field skipped, a field ends at a comma or a
// line end, a field in double quotes runs to the closing quote and what follows it up
// to the delimiter is dropped, an unquoted field loses its trailing blanks. False at the
// end.
bool nextField(const char *d, qsizetype size, qsizetype &pos, qsizetype &start, qsizetype &end)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    while (pos < size && blank(d[pos]))
        ++pos;
    if (pos >= size)
        return false;
    if (d[pos] == '"') {
        start = pos + 1;
        const void *q = start < size ? std::memchr(d + start, '"', size_t(size - start)) : nullptr;
        end = q ? static_cast<const char *>(q) - d : size;
        pos = q ? end + 1 : size;
        while (pos < size && d[pos] != ',' && !lineEnd(d[pos]))
            ++pos;
    } else {
        start = pos;
        while (pos < size && d[pos] != ',' && !lineEnd(d[pos]))
            ++pos;
        end = pos;
        while (end > start && blank(d[end - 1]))
            --end;
    }
    if (pos < size) {
        if (d[pos] == ',') {
            ++pos;
        } else {
            if (d[pos] == '\r')
                ++pos;
            if (pos < size && d[pos] == '\n')
                ++pos;
        }
    }
    return true;
}

} // namespace

int iconNumber(QStringView record)
{
    return iconOfTail(record.mid(record.lastIndexOf(QLatin1Char('>')) + 1).toString());
}

std::optional<Row> parseRecord(QStringView s)
{
    const auto find = [s](char c, qsizetype from) { return s.indexOf(QLatin1Char(c), from); };
    const auto text = [s](qsizetype from, qsizetype length) {
        return s.mid(from, length).toString();
    };
    return parseWith(find, text, iconNumber(s));
}

QStringList fieldsOf(const QByteArray &bytes)
{
    QStringList fields;
    qsizetype pos = 0, start = 0, end = 0;
    while (nextField(bytes.constData(), bytes.size(), pos, start, end))
        fields << Cp1252::decode(bytes.mid(start, end - start));
    return fields;
}

QList<Row> parseFile(const QByteArray &bytes, const QDate &today)
{
    // Straight on the bytes: the delimiters and the record's marks are ASCII, and every
    // byte is one character of the code page.
    const QByteArray key = Cp1252::encode(builtInKey());
    const qsizetype keyLength = key.size();
    const char *keyCodes = key.constData();
    QList<Row> rows;
    QByteArray plain;
    const char *d = bytes.constData();
    qsizetype pos = 0, start = 0, end = 0;
    while (nextField(d, bytes.size(), pos, start, end)) {
        const qsizetype length = end - start;
        plain.resize(length);
        char *out = plain.data();
        bool ok = true;
        const char *in = d + start;
        for (qsizetype i = 0, k = 0; i < length; ++i) {
            int v = int(quint8(in[i])) - int(quint8(keyCodes[k]));
            if (++k == keyLength)
                k = 0;
            if (v < 11)
                v += 245;
            if (v < 0 || v > 255)
                ok = false;
            out[i] = char(v);
        }
        // A field that cannot be unscrambled shows as the fallback row.
        const std::optional<Row> row =
            ok ? parseRecordBytes(plain.constData(), length) : parseRecord(fallbackRecord(today));
        if (row)
            rows.append(std::move(*row));
    }
    return rows;
}

ReadOutcome read(const QString &path, const QDate &today, qint64 limit)
{
    ReadOutcome out;
    if (path.isEmpty()) {
        out.result = PassedEmptyString;
        return out;
    }
    if (!FileOrFolderExists(path)) {
        out.result = FileNotFound;
        return out;
    }
    const FileLayer::ReadResult file = FileLayer::readRegularFile(path, limit);
    if (!file.ok) {
        out.result = InternalError;
        out.error = file.error;
        return out;
    }
    out.rows = parseFile(file.bytes, today);
    return out;
}

WriteOutcome fileBytes(const QStringList &records, const QString &key)
{
    WriteOutcome out;
    QString text;
    for (int i = 0; i < records.size(); ++i) {
        const QString &record = records.at(i);
        const auto scrambled = scramble(record, key);
        if (!scrambled) {
            out.ok = false;
            out.line = i + 1;
            out.error = Cp1252::canEncode(record)
                            ? QStringLiteral("a control character (code below 11) cannot be "
                                             "written")
                            : QStringLiteral("characters that Windows-1252 lacks: ") +
                                  Cp1252::lacking(record).join(QLatin1Char(' '));
            return out;
        }
        const auto field = asField(*scrambled);
        if (!field) {
            out.ok = false;
            out.line = i + 1;
            out.error = QStringLiteral("its scrambled form holds a double quote and needs quotes "
                                       "(change a character of it)");
            return out;
        }
        text += *field;
        text += QLatin1String("\r\n");
    }
    out.bytes = Cp1252::encode(text);
    return out;
}

} // namespace VersionFile
