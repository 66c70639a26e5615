/*
 * Turns the importer's whole command line into a switch and runs it against BringoverCore. The
 * four conversion switches select every entry of one kind and convert them. The two integrity
 * switches hand over to IntegrityCheckSeam. For any non-empty command line, run sets shelledRun
 * while it works and afterwards shows the Convert button again and clears ProblemsSeen, AutoSave
 * and shelledRun, so no state of the run carries into later user actions.
 */
#include "ShelledRun.h"

#include "BringoverCore.h"

BringoverSwitch parseSwitch(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return BringoverSwitch::None;
    if (commandLine == QLatin1String("/p"))
        return BringoverSwitch::CaseProjects;
    if (commandLine == QLatin1String("/pa"))
        return BringoverSwitch::CaseProjectsAuto;
    if (commandLine == QLatin1String("/t"))
        return BringoverSwitch::Templates;
    if (commandLine == QLatin1String("/ta"))
        return BringoverSwitch::TemplatesAuto;
    // Both integrity switches lead to the same check; the trailing "a" changes nothing here.
    if (commandLine == QLatin1String("/pt") || commandLine == QLatin1String("/pta"))
        return BringoverSwitch::IntegrityCheck;
    return BringoverSwitch::Unknown;
}

ShelledRun::ShelledRun(BringoverCore &core, IntegrityCheckSeam &integrity)
    : m_core(core), m_integrity(integrity)
{
}

void ShelledRun::convertAll(int kind, bool forceAutoSave)
{
    BringoverView &view = *m_core.viewPtr();
    // Cleared first so ShowTemplateProblems below answers only to this batch.
    m_core.ProblemsSeen = false;
    view.setStatusTexts(installingText(), preparingText());
    view.setConvertButtonVisible(false);
    // With forceAutoSave false, AutoSave keeps whatever value it already had.
    if (forceAutoSave)
        m_core.AutoSave = true;
    m_core.chooseKind(kind);
    const ListSelection all = m_core.selectAll();
    // An empty selection leaves the progress scale as it was.
    if (!all.entries.isEmpty())
        m_core.setProgressScale(int(all.entries.size()));
    m_core.ConvertSelected(all);
    if (m_core.ProblemsSeen)
        m_core.ShowTemplateProblems();
    // Only a whole number equal to 1 in shllprA runs shellCleanUp; the default "0" does not.
    const auto clean = parseWholeNumber(m_core.env().settings.GetSuiteSetting(
        SuiteSettings::CommonSection, QStringLiteral("shllprA"), QStringLiteral("0")));
    if (clean && *clean == 1)
        m_core.shellCleanUp();
}

bool ShelledRun::run(const QString &commandLine)
{
    const BringoverSwitch sw = parseSwitch(commandLine);
    // Returns before touching shelledRun, so an empty command line changes no state.
    if (sw == BringoverSwitch::None)
        return false;
    m_core.shelledRun = true;
    switch (sw) {
    case BringoverSwitch::CaseProjects:
        convertAll(ImporterKinds::CaseProjects, false);
        break;
    case BringoverSwitch::CaseProjectsAuto:
        convertAll(ImporterKinds::CaseProjects, true);
        break;
    case BringoverSwitch::Templates:
        convertAll(ImporterKinds::TemplateProjects, false);
        break;
    case BringoverSwitch::TemplatesAuto:
        convertAll(ImporterKinds::TemplateProjects, true);
        break;
    case BringoverSwitch::IntegrityCheck:
        m_core.ProblemsSeen = false;
        m_core.viewPtr()->setConvertButtonVisible(false);
        m_core.viewPtr()->setStatusTexts(integrityText(), preparingText());
        m_integrity.RunIntegrityCheck(m_core, true);
        break;
    // Unknown does nothing here but still passes through the resets below and returns true.
    default:
        break;
    }
    m_core.viewPtr()->setConvertButtonVisible(true);
    m_core.ProblemsSeen = false;
    m_core.AutoSave = false;
    m_core.shelledRun = false;
    return true;
}
