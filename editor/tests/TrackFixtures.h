#pragma once

// Small audio files written at test time, tagged through TagLib.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace TrackFixtures {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

template <typename T> void put(QByteArray &b, T v)
{
    const T le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// A silent WAV file: 8000 Hz, mono, 8 bits.
inline bool writeWav(const QString &path, int seconds)
{
    const quint32 data = 8000u * quint32(seconds);
    QByteArray b("RIFF");
    put<quint32>(b, 36 + data);
    b += "WAVEfmt ";
    put<quint32>(b, 16);
    put<quint16>(b, 1);    // PCM
    put<quint16>(b, 1);    // channels
    put<quint32>(b, 8000); // sample rate
    put<quint32>(b, 8000); // byte rate
    put<quint16>(b, 1);    // block align
    put<quint16>(b, 8);    // bits
    b += "data";
    put<quint32>(b, data);
    b += QByteArray(int(data), char(0x80));
    return writeBytes(path, b);
}

// A FLAC file of a stream header alone: 44100 Hz, stereo, 16 bits, seconds long.
inline bool writeFlac(const QString &path, int seconds)
{
    QByteArray b("fLaC");
    b += char(0x80); // the last metadata block, STREAMINFO
    b += QByteArray::fromHex("000022");
    b += QByteArray::fromHex("10001000"); // block sizes 4096
    b += QByteArray(6, 0);                // frame sizes unknown
    const quint64 samples = 44100ull * quint64(seconds);
    // 20 bits rate, 3 bits channels - 1, 5 bits bits - 1, 36 bits samples
    const quint64 packed =
        (quint64(44100) << 44) | (quint64(1) << 41) | (quint64(15) << 36) | samples;
    for (int i = 7; i >= 0; --i)
        b += char((packed >> (8 * i)) & 0xff);
    b += QByteArray(16, 0); // MD5
    return writeBytes(path, b);
}

inline TagLib::String tl(const QString &s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

inline bool tag(const QString &path, const QString &title, const QString &artist, unsigned track,
                const QString &albumArtist = {})
{
    TagLib::FileRef f(QFile::encodeName(path).constData());
    if (f.isNull() || !f.tag())
        return false;
    f.tag()->setTitle(tl(title));
    f.tag()->setArtist(tl(artist));
    f.tag()->setTrack(track);
    if (!albumArtist.isEmpty()) {
        TagLib::PropertyMap p = f.file()->properties();
        p.replace("ALBUMARTIST", TagLib::StringList(tl(albumArtist)));
        f.file()->setProperties(p);
    }
    return f.save();
}

} // namespace TrackFixtures
