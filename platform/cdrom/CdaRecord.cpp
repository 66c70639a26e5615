/*
 * Fills a zeroed 44-byte buffer with the record's fixed tags and sizes, then writes the track's
 * numbers little-endian through put and its start and length as frame, second and minute through
 * putMsf.
 */
#include "CdaRecord.h"

namespace CdaRecord {
namespace {
void put(QByteArray &b, int at, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void putMsf(QByteArray &b, int at, quint32 sectors)
{
    b[at] = char(sectors % 75);
    b[at + 1] = char((sectors / 75) % 60);
    // Minutes get one byte and stop at 255; 150 sectors give frame 0, second 2, minute 0.
    b[at + 2] = char(std::min<quint32>(sectors / 75 / 60, 255));
    b[at + 3] = 0;
}
} // namespace

QByteArray make(const Track &track, quint32 discSerial)
{
    QByteArray b(44, '\0');
    b.replace(0, 4, "RIFF");
    put(b, 4, 36, 4);
    b.replace(8, 8, "CDDAfmt ");
    put(b, 16, 24, 4);
    put(b, 20, 1, 2);
    put(b, 22, quint32(track.number), 2);
    put(b, 24, discSerial, 4);
    put(b, 28, track.firstSector, 4);
    put(b, 32, track.sectors, 4);
    // The start counts the two-second lead-in, as a player shows it.
    putMsf(b, 36, track.firstSector + 150);
    putMsf(b, 40, track.sectors);
    return b;
}

} // namespace CdaRecord
