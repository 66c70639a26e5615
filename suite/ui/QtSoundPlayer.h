#pragma once

#include "EventSounds.h"

#include <QSoundEffect>

#include <memory>

// Plays wave files on the desktop's default audio output. Without an output nothing
// plays and nothing waits.
class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    int play(const QString &waveFile, bool wait) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
