#include "ExportCommand.h"

#include "CrdxFormat.h"
#include "FileLayer.h"

int runExport(const QString &input, const QString &output, QTextStream &err)
{
    const FileLayer::ReadResult file = FileLayer::readWholeFile(input);
    if (!file.ok) {
        err << input << ": stopped reading at record 1: " << file.error << Qt::endl;
        return 2;
    }
    const Crdx::ReadResult doc = Crdx::read(file.bytes);
    if (!doc.complete) {
        err << input << ": stopped reading at record " << doc.failedRecord << ": " << doc.reason
            << Qt::endl;
        return 2;
    }
    const Crdx::WriteResult bytes = Crdx::write(doc.document);
    if (!bytes.ok) {
        err << output << ": cannot be written: "
            << (bytes.refusedFontName ? QStringLiteral("the font name")
                                      : QStringLiteral("item %1").arg(bytes.refusedItem + 1))
            << " contains a double quote" << Qt::endl;
        return 1;
    }
    const FileLayer::WriteResult w = FileLayer::writeWholeFile(output, bytes.bytes);
    if (!w.ok) {
        err << output << ": cannot be written: " << w.error << Qt::endl;
        return 1;
    }
    return 0;
}
