/*
 * Reads fields one at a time, delimited by commas and line ends, while tracking the physical line
 * number; the writer builds its records by appending to one string.
 */
#include "DelimitedText.h"

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

DelimitedReader::DelimitedReader(QString text) : m_text(std::move(text)) {}

bool DelimitedReader::atEnd() const
{
    // Looks ahead over blanks only, without moving the position: a line end that is still left
    // counts as more input, and next then returns an empty field for it.
    qsizetype p = m_pos;
    while (p < m_text.size() && isBlank(m_text.at(p)))
        ++p;
    return p >= m_text.size();
}

void DelimitedReader::skipBlanks()
{
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
}

void DelimitedReader::skipLineEnd()
{
    // CR LF, a lone CR and a lone LF each count as one line end and add one to the line number.
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
    ++m_line;
}

std::optional<DelimitedReader::Field> DelimitedReader::next()
{
    skipBlanks();
    if (m_pos >= m_text.size())
        return std::nullopt;

    Field field;
    field.line = m_line;
    if (m_text.at(m_pos) == QLatin1Char('"')) {
        field.quoted = true;
        const qsizetype start = m_pos + 1;
        // When the closing quote is missing, the field runs to the end of the text and is marked
        // unterminated.
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), start);
        const qsizetype end = close < 0 ? m_text.size() : close;
        field.text = m_text.mid(start, end - start);
        field.terminated = close >= 0;
        // Line feeds inside the quoted text are counted so that the line number of the next field
        // stays right.
        m_line += static_cast<int>(field.text.count(QLatin1Char('\n')));
        m_pos = close < 0 ? m_text.size() : close + 1;
        // Anything after the closing quote up to the delimiter is not part of the field.
        while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') &&
               !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char(',') &&
               !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        qsizetype end = m_pos;
        // Trailing blanks are trimmed here; skipBlanks has already skipped the leading ones.
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        field.text = m_text.mid(start, end - start);
    }
    // Consumes one delimiter; at the end of the text nothing is consumed and the line number does
    // not change.
    if (m_pos < m_text.size()) {
        if (m_text.at(m_pos) == QLatin1Char(','))
            ++m_pos;
        else
            skipLineEnd();
    }
    return field;
}

QStringList DelimitedReader::readAll()
{
    QStringList out;
    while (auto f = next())
        out << f->text;
    return out;
}

bool DelimitedWriter::writeString(const QString &text)
{
    if (!canQuote(text))
        return false;
    // The text hello becomes the record "hello" followed by CR LF.
    m_text += QLatin1Char('"') + text + QLatin1String("\"\r\n");
    return true;
}

void DelimitedWriter::writeTruth(bool value)
{
    m_text += value ? QLatin1String("#TRUE#\r\n") : QLatin1String("#FALSE#\r\n");
}

void DelimitedWriter::writeNumber(qint64 value)
{
    m_text += QString::number(value) + QLatin1String("\r\n");
}
