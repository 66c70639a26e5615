#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The delimited text fields of the suite's plain text files.
//
// Reading: blanks before a field are skipped; a field ends at a comma or a line end
// (CR LF, CR or LF); a field that begins with a double quote runs to the closing
// quote, line ends included, and the quotes are removed (what follows the closing
// quote up to the next comma or line end is skipped). An unquoted field loses its
// trailing blanks.
class DelimitedReader
{
public:
    struct Field
    {
        QString text;
        bool quoted = false;
        bool terminated = true; // false for a quoted field whose closing quote is missing
        int line = 0;           // physical line (1-based) where the field begins
    };

    explicit DelimitedReader(QString text);

    bool atEnd() const;
    // The next field, or nullopt at the end of the text.
    std::optional<Field> next();
    // Every remaining field's text.
    QStringList readAll();
    int line() const { return m_line; }

private:
    void skipBlanks();
    void skipLineEnd();

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// Writing: one record per value, each ended by CR LF.
class DelimitedWriter
{
public:
    // A quoted string; false (and nothing written) when the text holds a double quote.
    bool writeString(const QString &text);
    void writeTruth(bool value); // #TRUE# / #FALSE#
    void writeNumber(qint64 value);
    QString text() const { return m_text; }

    static bool canQuote(const QString &text) { return !text.contains(QLatin1Char('"')); }

private:
    QString m_text;
};
