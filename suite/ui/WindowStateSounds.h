#pragma once

class EventSounds;
class QEvent;
class QWidget;

// The sounds of a window's state changes, the same in every program: minimising plays
// "minwin.wav", restoring "resup.wav"; a maximise plays "resup.wav" too and is undone,
// since the suite's windows keep their size. Call from changeEvent after the base class;
// other events are passed over.
void PlayWindowStateSound(QWidget &window, const QEvent &event, EventSounds &sounds);
