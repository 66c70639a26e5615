#pragma once

#include "ArchiveExtractor.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>

// An extractor for tests: each archive path is given the files it "holds" (written
// plainly into the folder) or the failure it reports. Records every call.
class FakeArchiveExtractor : public ArchiveExtractor
{
public:
    struct Call
    {
        QString archive;
        QString folder;
    };
    QList<Call> calls;
    QMap<QString, QList<QPair<QString, QByteArray>>> contents; // archive path -> entries
    QMap<QString, Result> failures;                            // archive path -> failure

    Result extractFlat(const QString &archive, const QString &folder,
                       const Progress &progress) override
    {
        calls << Call{archive, folder};
        if (failures.contains(archive))
            return failures.value(archive);
        Result r;
        const auto entries = contents.value(archive);
        qint64 total = 0, done = 0;
        for (const auto &e : entries)
            total += e.second.size();
        for (const auto &e : entries) {
            const QString name = flatName(e.first);
            if (name.isEmpty()) {
                r.skipped << e.first;
                continue;
            }
            QFile f(folder + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(e.second);
            done += e.second.size();
            if (progress)
                progress(done, total);
            r.written << name;
        }
        return r;
    }
};
