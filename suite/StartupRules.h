#pragma once

#include "InstallFolder.h"
#include "Prompter.h"

// The main designer's program file, which marks the installation folder.
inline constexpr const char *kMainProgram = "Trayline.exe";

// The message shown when the main designer is missing from the installation folder.
QString mainProgramMissingText();
Prompter::Message mainProgramMissingMessage();

// The first start-up rules of the editor: whether the main program is present and
// no other instance runs. A missing main program is told to the user; a second
// instance ends silently. Returns true when the program may go on loading.
bool passStartupRules(const InstallFolder &folder, bool anotherInstanceRunning, Prompter &prompter);
