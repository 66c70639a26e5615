/*
 * Reads the on/off setting at every call, falling back to the text of truthText(true) when the key
 * is absent, and hands the player the path that the install folder gives for the wave file.
 */
#include "EventSounds.h"

EventSounds::EventSounds(const SuiteSettings &settings, QString onOffKey, InstallFolder folder,
                         SoundPlayer &player, QString section)
    : m_settings(settings), m_key(std::move(onOffKey)), m_folder(std::move(folder)),
      m_player(player), m_section(std::move(section))
{
}

bool EventSounds::soundsOn() const
{
    return parseTruth(m_settings.GetSuiteSetting(m_section, m_key, truthText(true)))
        .value_or(false);
}

int EventSounds::PlayEventSound(const QString &file, bool wait)
{
    if (!soundsOn())
        return 0;
    return m_player.play(m_folder.entry(file), wait);
}
