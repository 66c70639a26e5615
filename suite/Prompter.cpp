/*
 * Turns a button set into the answers of its buttons in left-to-right order, so a pressed index or
 * an Escape press can be mapped to an Answer.
 */
#include "Prompter.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<Prompter::Answer> answersOf(Prompter::Buttons buttons)
{
    using A = Prompter::Answer;
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return {A::Ok};
    case Prompter::Buttons::OkCancel:
        return {A::Ok, A::Cancel};
    case Prompter::Buttons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    case Prompter::Buttons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case Prompter::Buttons::YesNo:
        return {A::Yes, A::No};
    case Prompter::Buttons::RetryCancel:
        return {A::Retry, A::Cancel};
    }
    // Reached only for a value outside the enumeration; it falls back to a single Ok.
    return {A::Ok};
}
} // namespace

Prompter::Answer answerAt(Prompter::Buttons buttons, int index)
{
    const auto all = answersOf(buttons);
    // The index is clamped into the set: a negative index becomes the first button and a too-large
    // one the last, so YesNo with index 5 gives No.
    return all.at(std::clamp<std::size_t>(std::size_t(std::max(index, 0)), 0, all.size() - 1));
}

Prompter::Answer escapeAnswer(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo:
        return Prompter::Answer::No;
    case Prompter::Buttons::AbortRetryIgnore:
        return Prompter::Answer::Abort;
    // Cancel for every set that has a Cancel button: OkCancel, YesNoCancel and RetryCancel.
    default:
        return Prompter::Answer::Cancel;
    }
}
