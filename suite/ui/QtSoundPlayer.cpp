/*
 * Hands each sound to a player made by a factory found in a shared library beside the executable.
 * The library is looked up once, on the first request for an existing file. The result is 0 when
 * the file is missing or no player could be made.
 */
#include "QtSoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

int QtSoundPlayer::play(const QString &waveFile, bool wait)
{
    if (!QFileInfo(waveFile).isFile())
        return 0;
    if (!m_loaded) {
        // Set before the lookup, so a missing library or factory is not looked up again on later
        // sounds.
        m_loaded = true;
        // Stays loaded for the rest of the program (QLibrary does not unload it).
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/libSuiteSoundOutput.so"));
        using Make = SoundPlayer *(*)();
        if (const auto make = reinterpret_cast<Make>(module.resolve("suiteMakeSoundOutput")))
            m_output.reset(make());
    }
    return m_output ? m_output->play(waveFile, wait) : 0;
}
