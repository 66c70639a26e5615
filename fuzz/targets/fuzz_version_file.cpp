// Version statistics files on any bytes: the fields are the suite's delimited fields,
// reading ends, every row has an icon from 1 to
// 22 and no field longer than the file, a record's parse ends on any text, scrambling is
// undone by unscrambling, and records that can be written come back from the writer's
// bytes as the same rows.
#include "Cp1252.h"
#include "DelimitedText.h"
#include "FuzzCheck.h"
#include "VersionFile.h"

#include <cstddef>
#include <cstdint>

namespace {
bool plainField(const QString &f)
{
    return !f.contains(QLatin1Char('<')) && !f.contains(QLatin1Char('>'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The list reads the fields straight from the bytes, as the suite's reader does.
    FUZZ_CHECK(VersionFile::fieldsOf(bytes) == DelimitedReader(Cp1252::decode(bytes)).readAll());
    const QDate day(2026, 1, 2);
    const QList<VersionFile::Row> rows = VersionFile::parseFile(bytes, day);
    FUZZ_CHECK(rows.size() <= bytes.size());
    QStringList records;
    QList<VersionFile::Row> writable;
    for (const VersionFile::Row &r : rows) {
        FUZZ_CHECK(r.icon >= 1 && r.icon <= 22);
        FUZZ_CHECK(r.version.size() + r.date.size() + r.stats.size() + r.iconText.size() <=
                   bytes.size());
        if (plainField(r.version) && plainField(r.date) && plainField(r.stats) &&
            plainField(r.iconText)) {
            const QString record = QLatin1Char('>') + r.version + QStringLiteral("<>") + r.date +
                                   QStringLiteral("<>") + r.stats + QStringLiteral("<>") +
                                   r.iconText + QLatin1Char('<');
            // The four texts make a record of their own (its icon comes from its own last
            // field, which the original's may not have been).
            const auto own = VersionFile::parseRecord(record);
            FUZZ_CHECK(own && own->version == r.version && own->date == r.date &&
                       own->stats == r.stats && own->iconText == r.iconText);
            if (VersionFile::fileBytes({record}).ok) {
                records << record;
                writable << *own;
            }
        }
    }
    const VersionFile::WriteOutcome written = VersionFile::fileBytes(records);
    FUZZ_CHECK(written.ok);
    const QList<VersionFile::Row> back = VersionFile::parseFile(written.bytes, day);
    FUZZ_CHECK(back.size() == writable.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].version == writable[i].version && back[i].date == writable[i].date &&
                   back[i].stats == writable[i].stats && back[i].iconText == writable[i].iconText &&
                   back[i].icon == writable[i].icon);
    }

    // The bytes as one plain record.
    const QString text = Cp1252::decode(bytes);
    if (const auto row = VersionFile::parseRecord(text))
        FUZZ_CHECK(row->icon >= 1 && row->icon <= 22);
    if (const auto s = VersionFile::scramble(text)) {
        FUZZ_CHECK(s->size() == text.size());
        FUZZ_CHECK(VersionFile::unscramble(*s) == text);
    }
    return 0;
}
