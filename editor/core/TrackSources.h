#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Items for the card from files the user has: playlists (.m3u, .m3u8, .pls), cue sheets,
// audio files (tags and lengths read with TagLib) and folders of audio files.
namespace TrackSources {

// One track as its source names it.
struct Track
{
    QString title;
    QString performer;     // the track's performer (artist)
    QString discPerformer; // the disc's (cue sheet PERFORMER, album artist)
    int number = 0;        // 0: none; the place in the list is used
    int seconds = -1;      // -1: unknown
};

// A title cut and cleaned so that an item holds it and a document can save it.
struct CleanTitle
{
    QString text;
    bool replaced = false; // characters were replaced or dropped
    bool cut = false;      // the title was longer than MaxTitleLength
};
constexpr int MaxTitleLength = 200;

// The title with " / performer" when the performer differs from the disc's (compared
// exactly once trimmed; no disc performer differs from any), on one line, without double
// quotes and characters Windows-1252 lacks (replaced by the nearest character of the code
// page, else dropped), cut at MaxTitleLength characters.
CleanTitle cleanTitle(const QString &title, const QString &performer, const QString &discPerformer);

// The length as the CD drive dialog shows it: "m:ss", "N/A" when unknown or zero.
QString lengthText(int seconds);

// An item in the first (0) or second (1) layout of the CD drive dialog. An empty title
// gives the item without a title, as a disc without titles does.
QString itemText(const QString &title, int number, const QString &length, int layout);

// What files of a kind may be read at most (a playlist or cue sheet is text).
constexpr qint64 MaxListBytes = 4 * 1024 * 1024;

// Text of a cue sheet or playlist: UTF-8 when the bytes are valid UTF-8 (a byte order
// mark dropped), else Windows-1252.
QString decodeText(const QByteArray &bytes);

// A disc holds at most 99 tracks; a cue sheet is read no further.
constexpr int MaxCueTracks = 99;

// What a cue sheet names.
struct CueSheet
{
    QList<Track> tracks;      // its audio tracks, at most MaxCueTracks
    QStringList missingFiles; // files of its FILE lines that hold tracks and are not there
    int tracksLeftOut = 0;    // TRACK lines after the MaxCueTracks-th
};
// The tracks a cue sheet's text names, with the lengths from its INDEX 01 marks and,
// for the last track of each file, the length of the file when it can be read
// (folder: where the file names are relative to). The tracks of a missing file are
// kept; the last of them has no length.
CueSheet parseCueSheet(const QString &text, const QString &folder);

// An entry of a playlist: the text as written and the path it names (relative ones
// resolved against the playlist's folder); the path is empty for a line that is not a
// path of this machine (a web address, control characters).
struct PlaylistEntry
{
    QString written;
    QString path;
};
// The entries of a playlist in its order. pls: true for the .pls format (File1=...).
QList<PlaylistEntry> parsePlaylist(const QString &text, const QString &folder, bool pls);

// One add reads at most this many tracks: every audio file tried (whether it gives a
// track or not) and every track of a cue sheet counts. What is left is reported.
constexpr int MaxTracksPerAdd = 9999;

// The message at the end lists this many lines of each kind, then "and N more".
constexpr int MaxListedProblems = 20;

// The result of reading sources.
struct Collected
{
    QStringList items;
    QStringList problems;   // "PATH: reason", one per file that gave no track
    QStringList partly;     // "PATH: what was left out", sources that gave some tracks
    int replacedTitles = 0; // titles with characters replaced or dropped
    int cutTitles = 0;      // titles cut at MaxTitleLength
    // The message at the end: the problems (the first MaxListedProblems of each list, then
    // "and N more") and what was changed in titles; empty when there is nothing to say.
    QString message() const;
};

// Reads the sources in the order given and makes one item per track in layout, at most
// MaxTracksPerAdd. A playlist keeps its order; audio files given one after another, and
// those of one folder, are ordered by track number, then by name (sub-folders follow, by
// name). A track's number is its tag's, else its place in its list. A file's performer is
// its artist, the disc's its album artist; a file without a title takes its file name
// (without its ending). Files that give no track are listed in problems; the others are
// still read.
Collected collect(const QStringList &sources, int layout);

// The file endings the file dialog offers.
QStringList audioEndings(); // "*.flac", "*.mp3", ... (TagLib's)
QStringList listEndings();  // "*.m3u", "*.m3u8", "*.pls", "*.cue"

} // namespace TrackSources
