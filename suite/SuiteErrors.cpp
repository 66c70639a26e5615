/*
 * Gives the text of each suite error number and maps errno values of failed file operations onto
 * those numbers. fromErrno goes through make, so every Error it returns carries the table's text.
 */
#include "SuiteErrors.h"

#include <cerrno>

namespace SuiteErrors {

QString description(int number)
{
    switch (number) {
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case DeviceIO:
        return QStringLiteral("Device I/O error");
    case DiskFull:
        return QStringLiteral("Disk full");
    case DeviceUnavailable:
        return QStringLiteral("Device unavailable");
    case DiskNotReady:
        return QStringLiteral("Disk not ready");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    // A number outside the table gets an empty text; make(0) yields an Error whose isError() is
    // false.
    default:
        return {};
    }
}

Error make(int number)
{
    return {number, description(number)};
}

Error fromErrno(int e)
{
    switch (e) {
    case ENOENT:
        return make(FileNotFound);
    case ENOTDIR:
        return make(PathNotFound);
    case ENAMETOOLONG:
        return make(BadFileName);
    case EACCES:
    case EPERM:
    case EROFS:
        return make(PermissionDenied);
    // Running out of space, running over a quota and hitting the file-size limit all show as "Disk
    // full" (61).
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return make(DiskFull);
    case EISDIR:
    // These errno values all show as the path or file access error 75.
    case EEXIST:
    case ELOOP:
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case ETXTBSY:
        return make(PathFileAccess);
    default:
        // Any other errno value becomes the device I/O error 57.
        return make(DeviceIO);
    }
}

} // namespace SuiteErrors
