#pragma once
// Builds zip archives for tests with libzip, hostile ones included.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <list>
#include <sys/stat.h>
#include <zip.h>

struct ZipEntry
{
    enum Kind
    {
        File,
        Link,
        Folder
    };
    QByteArray name;
    QByteArray data; // a link's target for Link
    Kind kind = File;
    bool stored = false;    // no compression (the data is found as it is in the archive)
    bool encrypted = false; // AES-256 with the password "secret"
};

// Writes the archive; false when libzip refused something.
inline bool makeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    std::list<QByteArray> keep; // libzip reads the data at zip_close
    for (const ZipEntry &e : entries) {
        zip_int64_t index = -1;
        if (e.kind == ZipEntry::Folder) {
            index = zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            keep.push_back(e.data);
            zip_source_t *s =
                zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
            index = zip_file_add(z, e.name.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(s);
        }
        if (index < 0) {
            zip_discard(z);
            return false;
        }
        if (e.kind == ZipEntry::Link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
        if (e.stored)
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (e.encrypted &&
            zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_AES_256, "secret") != 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
