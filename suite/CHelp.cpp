/*
 * Turns the arguments of a help call into a HelpRequest and hands it to the viewer; HelpFolder
 * cuts a help path down to its folder.
 */
#include "CHelp.h"

HelpRequest CHelp::requestFor(quintptr htofrmcaller, const QString &NewFile,
                              const QString &WindowPane, int ContextID, int HHID)
{
    HelpRequest r;
    r.owner = htofrmcaller;
    // With a pane, the file and the pane are trimmed and joined, so " a.chm " and "CWPANE" give
    // the target "a.chm>CWPANE"; without a pane, NewFile passes through untrimmed.
    r.file = WindowPane.isEmpty() ? NewFile : NewFile.trimmed();
    r.windowType = WindowPane.trimmed();
    r.target = WindowPane.isEmpty() ? NewFile
                                    : NewFile.trimmed() + QLatin1Char('>') + WindowPane.trimmed();
    if (ContextID != 0) {
        r.show = HelpRequest::Show::Topic;
        r.context = ContextID;
    } else if (HHID == 1) {
        r.show = HelpRequest::Show::Contents;
    } else if (HHID == 2) {
        r.show = HelpRequest::Show::Index;
    } else if (HHID == 3) {
        r.show = HelpRequest::Show::Search;
    } else {
        r.show = HelpRequest::Show::Topic;
        r.context = 0;
    }
    return r;
}

void CHelp::ShowHTMLHlp(quintptr htofrmcaller, const QString &NewFile, const QString &WindowPane,
                        int ContextID, int HHID)
{
    m_viewer.showHelp(requestFor(htofrmcaller, NewFile, WindowPane, ContextID, HHID));
}

QString HelpFolder(const QString &dfHlpF)
{
    // Whichever of the last backslash and the last slash comes later wins: "C:\h/x.chm" cuts at
    // index 4 and gives "C:\h/".
    const qsizetype cut =
        std::max(dfHlpF.lastIndexOf(QLatin1Char('\\')), dfHlpF.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : dfHlpF.left(cut + 1);
}
