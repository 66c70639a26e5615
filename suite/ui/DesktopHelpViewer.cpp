/*
 * Turns a help request into a command for an installed CHM viewer and starts it, or tells the user
 * the file's path when no viewer starts.
 */
#include "DesktopHelpViewer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

std::pair<QString, QStringList>
DesktopHelpViewer::commandFor(const HelpRequest &request,
                              const std::function<QString(const QString &)> &which)
{
    // The file part of the request; a topic inside it ("file::/topic") opens the file.
    QString file = request.file;
    // Only the text before the first "::" is kept: "C:\tl\TLHIm.chm::/CWpops.txt" becomes
    // "C:/tl/TLHIm.chm" after the slashes are turned.
    const qsizetype inner = file.indexOf(QLatin1String("::"));
    if (inner >= 0)
        file.truncate(inner);
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // kchmviewer is preferred when both are found; an empty name from which means that program is
    // missing.
    if (const QString k = which(QStringLiteral("kchmviewer")); !k.isEmpty())
        return {k, {file}};
    if (const QString x = which(QStringLiteral("xchm")); !x.isEmpty())
        return {x, {file}};
    return {};
}

void DesktopHelpViewer::showHelp(const HelpRequest &request)
{
    const auto [program, args] = commandFor(
        request, [](const QString &name) { return QStandardPaths::findExecutable(name); });
    // No viewer and a failed start both fall through to the message.
    if (!program.isEmpty() && QProcess::startDetached(program, args))
        return;
    m_prompter.tell(QStringLiteral("No help viewer for compiled help files (kchmviewer or xchm) is "
                                   "installed.\n\nThe help file is:\n%1")
                        .arg(args.isEmpty() ? request.file : args.constFirst()),
                    QStringLiteral("Help"), Prompter::Icon::Information);
}
