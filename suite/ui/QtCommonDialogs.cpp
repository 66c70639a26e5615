/*
 * Shows Qt's file, colour and print dialogs for the suite's common-dialog requests, mapping
 * request flags onto dialog options and results onto optional values. Open and save share one
 * file-dialog routine, which reopens the dialog after a warning until the chosen path passes
 * fileChoiceProblem or the user cancels. Each dialog holds a NormalPointer while it runs.
 */
#include "QtCommonDialogs.h"

#include "BusyPointer.h"
#include "Colors.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

std::optional<QString> QtCommonDialogs::runFileDialog(const FileRequest &request, bool saving)
{
    QFileDialog dialog(m_parent, request.title, request.initDir);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // FileMustExist limits the choice to existing files, and DontConfirmOverwrite is set unless
    // OverwritePrompt is asked for.
    dialog.setFileMode((request.flags & FileMustExist) ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OverwritePrompt));
    // An empty filter list leaves the dialog's default filter.
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Without a default suffix a name typed without an extension is used as typed.
    dialog.setDefaultSuffix(saving ? request.defaultSuffix : QString());
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    const NormalPointer normal; // also when a busy command asks
    // Repeats until the path is acceptable or the dialog is cancelled; each problem is shown over
    // the dialog before it opens again.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        const QString problem = fileChoiceProblem(path, request.flags, saving);
        if (problem.isEmpty())
            return path;
        QMessageBox::warning(&dialog, dialog.windowTitle(), problem);
    }
}

std::optional<QString> QtCommonDialogs::openFile(const FileRequest &request)
{
    return runFileDialog(request, false);
}

std::optional<QString> QtCommonDialogs::saveFile(const FileRequest &request)
{
    return runFileDialog(request, true);
}

std::optional<int> QtCommonDialogs::chooseColor(int initialColor, int flags)
{
    QColorDialog dialog(m_parent);
    // Without RgbInit the dialog starts at its own default colour.
    if (flags & RgbInit)
        dialog.setCurrentColor(colorFromNumber(initialColor));
    // Qt's colour dialog always shows its custom-colour part (FullOpen).
    const NormalPointer normal;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return colorNumber(dialog.selectedColor());
}

bool QtCommonDialogs::printerSetup(QPrinter &printer, int flags)
{
    QPrintDialog dialog(&printer, m_parent);
    // PrintSetup adds the print-to-file and page-size options.
    if (flags & PrintSetup)
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
    const NormalPointer normal;
    return dialog.exec() == QDialog::Accepted;
}
