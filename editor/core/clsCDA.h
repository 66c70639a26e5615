#pragma once

#include "CdDrives.h"

#include <QString>

// Reads the track files of an audio CD: "track01.cda" ... in the drive's root, one per
// audio track, with the track number at byte 22 and the length as seconds (byte 41)
// and minutes (byte 42).
class clsCDA
{
public:
    explicit clsCDA(TrackFileAccess &files) : m_files(files) {}

    // The drive's root path ("/dev/sr0", a disc image or a folder); empty at first.
    QString CD_Drive() const { return m_drive; }
    // Takes the drive only when its first track file exists; else the drive stays.
    void setCD_Drive(const QString &sDriveLetter);

    // The track files 1, 2, 3 ... that exist, up to the first missing one (500 at most).
    int NumberOfTracks();
    // The track number byte of track file sTrack; 0 when the file does not exist.
    int Track_Number(int sTrack);
    // "4:05", "12:00"; "N/A" when both length bytes are 0; empty when the file does not exist.
    QString Track_Length(int sTrack);

    // "track01.cda" ... "track09.cda", "track10.cda" ... (found in any letter case)
    static QString trackFileName(int n);
    QString trackFilePath(int n) const { return pathInRoot(m_drive, trackFileName(n)); }

private:
    bool exists(const QString &path);
    std::optional<QByteArray> bytes(int n);

    TrackFileAccess &m_files;
    QString m_drive;
};
