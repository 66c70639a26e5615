#pragma once

#include "InstallFolder.h"
#include "SuiteSettings.h"

// Plays one wave file. The real player uses the desktop's audio output; tests record.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Non-zero when the sound started. With wait, returns when the sound has ended.
    // A missing file plays nothing and returns 0, without any message.
    virtual int play(const QString &waveFile, bool wait) = 0;
};

// The sound events of one program (module modTLSoundsEv): short cues from the
// "ASounds" folder, switched on and off by the program's own key in section "CColors"
// (the editor's "ISLevtsnds", the importer's "IPTevtsnds", the capture tool's "zCoo").
class EventSounds
{
public:
    EventSounds(const SuiteSettings &settings, QString onOffKey, InstallFolder folder,
                SoundPlayer &player, QString section = SuiteSettings::CommonSection);

    // file is the relative wave path, "ASounds\saved.wav". The switch is read at every
    // call; returns 0 without playing when sounds are off.
    int PlayEventSound(const QString &file, bool wait);
    // Whether the sounds are on: the rule of PlayEventSound, and of any check mark that
    // shows the switch. The key absent means on; a stored text is on only when it reads as
    // true ("True" in any case, a number other than 0); anything else ("maybe", "") is off.
    bool soundsOn() const;

private:
    const SuiteSettings &m_settings;
    QString m_key;
    InstallFolder m_folder;
    SoundPlayer &m_player;
    QString m_section;
};
