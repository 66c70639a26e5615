#pragma once

#include "ArchiveExtractor.h"

// Zip archives through libzip. Hostile archives are expected:
//  - the archive is opened only when it is a regular file;
//  - entries are written flat (ArchiveExtractor::flatName); folder entries, link entries,
//    special files and entries whose name is no name are skipped;
//  - each entry streams in chunks into a new temporary file in the folder and is renamed
//    onto its name only after it was read to its end with a correct checksum and size: a
//    damaged, truncated or encrypted entry leaves what was there and no temporary file;
//  - the rename replaces a link at the name itself, never writes through it; a folder at
//    the name is never replaced (the entry fails).
class ZipExtractor : public ArchiveExtractor
{
public:
    // Bytes read from an entry per step (never the whole entry at once).
    static constexpr qint64 ChunkBytes = 256 * 1024;

    Result extractFlat(const QString &archive, const QString &folder,
                       const Progress &progress) override;
};
