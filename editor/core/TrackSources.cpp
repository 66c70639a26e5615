#include "TrackSources.h"

#include "Cp1252.h"
#include "FileLayer.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace TrackSources {

namespace {
// Characters the code page lacks that no decomposition brings near it.
QString nearestByTable(char32_t cp)
{
    switch (cp) {
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2015: // horizontal bar
    case 0x2212: // minus sign
        return QStringLiteral("-");
    case 0x2032: // prime
        return QStringLiteral("'");
    case 0x2033: // double prime
        return QStringLiteral("''");
    default:
        return {};
    }
}

QString nearest(char32_t cp)
{
    QString table = nearestByTable(cp);
    if (!table.isEmpty())
        return table;
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (const QChar c : decomposed) {
        if (c.isMark() || c.isSurrogate() || c == QLatin1Char('"') ||
            c.category() == QChar::Other_Control)
            continue;
        if (Cp1252::canEncode(QString(c)))
            kept += c;
    }
    return kept;
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f);
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

CleanTitle cleanTitle(const QString &title, const QString &performer, const QString &discPerformer)
{
    QString full = title.trimmed();
    if (!full.isEmpty() && !performer.trimmed().isEmpty() && !sameName(performer, discPerformer))
        full += QStringLiteral(" / ") + performer.trimmed();
    CleanTitle r;
    QString out;
    for (const char32_t cp : full.toUcs4()) {
        if (isControl(cp)) {
            out += QLatin1Char(' '); // one line
            continue;
        }
        if (cp == U'"') {
            out += QLatin1Char('\'');
            r.replaced = true;
            continue;
        }
        const QString one = QString::fromUcs4(&cp, 1);
        if (Cp1252::canEncode(one)) {
            out += one;
            continue;
        }
        r.replaced = true;
        out += nearest(cp);
    }
    out = out.simplified();
    if (out.size() > MaxTitleLength) {
        out.truncate(MaxTitleLength);
        out = out.trimmed();
        r.cut = true;
    }
    r.text = out;
    return r;
}

QString lengthText(int seconds)
{
    if (seconds <= 0)
        return QStringLiteral("N/A");
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString itemText(const QString &title, int number, const QString &length, int layout)
{
    return QStringLiteral("Title: ") + title + QStringLiteral("\nTrack: ") +
           QString::number(number) +
           (layout == 0 ? QStringLiteral("    Length: ") : QStringLiteral("\nLength: ")) + length;
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Cp1252::decode(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

namespace {
// stat() with links followed; nullopt when nothing is there.
std::optional<struct stat> statOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

QString audioProblem(const QString &path)
{
    const auto st = statOf(path);
    if (!st)
        return QStringLiteral("the file is missing");
    if (S_ISDIR(st->st_mode))
        return QStringLiteral("a folder, not an audio file");
    if (!S_ISREG(st->st_mode))
        return QStringLiteral("not a regular file (a named pipe, device or socket)");
    return {};
}

// Reads the tags and length of an audio file; the reason when it cannot.
std::optional<Track> readAudio(const QString &path, QString &problem)
{
    problem = audioProblem(path);
    if (!problem.isEmpty())
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    // A file of another kind can pass for a container of audio; it has no sample rate.
    if (file.isNull() || !file.file()->isValid() || !file.audioProperties() ||
        file.audioProperties()->sampleRate() <= 0) {
        problem = QStringLiteral("not an audio file");
        return std::nullopt;
    }
    Track t;
    if (const TagLib::Tag *tag = file.tag()) {
        t.title = QString::fromUtf8(tag->title().toCString(true));
        t.performer = QString::fromUtf8(tag->artist().toCString(true));
        t.number = int(std::min<unsigned>(tag->track(), 9999));
    }
    const TagLib::PropertyMap properties = file.file()->properties();
    const auto albumArtist = properties.find("ALBUMARTIST");
    if (albumArtist != properties.end() && !albumArtist->second.isEmpty())
        t.discPerformer = QString::fromUtf8(albumArtist->second.front().toCString(true));
    if (t.title.trimmed().isEmpty())
        t.title = QFileInfo(path).completeBaseName();
    t.seconds = file.audioProperties()->lengthInSeconds();
    return t;
}

// The length of a cue sheet's file in frames of 1/75 second; -1 when unknown.
qint64 fileFrames(const QString &path, const QString &type)
{
    const auto st = statOf(path);
    if (!st || !S_ISREG(st->st_mode))
        return -1;
    if (type == QLatin1String("BINARY") || type == QLatin1String("MOTOROLA"))
        return qint64(st->st_size) / 2352;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    if (file.isNull() || !file.audioProperties())
        return -1;
    return qint64(file.audioProperties()->lengthInMilliseconds()) * 75 / 1000;
}

// The words of a cue sheet line; a quoted text is one word without its quotes.
QStringList cueWords(const QString &line)
{
    QStringList words;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && line.at(i) != QLatin1Char('"'))
                word += line.at(i++);
            ++i;
        } else {
            while (i < n && !line.at(i).isSpace())
                word += line.at(i++);
        }
        words << word;
    }
    return words;
}

// The text after the keyword: a quoted text, or the rest of the line.
QString cueValue(const QString &line)
{
    const QString rest = line.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 1);
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? rest.mid(1) : rest.mid(1, end - 1);
    }
    return rest;
}

qint64 cueFrames(const QString &msf)
{
    const QStringList p = msf.split(QLatin1Char(':'));
    if (p.size() != 3)
        return -1;
    bool ok1 = false, ok2 = false, ok3 = false;
    const qint64 m = p[0].toLongLong(&ok1), s = p[1].toLongLong(&ok2), f = p[2].toLongLong(&ok3);
    // Minutes beyond any disc are taken for no mark (and keep the sums in range).
    if (!ok1 || !ok2 || !ok3 || m < 0 || s < 0 || f < 0 || m > 100000 || s > 100000 || f > 100000)
        return -1;
    return (m * 60 + s) * 75 + f;
}

QString resolve(const QString &written, const QString &folder)
{
    QString path = written;
    if (QDir::isRelativePath(path))
        path = QDir(folder).filePath(path);
    path = QDir::cleanPath(path);
    // Lists written on other systems separate folders with backslashes.
    if (written.contains(QLatin1Char('\\')) && !statOf(path)) {
        const QString slashed = written.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!slashed.contains(QLatin1Char(':')))
            path = QDir::cleanPath(QDir::isRelativePath(slashed) ? QDir(folder).filePath(slashed)
                                                                 : slashed);
    }
    return path;
}
} // namespace

QList<Track> parseCueSheet(const QString &text, const QString &folder)
{
    struct CueTrack
    {
        Track track;
        int file = -1;
        qint64 start = -1;
        bool audio = true;
    };
    struct CueFile
    {
        QString path, type;
    };
    QList<CueFile> files;
    QList<CueTrack> tracks;
    QString discPerformer;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const QStringList words = cueWords(line);
        if (words.isEmpty())
            continue;
        const QString key = words.first().toUpper();
        if (key == QLatin1String("FILE") && words.size() >= 2) {
            files.append({resolve(words.at(1), folder),
                          words.size() >= 3 ? words.last().toUpper() : QString()});
        } else if (key == QLatin1String("TRACK") && words.size() >= 2) {
            CueTrack t;
            t.track.number = std::clamp(words.at(1).toInt(), 0, 99);
            t.file = int(files.size()) - 1;
            t.audio = words.size() < 3 || words.at(2).toUpper() == QLatin1String("AUDIO");
            tracks.append(t);
        } else if (key == QLatin1String("TITLE")) {
            if (!tracks.isEmpty())
                tracks.last().track.title = cueValue(line);
        } else if (key == QLatin1String("PERFORMER")) {
            if (tracks.isEmpty())
                discPerformer = cueValue(line);
            else
                tracks.last().track.performer = cueValue(line);
        } else if (key == QLatin1String("INDEX") && words.size() >= 3 && !tracks.isEmpty() &&
                   words.at(1).toInt() == 1) {
            tracks.last().start = cueFrames(words.at(2));
        }
    }
    QList<Track> result;
    for (int i = 0; i < tracks.size(); ++i) {
        CueTrack &t = tracks[i];
        if (!t.audio)
            continue;
        t.track.discPerformer = discPerformer;
        qint64 end = -1;
        if (i + 1 < tracks.size() && tracks[i + 1].file == t.file)
            end = tracks[i + 1].start;
        else if (t.file >= 0)
            end = fileFrames(files[t.file].path, files[t.file].type);
        if (t.start >= 0 && end > t.start)
            t.track.seconds = int(std::min<qint64>((end - t.start) / 75, INT_MAX));
        result.append(t.track);
    }
    return result;
}

QList<PlaylistEntry> parsePlaylist(const QString &text, const QString &folder, bool pls)
{
    QList<std::pair<int, QString>> written;
    int line = 0;
    for (QString s : text.split(QLatin1Char('\n'))) {
        s = s.trimmed();
        ++line;
        if (s.isEmpty())
            continue;
        if (pls) {
            static const QRegularExpression fileKey(QStringLiteral("^File(\\d+)\\s*=(.*)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = fileKey.match(s);
            if (m.hasMatch())
                written.append({m.captured(1).toInt(), m.captured(2).trimmed()});
        } else if (!s.startsWith(QLatin1Char('#'))) {
            written.append({line, s});
        }
    }
    std::stable_sort(written.begin(), written.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<PlaylistEntry> entries;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    for (const auto &[order, w] : written) {
        Q_UNUSED(order);
        PlaylistEntry e{w, {}};
        const bool control = std::any_of(w.begin(), w.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar(0xfffd);
        });
        if (control || w.isEmpty()) {
            // not a path
        } else if (w.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            e.path = QUrl(w).toLocalFile();
        } else if (!scheme.match(w).hasMatch()) {
            e.path = resolve(w, folder);
        }
        entries.append(e);
    }
    return entries;
}

QString Collected::message() const
{
    QStringList parts;
    if (!problems.isEmpty())
        parts << QStringLiteral("These files gave no tracks and were skipped:\n") +
                     problems.join(QLatin1Char('\n'));
    if (replacedTitles > 0)
        parts << QStringLiteral("%1 title(s) held characters a card file cannot hold (double "
                                "quotes, characters Windows-1252 lacks); they were replaced by "
                                "the nearest character or dropped.")
                     .arg(replacedTitles);
    if (cutTitles > 0)
        parts << QStringLiteral("%1 title(s) were cut at %2 characters.")
                     .arg(cutTitles)
                     .arg(MaxTitleLength);
    return parts.join(QStringLiteral("\n\n"));
}

QStringList audioEndings()
{
    QStringList endings;
    for (const TagLib::String &e : TagLib::FileRef::defaultFileExtensions())
        endings << QStringLiteral("*.") + QString::fromUtf8(e.toCString(true));
    return endings;
}

QStringList listEndings()
{
    return {QStringLiteral("*.m3u"), QStringLiteral("*.m3u8"), QStringLiteral("*.pls"),
            QStringLiteral("*.cue")};
}

namespace {
class Collector
{
public:
    explicit Collector(int layout) : m_layout(layout) {}

    void source(const QString &path)
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        const auto st = statOf(path);
        if (st && S_ISDIR(st->st_mode)) {
            flush();
            folder(path, 0);
        } else if (suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") ||
                   suffix == QLatin1String("pls")) {
            flush();
            playlist(path, suffix == QLatin1String("pls"));
        } else if (suffix == QLatin1String("cue")) {
            flush();
            cueSheet(path);
        } else {
            m_loose << path;
        }
    }

    Collected finish()
    {
        flush();
        return std::move(m_result);
    }

private:
    void problem(const QString &path, const QString &reason)
    {
        m_result.problems << path + QStringLiteral(": ") + reason;
    }

    void add(const Track &t, int place)
    {
        const CleanTitle title = cleanTitle(t.title, t.performer, t.discPerformer);
        m_result.replacedTitles += title.replaced ? 1 : 0;
        m_result.cutTitles += title.cut ? 1 : 0;
        m_result.items << itemText(title.text, t.number > 0 ? t.number : place,
                                   lengthText(t.seconds), m_layout);
    }

    // Audio files as one list: by track number, then by name.
    void audioGroup(const QStringList &paths)
    {
        QList<std::pair<Track, QString>> read;
        for (const QString &p : paths) {
            QString why;
            if (const auto t = readAudio(p, why))
                read.append({*t, QFileInfo(p).fileName()});
            else
                problem(p, why);
        }
        QCollator collator;
        collator.setNumericMode(true);
        std::stable_sort(read.begin(), read.end(), [&collator](const auto &a, const auto &b) {
            const int na = a.first.number > 0 ? a.first.number : INT_MAX;
            const int nb = b.first.number > 0 ? b.first.number : INT_MAX;
            if (na != nb)
                return na < nb;
            return collator.compare(a.second, b.second) < 0;
        });
        QList<Track> tracks;
        for (const auto &r : read)
            tracks << r.first;
        withListPerformer(tracks);
        for (int i = 0; i < tracks.size(); ++i)
            add(tracks[i], i + 1);
    }

    // Tracks without an album artist take the artist all tracks of their list share as
    // the disc's performer, so that an album of one artist has no " / performer".
    static void withListPerformer(QList<Track> &tracks)
    {
        if (tracks.isEmpty())
            return;
        const QString shared = tracks.first().performer;
        for (const Track &t : tracks)
            if (!sameName(t.performer, shared))
                return;
        for (Track &t : tracks)
            if (t.discPerformer.trimmed().isEmpty())
                t.discPerformer = shared;
    }

    void flush()
    {
        if (!m_loose.isEmpty())
            audioGroup(m_loose);
        m_loose.clear();
    }

    std::optional<QString> readList(const QString &path)
    {
        const FileLayer::ReadResult file = FileLayer::readRegularFile(path, MaxListBytes);
        if (!file.ok) {
            problem(path, statOf(path) ? file.error : QStringLiteral("the file is missing"));
            return std::nullopt;
        }
        return decodeText(file.bytes);
    }

    void playlist(const QString &path, bool pls)
    {
        const auto text = readList(path);
        if (!text)
            return;
        const QList<PlaylistEntry> entries =
            parsePlaylist(*text, QFileInfo(path).absolutePath(), pls);
        QList<std::pair<Track, int>> tracks;
        int place = 0;
        for (const PlaylistEntry &e : entries) {
            ++place;
            if (e.path.isEmpty()) {
                QString shown = e.written.left(80);
                for (QChar &c : shown)
                    if (c.category() == QChar::Other_Control)
                        c = QLatin1Char('?');
                problem(path, QStringLiteral("not a path: ") + shown);
                continue;
            }
            QString why;
            if (const auto t = readAudio(e.path, why))
                tracks.append({*t, place});
            else
                problem(e.path, why);
        }
        QList<Track> read;
        for (const auto &t : tracks)
            read << t.first;
        withListPerformer(read);
        for (int i = 0; i < read.size(); ++i)
            add(read[i], tracks[i].second);
        if (tracks.isEmpty())
            problem(path, QStringLiteral("no tracks"));
    }

    void cueSheet(const QString &path)
    {
        const auto text = readList(path);
        if (!text)
            return;
        const QList<Track> tracks = parseCueSheet(*text, QFileInfo(path).absolutePath());
        if (tracks.isEmpty())
            problem(path, QStringLiteral("no tracks"));
        for (int i = 0; i < tracks.size(); ++i)
            add(tracks[i], i + 1);
    }

    void folder(const QString &path, int depth)
    {
        const auto st = statOf(path);
        if (!st)
            return problem(path, QStringLiteral("the folder is missing"));
        const auto id = std::make_pair(quint64(st->st_dev), quint64(st->st_ino));
        if (m_folders.contains(id))
            return problem(path, QStringLiteral("a link loop (the folder was read already)"));
        if (depth > 32)
            return problem(path, QStringLiteral("folders nested too deeply"));
        m_folders.insert(id);
        static const QSet<QString> audio = [] {
            QSet<QString> endings;
            for (const TagLib::String &e : TagLib::FileRef::defaultFileExtensions())
                endings.insert(QString::fromUtf8(e.toCString(true)).toLower());
            return endings;
        }();
        const QDir dir(path);
        QStringList files, folders;
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
        for (const QFileInfo &e : entries) {
            const auto est = statOf(e.filePath());
            if (est && S_ISDIR(est->st_mode))
                folders << e.filePath();
            else if (audio.contains(e.suffix().toLower()))
                files << e.filePath();
        }
        const qsizetype before = m_result.items.size();
        audioGroup(files);
        for (const QString &f : folders)
            folder(f, depth + 1);
        if (depth == 0 && m_result.items.size() == before)
            problem(path, QStringLiteral("no audio files"));
    }

    int m_layout;
    Collected m_result;
    QStringList m_loose;
    QSet<std::pair<quint64, quint64>> m_folders;
};
} // namespace

Collected collect(const QStringList &sources, int layout)
{
    Collector c(layout);
    for (const QString &s : sources)
        c.source(s);
    return c.finish();
}

} // namespace TrackSources
