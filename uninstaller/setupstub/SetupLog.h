#pragma once

#include <QString>
#include <QStringList>

// The setup log our setup stand-in reads (St6unst.log and its older copies St6unst.000 ...):
// Windows-1252 text, one entry per line (CR LF or LF):
//
//   CONFIG: Title: "Trayline"          the product; the uninstall front end shows it
//   FILE: "/opt/trayline/Trkcrd"       a file the setup installed
//   FOLDER: "/opt/trayline/ASounds"    a folder the setup created
//
// The keyword before the first colon is matched without regard to letter case and may be
// preceded by blanks; the value is the rest of the line without surrounding blanks and
// without one pair of enclosing double quotes. Other lines are ignored. Only full paths
// count.
struct SetupLog
{
    QString title;
    QStringList files;
    QStringList folders;

    static SetupLog parse(const QByteArray &bytes);
};

// What removing an installation did.
struct RemovalReport
{
    QStringList removed;
    QStringList kept; // "path: reason"
};

// Removes what the log lists: every file, then the log itself, then every folder that is
// empty by then, the last listed first. Never removes a folder with something in it and
// never anything the log does not name.
RemovalReport removeInstallation(const SetupLog &log, const QString &logPath);
