#pragma once

#include <QStringList>

// The font list of the editor window (List2).
namespace FontList {

// The entries for the installed families: each face name up to its first NUL character,
// once, sorted ignoring letter case ("arial" between "Andale" and "Bitstream"); names that
// differ in case only keep a fixed order (upper case first).
QStringList entries(const QStringList &families);

} // namespace FontList
