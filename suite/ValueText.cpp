/*
 * Reads truth values and whole numbers from their stored text, with each caller naming its own
 * words for true and false.
 */
#include "ValueText.h"

namespace ValueText {

std::optional<bool> numberTruth(QStringView text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

std::optional<bool> truth(QStringView text, QLatin1String trueWord, QLatin1String falseWord)
{
    // The text is compared untrimmed, so " True " falls through to numberTruth and is read as no
    // number.
    if (text.compare(trueWord, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(falseWord, Qt::CaseInsensitive) == 0)
        return false;
    return numberTruth(text);
}

std::optional<qint64> wholeNumber(QStringView text, qsizetype maxLength)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || (maxLength >= 0 && t.size() > maxLength))
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        // A sign only at index 0 and digits elsewhere, so "1e3" and "1.0" are rejected; "-" alone
        // passes here but toLongLong fails on it.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // Overflow such as "9223372036854775808" leaves ok false, giving nullopt.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace ValueText
