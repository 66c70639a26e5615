#pragma once

#include <QString>

// A request to the help viewer: a help file, the window type to show it in, and what
// to show.
struct HelpRequest
{
    enum class Show
    {
        Topic,
        Contents,
        Index,
        Search
    };

    QString target;     // what is handed over: "file>pane", or the file alone without a pane
    QString file;       // the help file
    QString windowType; // "CWPANE"; empty for the default window
    Show show = Show::Topic;
    int context = 0; // the topic's context number when show is Topic
    quintptr owner = 0;
};

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    virtual void showHelp(const HelpRequest &request) = 0;
};

// The help launch: one object per request.
class CHelp
{
public:
    explicit CHelp(HelpViewer &viewer) : m_viewer(viewer) {}

    // Opens the help file NewFile, owned by the window htofrmcaller, in the window type
    // WindowPane: the topic ContextID when it is not 0, else by HHID the contents (1),
    // the index (2), the search with an empty query run at once (3), or topic 0.
    void ShowHTMLHlp(quintptr htofrmcaller, const QString &NewFile, const QString &WindowPane,
                     int ContextID, int HHID);

    static HelpRequest requestFor(quintptr htofrmcaller, const QString &NewFile,
                                  const QString &WindowPane, int ContextID, int HHID);

private:
    HelpViewer &m_viewer;
};

// The folder part of the help path dfHlpF, up to and including its last backslash
// (or slash); empty when it has none.
QString HelpFolder(const QString &dfHlpF);
