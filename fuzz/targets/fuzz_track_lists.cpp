// Cue sheets and playlists on any bytes, through the text decoding the editor reads them
// with: bytes that are not UTF-8 decode one character each; a cue sheet gives at most 99
// tracks, numbered 0 to 99, each from a line of its own, and names each missing file once;
// a playlist gives at most one entry per line, written on one line and trimmed, its path
// absolute and clean or empty; every title comes out of the cleaning fit for an item and
// a card file.
#include "Cp1252.h"
#include "FuzzCheck.h"
#include "TrackSources.h"

#include <QDir>
#include <QSet>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

using namespace TrackSources;

namespace {
void checkTitle(const QString &title, const QString &performer, const QString &disc)
{
    const CleanTitle t = cleanTitle(title, performer, disc);
    FUZZ_CHECK(t.text.size() <= MaxTitleLength);
    FUZZ_CHECK(!t.text.contains(QLatin1Char('"')));
    FUZZ_CHECK(Cp1252::canEncode(t.text));
    FUZZ_CHECK(t.text == t.text.trimmed());
    for (const QChar c : t.text)
        FUZZ_CHECK(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strict = utf8.decode(bytes);
    if (utf8.hasError())
        FUZZ_CHECK(text.size() == bytes.size());
    else
        FUZZ_CHECK(text == strict || QChar(0xfeff) + text == strict);
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;

    // Relative names lead into a folder that is not there.
    const QString folder = QStringLiteral("/nonexistent/fuzz");
    const CueSheet sheet = parseCueSheet(text, folder);
    FUZZ_CHECK(sheet.tracks.size() <= MaxCueTracks);
    FUZZ_CHECK(sheet.tracksLeftOut >= 0 && sheet.tracks.size() + sheet.tracksLeftOut <= lines);
    for (const Track &t : sheet.tracks) {
        FUZZ_CHECK(t.number >= 0 && t.number <= 99);
        FUZZ_CHECK(t.seconds >= -1);
        FUZZ_CHECK(!t.title.contains(QLatin1Char('\n')) &&
                   !t.performer.contains(QLatin1Char('\n')));
        checkTitle(t.title, t.performer, t.discPerformer);
    }
    FUZZ_CHECK(QSet<QString>(sheet.missingFiles.begin(), sheet.missingFiles.end()).size() ==
               sheet.missingFiles.size());
    FUZZ_CHECK(sheet.missingFiles.size() <= sheet.tracks.size());

    for (const bool pls : {false, true}) {
        const QList<PlaylistEntry> entries = parsePlaylist(text, folder, pls);
        FUZZ_CHECK(entries.size() <= lines);
        for (const PlaylistEntry &e : entries) {
            FUZZ_CHECK(!e.written.contains(QLatin1Char('\n')));
            FUZZ_CHECK(e.written == e.written.trimmed());
            FUZZ_CHECK(e.path.isEmpty() ||
                       (QDir::isAbsolutePath(e.path) && e.path == QDir::cleanPath(e.path)));
        }
    }
    return 0;
}
