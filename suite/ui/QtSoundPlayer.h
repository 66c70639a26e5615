#pragma once

#include "EventSounds.h"

#include <memory>

// Plays wave files on the desktop's default audio output. Without an output nothing
// plays and nothing waits. The output (Qt Multimedia) sits in the module
// libSuiteSoundOutput.so beside the program and is loaded at the first sound; without the
// module nothing plays.
class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    int play(const QString &waveFile, bool wait) override;

private:
    bool m_loaded = false;
    std::unique_ptr<SoundPlayer> m_output;
};
