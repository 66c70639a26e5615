#pragma once

#include <QStringList>

class QWidget;

// The file dialog of "Add tracks from files...": playlists, cue sheets or audio files,
// several at once, or the folder shown ("Add the whole folder"). Empty when cancelled.
QStringList chooseTrackFiles(QWidget &owner);
