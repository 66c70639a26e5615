/*
 * Rewrites the update list in two passes over the file. The first pass reads fields through
 * DelimitedStream and tests each non-empty path with the caller's exists function, stopping at the
 * first one that is missing. The second pass reopens the file and sends every field through
 * rebasedLine, collecting the lines into chunks for an atomic writer. DelimitedStream refills a 64
 * KiB buffer from its source only when it runs out, so no list is ever held whole. A field that is
 * too long or cannot be written ends the rewrite before commit().
 */
#include "UpdateList.h"

#include "CleanerRules.h"
#include "Cp1252.h"
#include "FileLayer.h"
#include "InstallFolder.h"

#include <cerrno>

DelimitedStream::DelimitedStream(Source source, qsizetype maxField)
    : m_source(std::move(source)), m_maxField(maxField)
{
}

int DelimitedStream::peek()
{
    // The buffer is refilled only when it is used up; once m_end is set, the source is never
    // called again.
    if (m_pos >= m_buffer.size()) {
        if (m_end)
            return -1;
        m_buffer.resize(65536);
        m_pos = 0;
        const qint64 n = m_source(m_buffer.data(), m_buffer.size());
        // A count of 0 is the normal end and a negative count is a failure; clearing the buffer
        // makes every later peek return -1.
        if (n <= 0) {
            m_failed = n < 0;
            m_end = true;
            m_buffer.clear();
            return -1;
        }
        // Truncating to the count read keeps m_pos from reaching the unused tail of the 65536-byte
        // buffer.
        m_buffer.truncate(qsizetype(n));
    }
    // The cast to unsigned char keeps bytes above 127, such as Windows-1252 letters, from turning
    // negative and being read as the end of the text.
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

std::optional<DelimitedStream::Field> DelimitedStream::next()
{
    auto isBlank = [](int c) { return c == ' ' || c == '\t'; };
    auto endsField = [](int c) { return c < 0 || c == ',' || c == '\r' || c == '\n'; };
    while (isBlank(peek()))
        advance();
    if (peek() < 0)
        return std::nullopt;

    QByteArray bytes;
    bool tooLong = false;
    // Bytes past m_maxField are still consumed but not kept, so the parser still reaches the
    // delimiter and the field comes back cut, with tooLong set.
    auto keep = [&](int c) {
        if (bytes.size() < m_maxField)
            bytes.append(char(c));
        else
            tooLong = true;
    };
    if (peek() == '"') {
        advance();
        int c;
        // Inside quotes, commas and line breaks are part of the field. A quote that is never
        // closed runs to the end of the text.
        while ((c = peek()) >= 0 && c != '"') {
            keep(c);
            advance();
        }
        if (c == '"')
            advance();
        // Anything after the closing quote up to the delimiter is not part of the field.
        while (!endsField(peek()))
            advance();
    } else {
        int c;
        while (!endsField(c = peek())) {
            keep(c);
            advance();
        }
        // An unquoted field loses its trailing blanks (cut ones included).
        while (!bytes.isEmpty() && isBlank(bytes.back()))
            bytes.chop(1);
    }
    // Exactly one delimiter is consumed, with CR LF counting as one, so "a\r\nb" gives two fields
    // and no empty field between them.
    const int c = peek();
    if (c == ',') {
        advance();
    } else if (c == '\r') {
        advance();
        if (peek() == '\n')
            advance();
    } else if (c == '\n') {
        advance();
    }
    // When the source fails partway through, the partly read field is dropped rather than
    // returned.
    if (m_failed)
        return std::nullopt;
    return Field{Cp1252::decode(bytes), tooLong};
}

namespace UpdateList {
namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The bytes of one line that reads back as the one field text; nullopt when no line can.
std::optional<QByteArray> lineOf(const QString &text)
{
    // Quoting is needed for anything the unquoted reading would change: a delimiter, a leading
    // quote, or a blank at either end, since unquoted fields lose their edge blanks. A quoted
    // field cannot hold a quote, because reading stops at the first one. Example: "/a/y " is
    // written as "\"/a/y \"\r\n".
    if (!Cp1252::canEncode(text))
        return std::nullopt;
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\r')) ||
                       text.contains(QLatin1Char('\n')) || text.startsWith(QLatin1Char('"')) ||
                       (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())));
    if (!quote)
        return Cp1252::encode(text) + "\r\n";
    if (text.contains(QLatin1Char('"')))
        return std::nullopt;
    return '"' + Cp1252::encode(text) + "\"\r\n";
}
} // namespace

std::optional<QByteArray> rebasedLine(const QString &folder, const QString &field)
{
    // Example: folder "/apps/Card" and field "D:\Old\Sounds\click.wav" give the name click.wav and
    // the extension wav, which maps to ASounds, so the line is "/apps/Card/ASounds/click.wav\r\n".
    const QString name = baseNameOfAnyPath(field);
    if (field.isEmpty() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return lineOf(field);
    // A name with no dot has no extension and goes straight into the folder.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString sub = dot < 0 ? QString() : CleanerRules::subfolderOfExtension(name.mid(dot + 1));
    QString path = folder;
    if (!sub.isEmpty())
        path += QLatin1Char('/') + sub;
    return lineOf(path + QLatin1Char('/') + name);
}

Outcome RebaseUpdateList(const QString &folder, const std::function<bool(const QString &)> &exists)
{
    const QString path = folder + QLatin1Char('/') + kFileName;
    FileLayer::RegularFileReader reader;
    // ENOENT separates a list that is absent from any other failure to open it.
    if (!reader.open(path, true))
        return reader.errorNumber() == ENOENT ? Outcome::Missing : Outcome::Unreadable;
    auto source = [&reader](char *data, qint64 max) { return reader.read(data, max); };

    // First pass: is there a path that does not exist?
    bool missing = false;
    {
        DelimitedStream fields(source, CleanerRules::kMaxPathLength);
        while (auto f = fields.next()) {
            if (f->tooLong)
                return Outcome::KeptTooLong;
            // Empty fields are skipped only in the check; the second pass still writes each of
            // them as a bare line break.
            if (f->text.isEmpty())
                continue;
            if (!exists(f->text)) {
                missing = true;
                break;
            }
        }
        if (fields.failed())
            return Outcome::Unreadable;
    }
    if (!missing)
        return Outcome::AllExist;

    // Second pass: the new list, from the list itself, written beside it and put in its
    // place only when complete.
    if (!reader.open(path, true))
        return Outcome::Unreadable;
    FileLayer::AtomicFileWriter writer(path);
    if (!writer.open())
        return Outcome::WriteFailed;
    // The source lambda holds the reader by reference, so this new stream reads the file that was
    // just reopened, starting from the beginning.
    DelimitedStream fields(source, CleanerRules::kMaxPathLength);
    QByteArray chunk;
    while (auto f = fields.next()) {
        // Every early return from here on skips writer.commit().
        if (f->tooLong)
            return Outcome::KeptTooLong;
        const auto line = rebasedLine(folder, f->text);
        if (!line)
            return Outcome::KeptUnwritable;
        chunk += *line;
        // Lines are flushed in chunks of about 64 KiB, so memory stays bounded however long the
        // list is.
        if (chunk.size() >= 65536) {
            if (!writer.write(chunk))
                return Outcome::WriteFailed;
            chunk.clear();
        }
    }
    if (fields.failed())
        return Outcome::Unreadable;
    // The last, partly filled chunk is written before the commit.
    if ((!chunk.isEmpty() && !writer.write(chunk)) || !writer.commit())
        return Outcome::WriteFailed;
    return Outcome::Rebased;
}

} // namespace UpdateList
