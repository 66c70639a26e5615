#pragma once

#include <QByteArray>

// The 44-byte record an audio track shows as its track file ("track01.cda"):
//   0 "RIFF", 4 size 36, 8 "CDDA", 12 "fmt ", 16 chunk size 24, 20 version 1,
//   22 track number (16 bits), 24 disc serial, 28 first sector, 32 length in sectors,
//   36 start as frame, second, minute, 0, 40 length as frame, second, minute, 0.
// All numbers little-endian; 75 frames (sectors) per second.
namespace CdaRecord {

struct Track
{
    int number = 0;          // the track's number on the disc
    quint32 firstSector = 0; // logical sector of its start
    quint32 sectors = 0;     // its length in sectors
};

QByteArray make(const Track &track, quint32 discSerial);

} // namespace CdaRecord
