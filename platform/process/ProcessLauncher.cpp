/*
 * Starts a program detached through QProcess, with no shell in between. It first checks that the
 * path exists and is an executable file that is not a folder, so a missing file and a non-program
 * each get their own error text. If the start fails, the error comes from QProcess.
 */
#include "ProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>

ProcessLauncher::Result QtProcessLauncher::startDetached(const Request &request)
{
    Result result;
    const QFileInfo file(request.program);
    if (!file.exists()) {
        result.error = QStringLiteral("File not found: %1").arg(request.program);
        return result;
    }
    if (file.isDir() || !file.isExecutable()) {
        result.error = QStringLiteral("Not a program: %1").arg(request.program);
        return result;
    }
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    // Stays 0 when the start fails.
    qint64 pid = 0;
    result.ok = process.startDetached(&pid);
    result.processId = pid;
    if (!result.ok)
        result.error = process.errorString();
    return result;
}
