#pragma once

#include "ArchiveExtractor.h"
#include "BringoverCore.h"

// Zipped projects ("*.CTZ" in Import): each selected archive is extracted flat into
// Import, then every project it brought is converted by its own kind.
class ZippedProjects : public ZippedProjectsSeam
{
public:
    explicit ZippedProjects(ArchiveExtractor &extractor) : m_extractor(extractor) {}

    // Extracts archive into folder; an empty text on success, else the error text:
    //   "<archive>\nFile does not exist."   "<folder>\nDirectory does not exist."
    //   "<archive>\nEncountered UNZIPPING file\nERROR: <number>(<step>)\n<description>"
    // <number> is libzip's error code (19 not a zip archive, 7 CRC error, ...) or, when the
    // system refused a file operation, the suite's file error number (53, 57, 61, 70, 75,
    // 76, ...); <step> is ArchiveExtractor::Step; <description> is the error's text as it
    // stands.
    // The progress (bytes written over the archive's total) goes to the view's ZProgBar.
    QString UnzipArchive(const QString &folder, const QString &archive, BringoverView *progress,
                         const std::function<void()> &processEvents = {});

    // ConvertSelected in the zipped kind.
    void convertSelectedArchives(BringoverCore &core, const ListSelection &selection) override;

    static QString unzippingText(const QString &entry)
    {
        return QStringLiteral("UnZipping........") + entry;
    }
    static QString standByText() { return QStringLiteral("Please Stand By...Processing 5 Sec."); }

private:
    ArchiveExtractor &m_extractor;
};
