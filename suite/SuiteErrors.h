#pragma once

#include <QString>

// The error numbers and texts every program of the suite shows in its error boxes and
// writes into the error log ("ERROR: 76", "Path not found").
namespace SuiteErrors {

enum Number : int
{
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIO = 57,
    DiskFull = 61,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccess = 75,
    PathNotFound = 76,
};

struct Error
{
    int number = 0;
    QString description;
    bool isError() const { return number != 0; }
};

// The text of an error number; an empty text for a number the table lacks.
QString description(int number);
Error make(int number);
// The error that an errno value of a failed file operation stands for (anything
// unknown is a device I/O error).
Error fromErrno(int errnoValue);

} // namespace SuiteErrors
