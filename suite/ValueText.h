#pragma once

#include <QLatin1String>
#include <QStringView>

#include <optional>

// The text forms of truth values and whole numbers, as the settings store and the table
// list document read them. Each reader names its own words for true and false.
namespace ValueText {

// A number as the C locale writes it ("0", "-1", "2.5", "1e3"), blanks around allowed:
// true when it is not 0; nullopt when the text is no number.
std::optional<bool> numberTruth(QStringView text);

// The text equal to trueWord or falseWord, ignoring letter case and compared as given
// (the caller trims when blanks are allowed), or else a number as numberTruth reads it.
std::optional<bool> truth(QStringView text, QLatin1String trueWord, QLatin1String falseWord);

// A whole number in decimal digits with an optional leading sign, blanks around allowed;
// nullopt for anything else, for a number outside 64 bits and, when maxLength is not
// negative, for a text longer than maxLength once trimmed.
std::optional<qint64> wholeNumber(QStringView text, qsizetype maxLength = -1);

} // namespace ValueText
