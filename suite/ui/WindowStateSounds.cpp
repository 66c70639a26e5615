/*
 * Turns a window-state change into one event sound: minimising gets its own cue and any other
 * state gets the restore cue, after which a maximised or full-screen window is reset.
 */
#include "WindowStateSounds.h"

#include "EventSounds.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void PlayWindowStateSound(QWidget &window, const QEvent &event, EventSounds &sounds)
{
    if (event.type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized) {
        sounds.PlayEventSound(QStringLiteral("ASounds\\minwin.wav"), false);
        return;
    }
    sounds.PlayEventSound(QStringLiteral("ASounds\\resup.wav"), false);
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, &window, [w = &window] { w->setWindowState(Qt::WindowNoState); });
}
