/*
 * Decides which uninstall entries, setup logs and file extensions belong to the product, and looks
 * up whether a path exists. The functions are pure tests on text, except lookUp, which asks the
 * file system without changing it. confirmsProduct splits raw Windows-1252 bytes into lines and
 * hands each line to an optional callback, so a caller can show lines as they are read.
 */
#include "CleanerRules.h"

#include "Cp1252.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace CleanerRules {

bool isSetupToolkitEntry(const QString &name)
{
    // A name shorter than seven characters never matches, because left then returns the whole
    // name.
    return name.left(7).toUpper() == QLatin1String("ST6UNST");
}

bool isProductEntry(const QString &displayName)
{
    return displayName.startsWith(QLatin1String("Trayline"), Qt::CaseSensitive);
}

QString ReplaceQuotes(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

std::optional<QString> logPathOfCommand(const QString &command)
{
    const qsizetype quote = command.indexOf(QLatin1Char('"'));
    if (quote < 0)
        return std::nullopt;
    // mid keeps the opening quote itself, and ReplaceQuotes then drops it along with every other
    // double quote.
    return ReplaceQuotes(command.mid(quote).trimmed());
}

QString folderOfPath(const QString &path)
{
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // For "C:\App\x.log" the cut falls at the last backslash and gives "C:\App". A path whose only
    // separator is its first character also gives an empty folder.
    return cut < 0 ? QString() : path.left(cut);
}

QString subfolderOfExtension(const QString &ext)
{
    if (ext == QLatin1String("jpg"))
        return QStringLiteral("Buttons");
    for (const char *e : {"QMX", "qmx", "tlptmp", "CDL", "cdl", "tlp"})
        if (ext == QLatin1String(e))
            return QStringLiteral("Templates");
    if (ext == QLatin1String("wav"))
        return QStringLiteral("ASounds");
    if (ext == QLatin1String("ico"))
        return QStringLiteral("Iconstamps");
    return {};
}

Existence lookUp(const QString &path)
{
    // An empty path, a relative path or one with a NUL reports "not there" without an error.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return {};
    struct stat st
    {
    };
    // lstat does not follow a final link, so a dangling link still counts as existing.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return {true, {}};
    const int e = errno;
    // A missing entry, or a non-folder partway along the path, just means absent.
    if (e == ENOENT || e == ENOTDIR)
        return {};
    return {false, SuiteErrors::fromErrno(e)};
}

bool confirmsProduct(const QByteArray &firstPart, bool truncated,
                     const std::function<void(const QString &line)> &eachLine)
{
    QByteArray text = firstPart;
    if (truncated) {
        const qsizetype end = std::max(text.lastIndexOf('\n'), text.lastIndexOf('\r'));
        // Keeps the text up to and including the last CR or LF. A part with no line break keeps
        // nothing, so the result is false.
        text.truncate(end < 0 ? 0 : end + 1);
    }
    QString last;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n')
            ++end;
        last = Cp1252::decode(text.mid(pos, end - pos));
        if (eachLine)
            eachLine(last);
        // A line ends at CR, LF or CR LF.
        pos = end;
        if (pos < text.size() && text.at(pos) == '\r') {
            ++pos;
            if (pos < text.size() && text.at(pos) == '\n')
                ++pos;
        } else if (pos < text.size()) {
            ++pos; // LF
        }
        // Stopping here leaves the title line in last. Without a title line, last is the final
        // line read; with no lines at all it stays empty and nothing is confirmed.
        if (last.contains(QLatin1String("CONFIG: Title:"), Qt::CaseInsensitive))
            break;
    }
    return last.contains(QLatin1String("Trayline"), Qt::CaseInsensitive);
}

} // namespace CleanerRules
