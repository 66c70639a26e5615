/*
 * Answers questions about an audio CD's track files through the shared file access object, where a
 * file exists when its length can be found. The drive is kept only when track 1 is present. Each
 * number and length query reads the whole track file again.
 */
#include "clsCDA.h"

#include "TrackFileName.h"

QString clsCDA::trackFileName(int n)
{
    return TrackFileName::of(n);
}

bool clsCDA::exists(const QString &path)
{
    return m_files.fileLength(path).has_value();
}

void clsCDA::setCD_Drive(const QString &sDriveLetter)
{
    if (sDriveLetter.isEmpty())
        return;
    if (exists(pathInRoot(sDriveLetter, trackFileName(1))))
        m_drive = sDriveLetter;
}

int clsCDA::NumberOfTracks()
{
    int n = 0;
    // Counting stops at the first gap, so track files after a missing one are never counted.
    while (n < 500 && exists(trackFilePath(n + 1)))
        ++n;
    return n;
}

std::optional<QByteArray> clsCDA::bytes(int n)
{
    const QString path = trackFilePath(n);
    if (!exists(path))
        return std::nullopt;
    // A file that cannot be read gives zero bytes, as a failed read would.
    return m_files.readFile(path).value_or(QByteArray());
}

int clsCDA::Track_Number(int sTrack)
{
    const auto b = bytes(sTrack);
    if (!b)
        return 0;
    // A file of 22 bytes or fewer gives 0, as a missing file does.
    return b->size() > 22 ? quint8(b->at(22)) : 0;
}

QString clsCDA::Track_Length(int sTrack)
{
    const auto b = bytes(sTrack);
    if (!b)
        return {};
    const int seconds = b->size() > 41 ? quint8(b->at(41)) : 0;
    const int minutes = b->size() > 42 ? quint8(b->at(42)) : 0;
    if (seconds == 0 && minutes == 0)
        return QStringLiteral("N/A");
    // For example, minutes 4 and seconds 5 give "4:05".
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}
