/*
 * Shows Prompter's messages and input requests on screen for a parent widget that is given at
 * construction or replaced later by setParent. The parent defaults to null and is held as a raw
 * pointer that this class never deletes.
 */
#pragma once

#include "Prompter.h"

class QWidget;

// Message boxes and input boxes on screen.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    Answer ask(const Message &message) override;
    Answer askWithHelp(const Message &message, const std::function<void()> &help) override;
    std::optional<QString> input(const Input &input) override;

private:
    Answer show(const Message &message, const std::function<void()> &help);
    QWidget *m_parent;
};
