/*
 * Checks saving names one character at a time, turns a stored name into one the program can use
 * (or the kind's default), and proposes the next numbered bitmap name by scanning the Pictures
 * folder. NextSaveName calls isNumericText on each trailing part of a matching file's base name,
 * keeps the largest value, and numberText writes one more than it back as text.
 */
#include "SavingNames.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace SavingNames {

QString invalidCharacters()
{
    return QStringLiteral("\"*<>/\\:?|");
}

bool IsBlankName(const QString &s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool HasInvalidFileChars(const QString &s)
{
    const QString bad = invalidCharacters();
    for (const QChar c : s)
        if (bad.contains(c))
            return true;
    return false;
}

bool ValidateSavingNames(const QStringList &names)
{
    for (const QString &n : names)
        if (IsBlankName(n) || HasInvalidFileChars(n))
            return false;
    return true;
}

QString defaultName(CaptureKind kind)
{
    switch (kind) {
    case CaptureKind::Bottom:
        return QStringLiteral("Bot");
    case CaptureKind::Top:
        return QStringLiteral("Top");
    case CaptureKind::End:
        return QStringLiteral("End");
    }
    return QStringLiteral("Top");
}

QString usableName(CaptureKind kind, const QString &stored)
{
    bool control = false;
    // Once a character below 0x20 or equal to 0x7f is seen, control stays true for the rest of the
    // loop.
    for (const QChar c : stored)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
    // The length test uses the same MaxLength limit as the dialog, so a long stored name also
    // falls back to the default.
    if (IsBlankName(stored) || HasInvalidFileChars(stored) || stored.size() > MaxLength || control)
        return defaultName(kind);
    return stored;
}

bool isNumericText(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    // At most one leading sign is taken. A text that holds only "+" or "-" has no digits, so it
    // returns false.
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits count, so digits from other scripts make the text non-numeric. A
        // second point also fails the test: "1.2.3" is false.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

namespace {
QString numberText(double v)
{
    // A whole value below 1e15 is written through qint64, so 8.0 gives "8" with no exponent or
    // fraction. Other values keep up to 15 significant digits.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}
} // namespace

QString NextSaveName(const QString &name, const QString &picturesFolder)
{
    double max = 0;
    const QDir dir(picturesFolder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : files) {
        if (!info.isFile())
            continue;
        const QString file = info.fileName();
        // The length test keeps only names long enough to hold name plus ".bmp". The prefix and
        // suffix tests ignore letter case.
        if (file.size() < name.size() + 4 || !file.startsWith(name, Qt::CaseInsensitive) ||
            !file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
            continue;
        const QString base = file.left(file.lastIndexOf(QLatin1Char('.')));
        // The suffix grows leftward from the last character and the loop stops at the first suffix
        // that is not numeric. For "Top007" the suffixes "7", "07" and "007" all count, and "p007"
        // stops the loop, so max is 7. For "Top7a" the suffix "a" stops it at once.
        for (qsizetype i = base.size() - 1; i >= 0; --i) {
            const QString s = base.mid(i);
            if (!isNumericText(s))
                break;
            const double value = s.trimmed().toDouble();
            if (value > max)
                max = value;
        }
    }
    // If no value reaches 1, as with Top0.bmp only, the proposal is name followed by "1".
    if (max >= 1)
        return name + numberText(max + 1);
    return name + QLatin1Char('1');
}

} // namespace SavingNames
