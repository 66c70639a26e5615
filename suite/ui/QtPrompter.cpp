/*
 * Shows the prompter's questions as QMessageBox boxes and its text input as a QInputDialog. ask
 * and askWithHelp both go through show, which builds the box from the message's buttons and icon,
 * runs it modally under a NormalPointer and maps the pressed button back to an Answer. With a help
 * callback, the box's button handling is replaced so that Help runs the callback without closing
 * the box.
 */
#include "QtPrompter.h"

#include "BusyPointer.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {
// The order of each list is the order of the buttons, and Message::defaultButton indexes into it;
// any other value gets Ok alone.
std::vector<std::pair<QMessageBox::StandardButton, Prompter::Answer>> buttonsOf(Prompter::Buttons b)
{
    using A = Prompter::Answer;
    using S = QMessageBox;
    switch (b) {
    case Prompter::Buttons::Ok:
        return {{S::Ok, A::Ok}};
    case Prompter::Buttons::OkCancel:
        return {{S::Ok, A::Ok}, {S::Cancel, A::Cancel}};
    case Prompter::Buttons::AbortRetryIgnore:
        return {{S::Abort, A::Abort}, {S::Retry, A::Retry}, {S::Ignore, A::Ignore}};
    case Prompter::Buttons::YesNoCancel:
        return {{S::Yes, A::Yes}, {S::No, A::No}, {S::Cancel, A::Cancel}};
    case Prompter::Buttons::YesNo:
        return {{S::Yes, A::Yes}, {S::No, A::No}};
    case Prompter::Buttons::RetryCancel:
        return {{S::Retry, A::Retry}, {S::Cancel, A::Cancel}};
    }
    return {{S::Ok, A::Ok}};
}

// Exclamation maps to Warning, while None and any other value give no icon.
QMessageBox::Icon iconOf(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Prompter::Answer QtPrompter::ask(const Message &message)
{
    return show(message, {});
}

Prompter::Answer QtPrompter::askWithHelp(const Message &message, const std::function<void()> &help)
{
    return show(message, help);
}

Prompter::Answer QtPrompter::show(const Message &message, const std::function<void()> &help)
{
    QMessageBox box(iconOf(message.icon), message.title, message.text, QMessageBox::NoButton,
                    m_parent);
    const auto buttons = buttonsOf(message.buttons);
    for (const auto &[standard, answer] : buttons)
        box.addButton(standard);
    // The default index is clamped: a negative index gives the first button and one too large
    // gives the last, so YesNo with 5 defaults to No.
    const auto def = buttons.at(
        std::min<std::size_t>(std::size_t(std::max(message.defaultButton, 0)), buttons.size() - 1));
    box.setDefaultButton(def.first);
    if (message.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton *clicked = nullptr;
    QAbstractButton *helpButton = nullptr; // lives as long as the box's handler below
    if (help) {
        // Help opens the help and the question stays: the box's own handling of its
        // buttons (which closes it on any button) is replaced by one that knows Help.
        helpButton = box.addButton(QMessageBox::Help);
        if (auto *buttonBox = box.findChild<QDialogButtonBox *>()) {
            // Drops the connections from the button box's clicked signal to the box, so that no
            // press closes it on its own.
            QObject::disconnect(buttonBox, &QDialogButtonBox::clicked, &box, nullptr);
            QObject::connect(buttonBox, &QDialogButtonBox::clicked, &box, [&](QAbstractButton *b) {
                if (b == helpButton) {
                    help();
                    return;
                }
                // Other buttons are recorded here and read after exec in place of clickedButton.
                clicked = b;
                box.done(0);
            });
        }
    }
    const NormalPointer normal; // also when a busy command asks
    box.exec();
    if (!help)
        clicked = box.clickedButton();
    // When clicked matches no listed button, the answer is escapeAnswer for the button set.
    const auto standard = box.standardButton(clicked);
    for (const auto &[button, answer] : buttons)
        if (button == standard)
            return answer;
    return escapeAnswer(message.buttons);
}

std::optional<QString> QtPrompter::input(const Input &in)
{
    bool ok = false;
    const NormalPointer normal;
    const QString text = QInputDialog::getText(m_parent, in.title, in.prompt, QLineEdit::Normal,
                                               in.defaultText, &ok);
    // Cancelling gives no value, while accepted empty text is still returned.
    if (!ok)
        return std::nullopt;
    return text;
}
