#include "VersionFile.h"

#include "Cp1252.h"
#include "DelimitedText.h"
#include "FileLayer.h"
#include "InstallFolder.h"

#include <cmath>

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

int iconNumber(QStringView record)
{
    const qsizetype last = record.lastIndexOf(QLatin1Char('>'));
    QStringView tail = record.mid(last + 1);
    if (tail.isEmpty())
        return 3;
    tail.chop(1);
    bool ok = false;
    const double d = tail.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 3;
    const double n = std::nearbyint(d); // a whole number, halves to even
    if (n < -32768 || n > 32767 || n < 1 || n > 22)
        return 3;
    return int(n);
}

std::optional<Row> parseRecord(QStringView s)
{
    qsizetype gt = s.indexOf(QLatin1Char('>'));
    if (gt < 0)
        return std::nullopt;
    const int icon = iconNumber(s);
    Row row;
    bool haveRow = false;
    qsizetype pos = 0; // where the rest of the record begins
    // Field n stands between the first ">" and the first "<" of the rest; the rest then
    // begins after that "<". Both are found once each, so the parse is linear.
    for (int n = 1; gt >= 0 && n <= 4; ++n) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            break; // a ">" with no "<" after it: the record ends here
        // A "<" before the ">" leaves the field empty.
        const QString field = lt > gt ? s.mid(gt + 1, lt - gt - 1).toString() : QString();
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
            gt = s.indexOf(QLatin1Char('>'), pos);
    }
    // Fields after the fourth are ignored.
    if (!haveRow)
        return std::nullopt;
    return row;
}

QList<Row> parseFile(const QByteArray &bytes, const QDate &today)
{
    QList<Row> rows;
    DelimitedReader reader(Cp1252::decode(bytes));
    while (const auto field = reader.next()) {
        const auto plain = unscramble(field->text);
        const QString record = plain ? *plain : fallbackRecord(today);
        if (auto row = parseRecord(record))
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
