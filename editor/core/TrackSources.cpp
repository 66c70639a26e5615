/*
 * Turns the sources of one add (audio files, folders, m3u, m3u8 and pls playlists, cue sheets)
 * into item texts, plus a report of what was skipped. collect hands each source to a Collector in
 * order. Loose audio files wait in a group, which is flushed as one sorted list when a folder,
 * list or cue sheet arrives or at the end, so items keep the order of the sources. Each track's
 * title is fitted to Windows-1252 by cleanTitle and formatted by itemText. m_read bounds the
 * tracks of the whole add by MaxTracksPerAdd.
 */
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

// The table is tried first. Otherwise the NFKD decomposition is kept wherever Windows-1252 holds
// it, so e with an acute accent becomes e and the fi ligature becomes f and i. A character with
// nothing kept gives an empty string and is dropped.
QString nearest(char32_t cp)
{
    QString table = nearestByTable(cp);
    if (!table.isEmpty())
        return table;
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (const QChar c : decomposed) {
        // A double quote produced by decomposition is dropped as well, since titles may not hold
        // one.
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
    // C0 controls and the range 0x7F to 0x9F, which covers DEL and the C1 controls.
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f);
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed() == b.trimmed();
}
} // namespace

CleanTitle cleanTitle(const QString &title, const QString &performer, const QString &discPerformer)
{
    QString full = title.trimmed();
    // The performer is appended only to a non-empty title, and only when it differs from the disc
    // performer. So Song, Guest, Band gives Song / Guest, while Song, Band, Band gives Song.
    if (!full.isEmpty() && !performer.trimmed().isEmpty() && !sameName(performer, discPerformer))
        full += QStringLiteral(" / ") + performer.trimmed();
    CleanTitle r;
    QString out;
    for (const char32_t cp : full.toUcs4()) {
        // Controls become blanks so the title stays on one line; they do not set replaced.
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
    // simplified joins the blanks left by controls and dropped characters, and trims the ends.
    out = out.simplified();
    // Trimming after the cut removes a blank left at the new end.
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
    // Zero or negative lengths mean unknown; 125 gives 2:05, and 3600 gives 60:00.
    if (seconds <= 0)
        return QStringLiteral("N/A");
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString itemText(const QString &title, int number, const QString &length, int layout)
{
    // Layout 0 keeps track and length on one line; any other layout gives each its own line.
    return QStringLiteral("Title: ") + title + QStringLiteral("\nTrack: ") +
           QString::number(number) +
           (layout == 0 ? QStringLiteral("    Length: ") : QStringLiteral("\nLength: ")) + length;
}

QString decodeText(const QByteArray &bytes)
{
    // Stateless: the whole buffer is judged at once, and any invalid sequence sends all of it to
    // Windows-1252 decoding.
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

// An empty result means a regular file is there. Links are followed, so a link to a folder reports
// a folder.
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
    // true asks TagLib to read the audio properties, with average accuracy.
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
        // Track numbers above 9999 are capped. A missing number reads as 0, which add later
        // replaces by the place.
        t.number = int(std::min<unsigned>(tag->track(), 9999));
    }
    const TagLib::PropertyMap properties = file.file()->properties();
    // The disc performer comes from the first ALBUMARTIST value. Without it the field stays empty,
    // so cleanTitle appends any performer.
    const auto albumArtist = properties.find("ALBUMARTIST");
    if (albumArtist != properties.end() && !albumArtist->second.isEmpty())
        t.discPerformer = QString::fromUtf8(albumArtist->second.front().toCString(true));
    // A blank title falls back to the file name without its last suffix: 01 Intro.live.mp3 gives
    // 01 Intro.live.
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
    // Raw disc images hold 2352 bytes per frame, so a file of 176400 bytes is 75 frames, one
    // second.
    if (type == QLatin1String("BINARY") || type == QLatin1String("MOTOROLA"))
        return qint64(st->st_size) / 2352;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    if (file.isNull() || !file.audioProperties())
        return -1;
    // Example: 200000 ms gives 15000 frames.
    return qint64(file.audioProperties()->lengthInMilliseconds()) * 75 / 1000;
}

// The words of a cue sheet line; a quoted text is one word without its quotes.
QStringList cueWords(const QString &line)
{
    // An unclosed quote takes the rest of the line. An empty pair of quotes gives an empty word,
    // so the positions of later words stay right.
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
    // Everything after the first run of blanks: TITLE "Blue Moon" and TITLE Blue Moon both give
    // Blue Moon. An unclosed quote gives the rest of the line without the quote.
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
    // 03:20:15 gives (3 * 60 + 20) * 75 + 15 = 15015 frames.
    return (m * 60 + s) * 75 + f;
}

// Relative paths are taken from the list's folder. Music\a.mp3, when not found as written, is
// tried again as Music/a.mp3.
QString resolve(const QString &written, const QString &folder)
{
    QString path = written;
    if (QDir::isRelativePath(path))
        path = QDir(folder).filePath(path);
    path = QDir::cleanPath(path);
    // Lists written on other systems separate folders with backslashes.
    if (written.contains(QLatin1Char('\\')) && !statOf(path)) {
        const QString slashed = written.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A path with a colon, such as one with a drive name, is left as first resolved.
        if (!slashed.contains(QLatin1Char(':')))
            path = QDir::cleanPath(QDir::isRelativePath(slashed) ? QDir(folder).filePath(slashed)
                                                                 : slashed);
    }
    return path;
}
} // namespace

// One pass reads the sheet into files and tracks. A second pass gives each audio track its disc
// performer and a length, taken from the next track's start in the same file or from the file's
// own length.
CueSheet parseCueSheet(const QString &text, const QString &folder)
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
    CueSheet sheet;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const QStringList words = cueWords(line);
        if (words.isEmpty())
            continue;
        const QString key = words.first().toUpper();
        // INDEX 01 marks the start of a track; other index numbers are ignored.
        const bool startMark =
            key == QLatin1String("INDEX") && words.size() >= 3 && words.at(1).toInt() == 1;
        // tracks holds at most MaxCueTracks + 1 entries. The extra one is never put on the sheet;
        // only its start ends the last track kept.
        if (tracks.size() > MaxCueTracks) {
            // Past the tracks a disc holds, TRACK lines are only counted; the start of the
            // first of them is still the end of the last track read.
            if (key == QLatin1String("TRACK") && words.size() >= 2)
                ++sheet.tracksLeftOut;
            else if (startMark && sheet.tracksLeftOut == 1)
                tracks.last().start = cueFrames(words.at(2));
            continue;
        }
        if (key == QLatin1String("FILE") && words.size() >= 2) {
            // The type is the last word, upper-cased, when there are three or more words;
            // fileFrames uses it to decide how the length is found.
            files.append({resolve(words.at(1), folder),
                          words.size() >= 3 ? words.last().toUpper() : QString()});
        } else if (key == QLatin1String("TRACK") && words.size() >= 2) {
            if (tracks.size() == MaxCueTracks)
                ++sheet.tracksLeftOut;
            CueTrack t;
            t.track.number = std::clamp(words.at(1).toInt(), 0, 99);
            // A TRACK before any FILE has file -1 and gets no length from a file.
            t.file = int(files.size()) - 1;
            // A track without a type counts as audio; tracks of any other type are left off the
            // sheet.
            t.audio = words.size() < 3 || words.at(2).toUpper() == QLatin1String("AUDIO");
            tracks.append(t);
        } else if (key == QLatin1String("TITLE")) {
            if (!tracks.isEmpty())
                tracks.last().track.title = cueValue(line);
        } else if (key == QLatin1String("PERFORMER")) {
            // A PERFORMER line before the first TRACK belongs to the whole disc.
            if (tracks.isEmpty())
                discPerformer = cueValue(line);
            else
                tracks.last().track.performer = cueValue(line);
        } else if (startMark && !tracks.isEmpty()) {
            tracks.last().start = cueFrames(words.at(2));
        }
    }
    QSet<QString> checked; // a file named by several FILE lines is told once
    for (int i = 0; i < std::min<qsizetype>(tracks.size(), MaxCueTracks); ++i) {
        CueTrack &t = tracks[i];
        if (!t.audio)
            continue;
        if (t.file >= 0 && !checked.contains(files[t.file].path)) {
            checked.insert(files[t.file].path);
            if (!statOf(files[t.file].path))
                sheet.missingFiles << files[t.file].path;
        }
        t.track.discPerformer = discPerformer;
        qint64 end = -1;
        // The next track's start ends this one even when that track is not audio, as long as it is
        // in the same file.
        if (i + 1 < tracks.size() && tracks[i + 1].file == t.file)
            end = tracks[i + 1].start;
        else if (t.file >= 0)
            end = fileFrames(files[t.file].path, files[t.file].type);
        // Example: start 15015 and end 22515 give 100 seconds. An unknown start or end, or an end
        // not after the start, leaves seconds at its default.
        if (t.start >= 0 && end > t.start)
            t.track.seconds = int(std::min<qint64>((end - t.start) / 75, INT_MAX));
        sheet.tracks.append(t.track);
    }
    return sheet;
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
        // In a pls list only FileN= lines count, ordered by N. In m3u, lines starting with # are
        // comments, and the rest keep their line order.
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
    // The sort is stable, so equal numbers keep their order in the file; File2 written before
    // File1 still puts File1 first.
    std::stable_sort(written.begin(), written.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<PlaylistEntry> entries;
    // The pattern needs two or more characters before the colon, so C:\music stays a path while
    // http: and similar schemes are not read.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    for (const auto &[order, w] : written) {
        Q_UNUSED(order);
        PlaylistEntry e{w, {}};
        // A control character, or the U+FFFD left by decoding, means the line is not a path. The
        // entry keeps an empty path, and the collector reports it.
        const bool control = std::any_of(w.begin(), w.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar(0xfffd);
        });
        if (control || w.isEmpty()) {
            // not a path
        } else if (w.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            // "file:name" names a file relative to the playlist too.
            const QString local = QUrl(w).toLocalFile();
            if (!local.isEmpty())
                e.path = QDir::cleanPath(QDir(folder).absoluteFilePath(local));
        } else if (!scheme.match(w).hasMatch()) {
            e.path = resolve(w, folder);
        }
        entries.append(e);
    }
    return entries;
}

namespace {
// The first lines of a list, then how many more there are.
QString listed(const QStringList &lines)
{
    // Lines past MaxListedProblems are only counted, in a last line "and N more".
    QString text = lines.mid(0, MaxListedProblems).join(QLatin1Char('\n'));
    if (lines.size() > MaxListedProblems)
        text += QStringLiteral("\nand %1 more").arg(lines.size() - MaxListedProblems);
    return text;
}
} // namespace

QString Collected::message() const
{
    QStringList parts;
    if (!problems.isEmpty())
        parts << QStringLiteral("These files gave no tracks and were skipped:\n") +
                     listed(problems);
    if (!partly.isEmpty())
        parts << QStringLiteral("These were added only in part:\n") + listed(partly);
    if (replacedTitles > 0)
        parts << QStringLiteral("%1 title(s) held characters a card file cannot hold (double "
                                "quotes, characters Windows-1252 lacks); they were replaced by "
                                "the nearest character or dropped.")
                     .arg(replacedTitles);
    if (cutTitles > 0)
        parts << QStringLiteral("%1 title(s) were cut at %2 characters.")
                     .arg(cutTitles)
                     .arg(MaxTitleLength);
    // Sections are separated by a blank line; the result is empty when there is nothing to tell.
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

    // stat decides first, so a folder whose name ends in .cue is still read as a folder. Any other
    // name waits as a loose audio file.
    void source(const QString &path)
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        const auto st = statOf(path);
        if (st && S_ISDIR(st->st_mode)) {
            // Flushing before each folder or list puts the loose files given before it ahead of it
            // among the items.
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

    // Must be called last: loose files given after the last folder or list are only read here.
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
    void partly(const QString &path, const QString &reason)
    {
        m_result.partly << path + QStringLiteral(": ") + reason;
    }
    static QString boundReached()
    {
        return QStringLiteral("one add reads at most %1 tracks").arg(MaxTracksPerAdd);
    }
    static QString counted(qsizetype n, const char *one, const char *more)
    {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : more);
    }
    // A source the add reached its bound in: none of it read (count 0), or count of its
    // entries left unread; readInPart: some of its tracks were added.
    void leftOut(const QString &path, qsizetype count, const char *one, const char *more,
                 bool readInPart)
    {
        // Count 0 means none of the source was read. Otherwise readInPart decides whether the
        // source is listed as added in part or as skipped.
        if (count == 0)
            return problem(path, QStringLiteral("not read (%1)").arg(boundReached()));
        const QString what =
            QStringLiteral("%1 left unread (%2)").arg(counted(count, one, more), boundReached());
        if (readInPart)
            partly(path, what);
        else
            problem(path, what);
    }
    bool full() const { return m_read >= MaxTracksPerAdd; }

    void add(const Track &t, int place)
    {
        const CleanTitle title = cleanTitle(t.title, t.performer, t.discPerformer);
        m_result.replacedTitles += title.replaced ? 1 : 0;
        m_result.cutTitles += title.cut ? 1 : 0;
        // A track without a number gets its place in its group or list, counted from 1.
        m_result.items << itemText(title.text, t.number > 0 ? t.number : place,
                                   lengthText(t.seconds), m_layout);
    }

    std::optional<Track> readCounted(const QString &path)
    {
        // Counted before reading, so files that fail still use up the bound.
        ++m_read;
        QString why;
        auto t = readAudio(path, why);
        if (!t)
            problem(path, why);
        return t;
    }

    // Audio files as one list: by track number, then by name. folder: the folder they
    // are in, empty for files given one by one.
    void audioGroup(const QStringList &paths, const QString &folder)
    {
        QList<std::pair<Track, QString>> read;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // At the bound, loose files are each reported as not read, while a folder gets one
            // line giving the number of its files left.
            if (full()) {
                if (folder.isEmpty()) {
                    for (qsizetype k = i; k < paths.size(); ++k)
                        leftOut(paths[k], 0, "", "", false);
                } else {
                    leftOut(folder, paths.size() - i, "audio file", "audio files", !read.isEmpty());
                }
                break;
            }
            if (const auto t = readCounted(paths[i]))
                read.append({*t, QFileInfo(paths[i]).fileName()});
        }
        QCollator collator;
        collator.setNumericMode(true);
        // Numbered tracks come first, by number, and unnumbered ones last. Ties go by file name in
        // numeric order, so track2 comes before track10.
        std::stable_sort(read.begin(), read.end(), [&collator](const auto &a, const auto &b) {
            const int na = a.first.number > 0 ? a.first.number : INT_MAX;
            const int nb = b.first.number > 0 ? b.first.number : INT_MAX;
            if (na != nb)
                return na < nb;
            return collator.compare(a.second, b.second) < 0;
        });
        for (int i = 0; i < read.size(); ++i)
            add(read[i].first, i + 1);
    }

    void flush()
    {
        if (!m_loose.isEmpty())
            audioGroup(m_loose, {});
        m_loose.clear();
    }

    std::optional<QString> readList(const QString &path)
    {
        // The bound is checked before the file is read at all.
        if (full()) {
            leftOut(path, 0, "", "", false);
            return std::nullopt;
        }
        const FileLayer::ReadResult file = FileLayer::readRegularFile(path, MaxListBytes);
        if (!file.ok) {
            // When the file exists, FileLayer's reason for the failed read is kept; a vanished
            // file is reported as missing.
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
        const qsizetype before = m_result.items.size();
        // place counts every entry, path or not, so entries.size() - place is the number of
        // entries not yet reached.
        int place = 0;
        for (const PlaylistEntry &e : entries) {
            if (full()) {
                leftOut(path, entries.size() - place, "entry", "entries",
                        m_result.items.size() > before);
                return;
            }
            ++place;
            // The written text is shown at most 80 characters long, with controls shown as ?.
            if (e.path.isEmpty()) {
                QString shown = e.written.left(80);
                for (QChar &c : shown)
                    if (c.category() == QChar::Other_Control)
                        c = QLatin1Char('?');
                problem(path, QStringLiteral("not a path: ") + shown);
                continue;
            }
            if (const auto t = readCounted(e.path))
                add(*t, place);
        }
        if (m_result.items.size() == before)
            problem(path, QStringLiteral("no tracks"));
    }

    void cueSheet(const QString &path)
    {
        const auto text = readList(path);
        if (!text)
            return;
        const CueSheet sheet = parseCueSheet(*text, QFileInfo(path).absolutePath());
        if (sheet.tracks.isEmpty())
            return problem(path, QStringLiteral("no tracks"));
        // Cue tracks are taken from the parsed sheet without opening audio files, but each one
        // counts toward the bound.
        const qsizetype room = std::min<qsizetype>(sheet.tracks.size(), MaxTracksPerAdd - m_read);
        for (int i = 0; i < room; ++i)
            add(sheet.tracks[i], i + 1);
        m_read += int(room);
        if (room < sheet.tracks.size())
            leftOut(path, sheet.tracks.size() - room, "track", "tracks", room > 0);
        // Reported only when some tracks were added; otherwise the sheet is already listed as
        // skipped.
        if (sheet.tracksLeftOut > 0 && room > 0)
            partly(path, QStringLiteral("%1 after the %2th left out (a disc holds no more)")
                             .arg(counted(sheet.tracksLeftOut, "track", "tracks"))
                             .arg(MaxCueTracks));
        // Each missing file is listed once. Its tracks still appear, and only the last of them has
        // no length.
        for (const QString &missing : sheet.missingFiles)
            partly(path, missing + QStringLiteral(" is missing (its last track has no length)"));
    }

    void folder(const QString &path, int depth)
    {
        const auto st = statOf(path);
        if (!st)
            return problem(path, QStringLiteral("the folder is missing"));
        // Device and inode identify a folder however it is reached, so a link back to a parent
        // folder is read only once.
        const auto id = std::make_pair(quint64(st->st_dev), quint64(st->st_ino));
        if (m_folders.contains(id))
            return problem(path, QStringLiteral("read already (the same folder or a link loop)"));
        // The checks run in this order: missing, read already, too deep, bound reached. Only a
        // folder that passes all four is marked as read.
        if (depth > 32)
            return problem(path, QStringLiteral("folders nested too deeply"));
        if (full())
            return leftOut(path, 0, "", "", false);
        m_folders.insert(id);
        // The set of endings is built once, in lower case, and serves every folder of every add.
        static const QSet<QString> audio = [] {
            QSet<QString> endings;
            for (const TagLib::String &e : TagLib::FileRef::defaultFileExtensions())
                endings.insert(QString::fromUtf8(e.toCString(true)).toLower());
            return endings;
        }();
        const QDir dir(path);
        QStringList files, folders;
        // Entries are sorted by name with the locale. System also lists special files; those with
        // an audio ending go into files, and readAudio then reports them.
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
        // A folder's own files come before its subfolders, which are read in name order.
        audioGroup(files, path);
        for (const QString &f : folders)
            folder(f, depth + 1);
        // Only the top folder reports "no audio files", counting all its subfolders. At the bound,
        // the shortfall has already been reported as left out.
        if (depth == 0 && m_result.items.size() == before && !full())
            problem(path, QStringLiteral("no audio files"));
    }

    int m_layout;
    Collected m_result;
    QStringList m_loose;
    int m_read = 0; // audio files tried and cue sheet tracks taken
    QSet<std::pair<quint64, quint64>> m_folders;
};
} // namespace

// Sources are handled in the given order, and layout goes to every item text.
Collected collect(const QStringList &sources, int layout)
{
    Collector c(layout);
    for (const QString &s : sources)
        c.source(s);
    return c.finish();
}

} // namespace TrackSources
