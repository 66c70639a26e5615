/*
 * Uses WINDIR, or the install folder's Windows entry when WINDIR is unset or empty, then strips
 * trailing '/' but keeps a lone one.
 */
#include "WindowsFolder.h"

QString windowsFolder(const InstallFolder &installFolder)
{
    QString folder = qEnvironmentVariable("WINDIR");
    if (folder.isEmpty())
        folder = installFolder.entry(QStringLiteral("Windows"));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
