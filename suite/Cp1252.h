#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of the suite's text files (Windows-1252), independent of the
// locale. Every byte decodes to one character and encodes back to the same byte;
// characters the code page lacks are written as '?'.
namespace Cp1252 {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// True when every character of text has a byte of its own in the code page.
bool canEncode(const QString &text);
} // namespace Cp1252
