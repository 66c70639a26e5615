// verstats-write FILE: writes a version statistics file for the VerstatsX list.
//
// Standard input holds plain records, one a line (UTF-8 text; input that is not UTF-8 is
// read as Windows-1252):
//     >2.1.004<>03/15/2000<>Added printing<>5<
// Each record is scrambled with the list's built-in key and written as one line of FILE
// (Windows-1252, CR LF). Empty lines are skipped. A record that cannot be written (a
// control character, a character Windows-1252 lacks) stops the tool: nothing is written.
// Nor can a record whose scrambled form holds a double quote and cannot stand without
// quotes (it begins with the quote, holds a comma or a line end, or begins or ends with a
// blank): the file has no escape for it.
// Exit status: 0 written, 1 standard input could not be read or FILE could not be
// written, 2 a record cannot be written, 3 wrong arguments.

#include "Cp1252.h"
#include "FileLayer.h"
#include "VersionFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 2 || argv[1][0] == '\0' || QByteArray(argv[1]) == "--help" ||
        QByteArray(argv[1]) == "-h") {
        err << "usage: verstats-write FILE < records\n"
               "  one plain record a line, such as >2.1.004<>03/15/2000<>Added printing<>5<\n";
        return 3;
    }
    const QString file = QFile::decodeName(argv[1]);

    QFile in;
    QByteArray bytes;
    if (in.open(stdin, QIODevice::ReadOnly))
        bytes = in.readAll();
    if (!in.isOpen() || in.error() != QFileDevice::NoError) {
        err << "verstats-write: cannot read standard input: " << in.errorString() << "\n";
        return 1;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Cp1252::decode(bytes);

    QStringList records;
    QList<int> lineNumbers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        records << line;
        lineNumbers << i + 1;
    }

    const VersionFile::WriteOutcome outcome = VersionFile::fileBytes(records);
    if (!outcome.ok) {
        err << "verstats-write: line " << lineNumbers.value(outcome.line - 1) << ": "
            << outcome.error << "\n";
        return 2;
    }
    const FileLayer::WriteResult written = FileLayer::writeWholeFile(file, outcome.bytes);
    if (!written.ok) {
        err << "verstats-write: cannot write " << file << ": " << written.error << "\n";
        return 1;
    }
    return 0;
}
