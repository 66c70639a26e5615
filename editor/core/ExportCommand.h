#pragma once

#include <QString>
#include <QTextStream>

// Trkcrd --export INPUT OUTPUT: reads a track card file and writes it out again.
// Exit status 0 on success, 2 when INPUT cannot be read completely (nothing is
// written), 1 when OUTPUT cannot be written.
int runExport(const QString &input, const QString &output, QTextStream &err);
