#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

// Extracting an archive into one folder, flat: every file entry is written under the
// text after the last '/' or '\' of its stored name, replacing an entry of that name.
// Nothing is written anywhere else.
class ArchiveExtractor
{
public:
    // Where an extraction failed (the step numbers of the error texts).
    enum Step : int
    {
        NoStep = 0,
        OpenArchive = 1, // the archive cannot be opened or is no archive
        OpenFolder = 2,  // the target folder cannot be opened
        ReadEntry = 3,   // an entry cannot be opened or read (damaged, encrypted, bad checksum)
        WriteEntry = 4,  // the entry's temporary file cannot be made or written
        PlaceEntry = 5,  // the complete entry cannot be put in place
    };

    struct Result
    {
        bool ok = true;
        int step = NoStep;
        int number = 0;      // the error number
        QString description; // its text
        QString entry;       // the entry's name in the archive, when one failed
        QStringList written; // the names written into the folder, in archive order
        QStringList skipped; // entries not written: folders, links, names that are no names
    };

    // done and total in bytes of entry data written; total is the sum of the sizes of the
    // entries that will be written. Called often: keep it cheap.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    virtual ~ArchiveExtractor() = default;
    // Stops at the first entry that fails: the entries before it are in place, the
    // failing one left what was at its name untouched, the rest are not written.
    virtual Result extractFlat(const QString &archive, const QString &folder,
                               const Progress &progress) = 0;

    // The name an entry is written under: the text after its last '/' or '\'; empty when
    // that is "", "." or "..".
    static QString flatName(const QString &storedName)
    {
        const qsizetype cut = std::max(storedName.lastIndexOf(QLatin1Char('/')),
                                       storedName.lastIndexOf(QLatin1Char('\\')));
        const QString name = storedName.mid(cut + 1);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return {};
        return name;
    }
};
