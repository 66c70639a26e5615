#pragma once

#include "CaptureKinds.h"

#include <QString>
#include <QStringList>

// The saving names of the three kinds ("Bot", "Top", "End" by default) and the name the
// Save As dialog proposes for a capture.
namespace SavingNames {

// A saving name typed in the dialog holds at most this many characters.
inline constexpr int MaxLength = 30;

// The nine characters no saving name may hold: " * < > / \ : ? |
QString invalidCharacters();

// True when s is empty or consists of blanks only.
bool IsBlankName(const QString &s);
// True when s holds at least one of the nine invalid characters.
bool HasInvalidFileChars(const QString &s);
// A fault when any of the names is blank or holds an invalid character.
bool ValidateSavingNames(const QStringList &names);

// The default saving name of a kind.
QString defaultName(CaptureKind kind);
// A stored saving name as the program uses it: a name the dialog would refuse (blank, an
// invalid character, longer than MaxLength, a control character) reads as the kind's
// default, so that no stored text can lead a file out of the Pictures folder.
QString usableName(CaptureKind kind, const QString &stored);

// The proposed file name, without folder and extension: name followed by one more than
// the greatest number that ends the base name of a bitmap of picturesFolder whose name
// begins with name (letter case ignored, taken literally: "Top[1]" is a name, not a
// pattern; regular files only), or name & "1" when there is none >= 1.
// Top.bmp, Top1.bmp, Top7.bmp -> Top8; Top007.bmp -> Top8; Top0.bmp -> Top1;
// Top7a.bmp -> Top1; Topaz3.bmp -> Top4.
QString NextSaveName(const QString &name, const QString &picturesFolder);

// The number test of NextSaveName: an optionally signed decimal number, with or without a
// decimal point, blanks around it allowed.
bool isNumericText(const QString &text);

} // namespace SavingNames
