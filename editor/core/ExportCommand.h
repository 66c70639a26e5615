#pragma once

#include <QString>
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
