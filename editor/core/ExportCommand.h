#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class InstallFolder;
class SuiteSettings;

// Trkcrd --export INPUT OUTPUT: reads a track card file and writes OUTPUT by its ending:
//   .pdf  the printed page, exactly as printing draws it (one Letter page);
//   .png  the preview as the window shows it (230 x 460 pixels, frame, fold line when
//         set, the last item marker when the theme shows it);
//   else  the track card file written out again.
// The look comes from the document; what the document does not hold ("Show last item
// marker", "Add background" and the tile) from the default theme in settings.
// Exit status 0 on success, 2 when INPUT cannot be read completely (nothing is
// written), 1 when OUTPUT cannot be written.
int runExport(const QString &input, const QString &output, QTextStream &err,
              const SuiteSettings &settings, const InstallFolder &folder);
// The same with the user's settings store and the running program's folder.
int runExport(const QString &input, const QString &output, QTextStream &err);

// Trkcrd --tracks SOURCE... OUTPUT: a new document in the default theme's look holding
// one item per track of the sources (playlists, cue sheets, audio files, folders), in
// the layout of the CD drive dialog, written as --export writes. Files that give no
// track and titles that were changed are told on err. Exit status 0 on success, 2 when
// no source gave a track (nothing is written), 1 when OUTPUT cannot be written.
int runTracks(const QStringList &sources, const QString &output, QTextStream &err,
              const SuiteSettings &settings, const InstallFolder &folder);

// The item layout chosen in the CD drive dialog (ISLCDMAT): 0 or 1.
int cdItemLayout(const SuiteSettings &settings);
