/*
 * Maps the cleaner's message numbers to their English texts, which Oldsweep puts together into its
 * window steps and dialogs.
 */
#include "CleanerStrings.h"

namespace CleanerStrings {

QString text(int id)
{
    // The numbers run 1001 to 1012 and 1020 to 1028, with no texts for 1013 to 1019.
    switch (id) {
    case 1001:
        return QStringLiteral(
            "Trayline prior installation cleaner utility is currently cleaning up old install log "
            "files and install settings from your registry. Please stand by the program will "
            "start in just a few seconds. Thank You");
    case 1002:
        return QStringLiteral("Detected prior install settings");
    case 1003:
        return QStringLiteral("Comparing prior install registry settings");
    case 1004:
        return QStringLiteral("Comparing prior install LOG files");
    case 1005:
        return QStringLiteral("Sorting registry settings and log files");
    case 1006:
        return QStringLiteral("Deleting old registry settings");
    case 1007:
        return QStringLiteral("Deleting old LOG files");
    case 1008:
        return QStringLiteral("Cleaning up");
    case 1009:
        return QStringLiteral("Done");
    case 1010:
        return QStringLiteral("If you see this message please close this dialog and report you had "
                              "to close it. Thank You");
    case 1011:
        return QStringLiteral("Please Stand By");
    case 1012:
        return QStringLiteral("Cleaning up resident LOG files");
    case 1020:
        // Numbers 1020 to 1023 make up the close question: 1020, 1021 and 1022 form its body, and
        // 1023 is its title.
        return QStringLiteral("***The current process is still working...***");
    case 1021:
        return QStringLiteral("Aborting now could result in corrupt program settings.");
    case 1022:
        return QStringLiteral("Do you still want to abort?");
    case 1023:
        return QStringLiteral("Process working...");
    case 1024:
        // The text ends in two blanks and is passed to showLogSearch while a log is read.
        return QStringLiteral("Searching file Log:  ");
    case 1025:
        return QStringLiteral("Please report the following ERROR: ");
    case 1026:
        // Numbers 1026 and 1027 are joined with line breaks into one message body, and 1028 is its
        // title.
        return QStringLiteral(
            "The Trayline prior installation cleaner utility can only be run from");
    case 1027:
        return QStringLiteral("within the same folder that Trayline is located in.");
    case 1028:
        return QStringLiteral("Must be run in Trayline folder");
    // Any other number gives an empty text rather than an error, so a bad id shows nothing.
    default:
        return {};
    }
}

} // namespace CleanerStrings
