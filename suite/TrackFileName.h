#pragma once

#include <QString>

// The track files an audio CD shows in its root, one per audio track: "track01.cda" ...
// "track09.cda", "track10.cda" ... Discs and folders copied from other machines spell
// them in any letter case ("Track01.cda", "TRACK01.CDA"): they are found ignoring it.
namespace TrackFileName {

// The name of track file n (1, 2, ...), as written.
QString of(int n);
// True when name is a track file's name (of any number), in any letter case.
bool isTrackFile(const QString &name);
// True when the two names are the same file name, ignoring letter case.
bool same(const QString &a, const QString &b);
// The path of the file called name in folder, found ignoring letter case (an entry of
// exactly that spelling first); empty when there is none.
QString findInFolder(const QString &folder, const QString &name);

} // namespace TrackFileName
