#pragma once

#include <QString>
#include <QStringList>

// Starting another program: always a program file and a list of arguments, handed to the
// program as they are. There is no shell in between, so blanks, quotes and other special
// characters in an argument never split it or run anything.
class ProcessLauncher
{
public:
    struct Request
    {
        QString program;          // path of the program file
        QStringList arguments;    // one entry per argument
        QString workingDirectory; // empty: the caller's working folder
    };

    struct Result
    {
        bool ok = false;
        qint64 processId = 0;
        QString error; // why the program could not be started
    };

    virtual ~ProcessLauncher() = default;
    // Starts the program and returns at once; the program runs on by itself and outlives
    // the caller.
    virtual Result startDetached(const Request &request) = 0;
};

// The real thing: QProcess::startDetached.
class QtProcessLauncher : public ProcessLauncher
{
public:
    Result startDetached(const Request &request) override;
};
