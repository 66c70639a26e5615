#pragma once

#include <QByteArray>
#include <QString>

// A project file in profile text: "[section]" lines followed by "key=value" lines,
// Windows-1252, CR LF. Reading and writing keep every byte that is not changed:
//  - section and key names match ignoring letter case; the first match counts;
//  - a value read is trimmed of blanks and tabs, loses one pair of enclosing double
//    quotes, and is cut to 254 characters; a missing key or section gives the default;
//  - writing an existing key replaces its line in place by "key=value" (the line end
//    stays); a missing key is appended after the last non-empty line of its section; a
//    missing section is appended at the end of the file as "[name]" on its own line;
//  - CR LF ends every line written; a last line without a line end gets CR LF before
//    anything is appended after it. LF-only input is read alike.
class ProfileFile
{
public:
    static constexpr int MaxValueLength = 254;

    ProfileFile() = default;
    explicit ProfileFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray &bytes() const { return m_bytes; }

    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    bool hasKey(const QString &section, const QString &key) const;
    // Value is written as given (line ends inside it become blanks).
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    QByteArray m_bytes;
};
