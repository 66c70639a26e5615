/*
 * Builds the message for a missing main program and applies the first start-up checks.
 */
#include "StartupRules.h"

QString mainProgramMissingText()
{
    return QStringLiteral("    TRAYLINE    \n"
                          "\n"
                          "    is required to run this program.    \n"
                          "    \n"
                          "    Please reinstall Trayline   ");
}

Prompter::Message mainProgramMissingMessage()
{
    // Critical, system modal, with no title and the first button as default.
    return {mainProgramMissingText(), QString(), Prompter::Buttons::Ok,
            Prompter::Icon::Critical, 0,         true};
}

bool passStartupRules(const InstallFolder &folder, bool anotherInstanceRunning, Prompter &prompter)
{
    const bool present = FileOrFolderExists(folder.entry(QLatin1String(kMainProgram)));
    // The message depends only on the main program; a second instance with the main program
    // present gets false and no message.
    if (!present)
        prompter.ask(mainProgramMissingMessage());
    return present && !anotherInstanceRunning;
}
