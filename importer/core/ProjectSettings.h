#pragma once

#include <QString>
#include <array>

class ProfileFile;

// The 29 values of a project file's section, in the order of the file (crums0 to
// crums20). The importer interprets only crums0 (the warning header), crums1 (written
// back in double quotes) and the three picture paths; everything else is carried over.
namespace ProjectSettings {

constexpr int Count = 29;
constexpr int TopPicture = 26;    // crums18
constexpr int BottomPicture = 27; // crums19
constexpr int EndPicture = 28;    // crums20
constexpr std::array<int, 3> PictureKeys{TopPicture, BottomPicture, EndPicture};

using Values = std::array<QString, Count>;

QString key(int index);
// The default of a key; crums0's default is the warning header of the kind
// (string 112 for case projects, 162 for templates).
QString defaultValue(int index, int projectKind);

// Reads the 29 keys of the section, each with its default.
Values read(const ProfileFile &file, const QString &section, int projectKind);
// Writes the 29 keys in order; crums1 enclosed in double quotes.
void write(ProfileFile &file, const QString &section, const Values &values);

// The picture name of a stored path: the text after its last '\' or '/'; an empty text
// when that is no usable name ("", ".", "..", or a NUL inside).
QString pictureName(const QString &storedPath);

} // namespace ProjectSettings
