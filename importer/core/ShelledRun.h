#pragma once

#include <QString>

class BringoverCore;

// The switches other programs start the importer with. The whole command line is
// compared, exactly and with letter case: "/P" or "/p x" is no switch.
enum class BringoverSwitch
{
    None,             // empty command line: the window waits for the user
    Unknown,          // anything else: nothing is done, the window closes by itself
    CaseProjects,     // "/p"  (AutoSave as autoIP says)
    CaseProjectsAuto, // "/pa"
    Templates,        // "/t"
    TemplatesAuto,    // "/ta"
    IntegrityCheck,   // "/pt" and "/pta"
};

BringoverSwitch parseSwitch(const QString &commandLine);

// The integrity check of both project folders; the integrity checker fills it in.
class IntegrityCheckSeam
{
public:
    virtual ~IntegrityCheckSeam() = default;
    // shelled: started by "/pt" or "/pta" (no question first).
    virtual void RunIntegrityCheck(BringoverCore &, bool /*shelled*/) {}
};

// The shelled run of a switch, after the window is shown. It ends with the window's
// Convert button shown again, ProblemsSeen and AutoSave false; the caller then closes
// the window 700 ms later (tmrUnLo). Returns false for an empty command line (the window
// stays for the user), true otherwise.
class ShelledRun
{
public:
    ShelledRun(BringoverCore &core, IntegrityCheckSeam &integrity);
    bool run(const QString &commandLine);

    static QString installingText()
    {
        return QStringLiteral("Installing Internet active template updates.");
    }
    static QString preparingText()
    {
        return QStringLiteral("Please Standby Preparing to Convert Project types.");
    }
    static QString integrityText()
    {
        return QStringLiteral("Running Project/Template integrity checker.");
    }

private:
    void convertAll(int kind, bool forceAutoSave);

    BringoverCore &m_core;
    IntegrityCheckSeam &m_integrity;
};
