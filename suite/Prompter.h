#pragma once

#include <QString>

#include <functional>
#include <optional>

// Every message box, question and input box of the suite goes through a Prompter:
// the real one shows Qt dialogs, tests script the answers and check the exact texts.
class Prompter
{
public:
    enum class Buttons
    {
        Ok,
        OkCancel,
        AbortRetryIgnore,
        YesNoCancel,
        YesNo,
        RetryCancel
    };
    enum class Icon
    {
        None,
        Critical,
        Question,
        Exclamation,
        Information
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Abort,
        Retry,
        Ignore,
        Yes,
        No
    };

    struct Message
    {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        int defaultButton = 0; // 0 = first, 1 = second, 2 = third button
        bool systemModal = false;
    };

    struct Input
    {
        QString prompt;
        QString title;
        QString defaultText;
    };

    virtual ~Prompter() = default;
    virtual Answer ask(const Message &message) = 0;
    // The same question with a Help button besides: pressing Help calls help and leaves
    // the question open. A prompter that has no Help button asks the question alone.
    virtual Answer askWithHelp(const Message &message, const std::function<void()> &help)
    {
        (void)help;
        return ask(message);
    }
    // The text entered, or nullopt when the box was cancelled.
    virtual std::optional<QString> input(const Input &input) = 0;

    Answer tell(const QString &text, const QString &title, Icon icon = Icon::None)
    {
        return ask({text, title, Buttons::Ok, icon, 0, false});
    }
};

// The answer a box gives when closed with Escape or its close box.
Prompter::Answer escapeAnswer(Prompter::Buttons buttons);
// The answer behind the button at index for a button set.
Prompter::Answer answerAt(Prompter::Buttons buttons, int index);
