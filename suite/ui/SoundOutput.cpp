// The sound output module (libSuiteSoundOutput.so): the player on Qt Multimedia. Loaded by
// QtSoundPlayer on the first sound, so that a program's start does not load the multimedia
// libraries.
#include "EventSounds.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {
// Length of a plain PCM wave file in milliseconds, from its header; 0 when unknown.
int waveLengthMs(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(64);
    if (head.size() < 44 || !head.startsWith("RIFF"))
        return 0;
    auto u32 = [&](int at) {
        return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 |
               quint32(quint8(head[at + 2])) << 16 | quint32(quint8(head[at + 3])) << 24;
    };
    const quint32 byteRate = u32(28);
    if (byteRate == 0)
        return 0;
    return int(qint64(f.size() - 44) * 1000 / byteRate);
}

// Plays wave files on the desktop's default audio output. Without an output nothing
// plays and nothing waits.
class MultimediaSoundPlayer : public SoundPlayer
{
public:
    int play(const QString &waveFile, bool wait) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
} // namespace

extern "C" Q_DECL_EXPORT SoundPlayer *suiteMakeSoundOutput()
{
    return new MultimediaSoundPlayer;
}

int MultimediaSoundPlayer::play(const QString &waveFile, bool wait)
{
    if (!QFileInfo(waveFile).isFile())
        return 0;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return 0;
    // A new request cuts the previous sound short.
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(waveFile));
    m_effect->play();
    if (wait) {
        QEventLoop loop;
        QObject::connect(m_effect.get(), &QSoundEffect::playingChanged, &loop, [&] {
            if (!m_effect->isPlaying() && m_effect->status() != QSoundEffect::Loading)
                loop.quit();
        });
        QObject::connect(m_effect.get(), &QSoundEffect::statusChanged, &loop, [&] {
            if (m_effect->status() == QSoundEffect::Error)
                loop.quit();
        });
        QTimer::singleShot(waveLengthMs(waveFile) + 3000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return 1;
}
