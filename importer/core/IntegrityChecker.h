#pragma once

#include "BringoverCore.h"
#include "ShelledRun.h"

class HelpViewer;

// The integrity check of both project folders: every project of CaseProjects and
// Templates goes back to Import and is converted again; what fails stays in Import and
// shows in the list report.
class IntegrityChecker : public IntegrityCheckSeam
{
public:
    // help: opens the question's help topic (may be null: no Help button then).
    explicit IntegrityChecker(HelpViewer *help = nullptr) : m_help(help) {}

    // shelled: started by "/pt" or "/pta": no question first.
    void RunIntegrityCheck(BringoverCore &core, bool shelled) override;

    // The question; the check goes on unless the answer is No.
    Prompter::Answer AskRunIntegrity(BringoverCore &core);
    static Prompter::Message question();
    static constexpr int HelpContext = 25001;

    static QString runningText() { return QStringLiteral("Running integrity checker."); }
    static QString preparingText()
    {
        return QStringLiteral(
            "Please Standby Preparing Project types.\n The integrity checker "
            "attempts to import the projects, checks for path and project files.");
    }

private:
    // Moves the regular files of the current row's destination list into Import; a file
    // that cannot be moved stays where it is.
    void moveDestinationToImport(BringoverCore &core);

    HelpViewer *m_help;
};
