#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The 8-bit code page of the suite's text files (Windows-1252), independent of the
// locale. Every byte decodes to one character and encodes back to the same byte;
// characters the code page lacks are written as '?'.
namespace Cp1252 {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// True when every character of text has a byte of its own in the code page.
bool canEncode(const QString &text);
// The characters of text the code page lacks, each once, in order of first appearance
// (a character outside the Basic Multilingual Plane stays whole).
QStringList lacking(const QString &text);
} // namespace Cp1252
