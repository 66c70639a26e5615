#pragma once

// Stand-ins for the user and the desktop in tests: scripted answers, recorded requests.

#include "CHelp.h"
#include "CommonDialogs.h"
#include "EventSounds.h"
#include "Prompter.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <variant>

#include <sys/resource.h>

// Answers message boxes from a script; an unscripted box gets its default button.
class ScriptedPrompter : public Prompter
{
public:
    QList<Message> asked;
    std::deque<Answer> answers;
    QStringList inputs; // a null QString() cancels the box
    QList<Input> inputAsked;

    Answer ask(const Message &message) override
    {
        asked << message;
        if (answers.empty())
            return answerAt(message.buttons, message.defaultButton);
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> input(const Input &in) override
    {
        inputAsked << in;
        if (inputs.isEmpty())
            return std::nullopt;
        const QString a = inputs.takeFirst();
        if (a.isNull())
            return std::nullopt;
        return a;
    }
};

// Common dialogs that hand back scripted choices; an unscripted dialog is cancelled.
class ScriptedDialogs : public CommonDialogs
{
public:
    struct Call
    {
        QString kind; // "open", "save", "color", "printer"
        FileRequest file;
        int color = 0;
        int flags = 0;
    };
    QList<Call> calls;
    QStringList files; // a null QString() cancels the dialog
    std::deque<std::optional<int>> colors;
    std::deque<bool> printers;

    std::optional<QString> openFile(const FileRequest &r) override { return nextFile("open", r); }
    std::optional<QString> saveFile(const FileRequest &r) override { return nextFile("save", r); }
    std::optional<int> chooseColor(int initial, int flags) override
    {
        calls << Call{QStringLiteral("color"), {}, initial, flags};
        if (colors.empty())
            return std::nullopt;
        auto c = colors.front();
        colors.pop_front();
        return c;
    }
    bool printerSetup(QPrinter &, int flags) override
    {
        calls << Call{QStringLiteral("printer"), {}, 0, flags};
        if (printers.empty())
            return false;
        const bool p = printers.front();
        printers.pop_front();
        return p;
    }

private:
    std::optional<QString> nextFile(const char *kind, const FileRequest &r)
    {
        calls << Call{QLatin1String(kind), r, 0, r.flags};
        if (files.isEmpty())
            return std::nullopt;
        const QString f = files.takeFirst();
        if (f.isNull())
            return std::nullopt;
        return f;
    }
};

class RecordingSoundPlayer : public SoundPlayer
{
public:
    struct Play
    {
        QString file;
        bool wait;
    };
    QList<Play> played;
    int play(const QString &waveFile, bool wait) override
    {
        played << Play{waveFile, wait};
        return 1;
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto &p : played)
            out << p.file.section(QLatin1Char('/'), -1);
        return out;
    }
};

class RecordingHelpViewer : public HelpViewer
{
public:
    QList<HelpRequest> requests;
    void showHelp(const HelpRequest &r) override { requests << r; }
};

// A real file-size limit (as `ulimit -f` sets) on this process while it lives: writes
// past it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lower = m_before;
        lower.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_before{};
    bool m_ok = false;
};
