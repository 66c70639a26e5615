#pragma once

#include "CHelp.h"
#include "Prompter.h"

#include <functional>

// Opens help files with the desktop's CHM viewer (kchmviewer, xchm) when one is
// installed; otherwise tells the user where the help file is.
class DesktopHelpViewer : public HelpViewer
{
public:
    explicit DesktopHelpViewer(Prompter &prompter) : m_prompter(prompter) {}
    void showHelp(const HelpRequest &request) override;

    // The viewer program and its arguments for a request; empty program when none is installed.
    static std::pair<QString, QStringList>
    commandFor(const HelpRequest &request, const std::function<QString(const QString &)> &which);

private:
    Prompter &m_prompter;
};
