/*
 * Declares the common dialogs built on Qt widgets, each shown over a parent widget that may be
 * null and can be changed with setParent.
 */
#pragma once

#include "CommonDialogs.h"
#include "Prompter.h"

class QWidget;

// The common dialogs on screen: Qt's file, colour and print dialogs.
class QtCommonDialogs : public CommonDialogs
{
public:
    explicit QtCommonDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<int> chooseColor(int initialColor, int flags) override;
    bool printerSetup(QPrinter &printer, int flags) override;

private:
    // Shared by openFile and saveFile; saving selects save mode and the default suffix.
    std::optional<QString> runFileDialog(const FileRequest &request, bool saving);
    QWidget *m_parent;
};
