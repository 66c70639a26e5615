#pragma once

#include "ProcessLauncher.h"

#include <QList>

// Records what would have been started; starts nothing. Set `failWith` to make every
// start fail with that reason.
class FakeProcessLauncher : public ProcessLauncher
{
public:
    QList<Request> started;
    QString failWith;

    Result startDetached(const Request &request) override
    {
        if (!failWith.isEmpty())
            return {false, 0, failWith};
        started << request;
        return {true, 4242 + started.size(), {}};
    }
};
