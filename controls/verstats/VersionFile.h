#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Version statistics files: the rows a VerstatsX list shows, written by verstats-write.
//
// The file is Windows-1252 text of delimited fields (a field ends at a comma or a line
// end; a field in double quotes may hold commas and line ends; blanks before a field are
// skipped). Each field is one scrambled record. Unscrambled, a record is
//     >version<>date<>remark<>icon<
// each field between a ">" and the next "<"; the icon is a number from 1 to 22.
//
// Scrambling shifts each character code up by the code of the next key character (the
// key repeats); a code that would pass 255 goes round to 11 and up. The built-in key is
// the same for the list and the writer.
namespace VersionFile {

inline QString builtInKey()
{
    return QStringLiteral("KSTRL");
}

// The list's row of one record.
struct Row
{
    QString version;  // the row's text
    QString date;     // sub-item 1
    QString stats;    // sub-item 2
    QString iconText; // sub-item 3: the fourth field as it is
    int icon = 3;     // the status picture, 1 to 22
};

// DisplayVersions' results.
enum Result : qint32
{
    Success = 0,
    FileNotFound = 1,
    InternalError = 2,
    PassedEmptyString = 3
};

// The longest file read (larger ones give InternalError): a bound against pipes,
// devices and runaway files, far above any real version history.
constexpr qint64 ReadLimit = 128 * 1024 * 1024;

// The plain text of a scrambled field, or nullopt when a character cannot be unscrambled
// (a code outside the code page). An empty key means the built-in key.
std::optional<QString> unscramble(QStringView text, const QString &key = {});
// The scrambled form of a plain record, or nullopt when a character cannot be written (a
// code below 11, or a character the code page lacks).
std::optional<QString> scramble(QStringView plain, const QString &key = {});
// The record that stands for a field that could not be unscrambled: version 1.0.000,
// today's date (MM/dd/yyyy), "Internal Errors Loading Information", icon 1.
QString fallbackRecord(const QDate &today);

// The icon number of an unscrambled record: the characters after its last ">" without
// the final one, as a 16-bit whole number from 1 to 22; 3 when they are none.
int iconNumber(QStringView record);
// The row of one unscrambled record, or nullopt when it adds none (no ">" at all, or a
// ">" with no "<" after it before the first field is complete). Linear in its length;
// a ">" without a "<" after it ends the record there.
std::optional<Row> parseRecord(QStringView record);

// The delimited fields of a file's bytes, as the suite's DelimitedReader reads them.
QStringList fieldsOf(const QByteArray &bytes);
// The rows of a whole file's bytes, in order.
QList<Row> parseFile(const QByteArray &bytes, const QDate &today);

struct ReadOutcome
{
    Result result = Success;
    QList<Row> rows;
    QString error; // why the file could not be read
};
// DisplayVersions' reading: the result and the rows of the file at path. Only a regular
// file of at most limit bytes is read (a link is followed to one); a named pipe, a
// device or a folder gives InternalError without being opened or waited for.
ReadOutcome read(const QString &path, const QDate &today, qint64 limit = ReadLimit);

// The writer: each plain record scrambled into one line ended by CR LF. Fails on the
// first record that cannot be written (line is its 1-based number).
struct WriteOutcome
{
    bool ok = true;
    QByteArray bytes;
    int line = 0;
    QString error;
};
WriteOutcome fileBytes(const QStringList &records, const QString &key = {});

} // namespace VersionFile
