#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The delimited text fields of a file read piece by piece, for files too large to hold
// whole: the same fields as DelimitedReader gives for the whole text (Windows-1252).
// A field longer than maxField characters comes back cut, marked tooLong.
class DelimitedStream
{
public:
    // Fills data with at most max bytes: the count, 0 at the end, -1 on a failure.
    using Source = std::function<qint64(char *data, qint64 max)>;
    DelimitedStream(Source source, qsizetype maxField);

    struct Field
    {
        QString text;
        bool tooLong = false;
    };
    // The next field; nullopt at the end of the text or when reading failed (failed()).
    std::optional<Field> next();
    bool failed() const { return m_failed; }

private:
    int peek(); // the next byte, or -1 at the end
    void advance() { ++m_pos; }

    Source m_source;
    qsizetype m_maxField;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_end = false;
    bool m_failed = false;
};

// The update list "iupdates.dat" of the installation folder: each field the full path of
// a file an update installed. RebaseUpdateList points its paths into the installation
// folder when one of them no longer exists.
namespace UpdateList {

inline const QString kFileName = QStringLiteral("iupdates.dat");

enum class Outcome
{
    Missing,        // no list: nothing to do
    Unreadable,     // not a regular file (a link, a folder, a pipe) or a read failed
    AllExist,       // every path exists: left alone
    Rebased,        // rewritten
    KeptTooLong,    // a field longer than any path: left alone
    KeptUnwritable, // a new path the list cannot hold (Windows-1252, quotes): left alone
    WriteFailed,    // writing the new list failed: left alone
};

// The line written for field f when the installation folder is folder: the folder, the
// subfolder of the file's extension and the file's name (the text after the last '\' or
// '/'); f itself when it is empty or its name is empty, "." or "..". The line holds the
// path in double quotes when the path would not read back as one field otherwise;
// nullopt when it cannot be written at all.
std::optional<QByteArray> rebasedLine(const QString &folder, const QString &field);

// The whole rewrite: the list is read (never through a link, only a regular file) and
// checked path by path (empty fields skipped) with exists; when one is missing, the list
// is written again, every field rebased, in one atomic replacement. Anything that cannot
// be written leaves the list byte for byte as it was. A stale "iupdatesold.dat" is
// neither read nor changed.
Outcome RebaseUpdateList(const QString &folder, const std::function<bool(const QString &)> &exists);

} // namespace UpdateList
