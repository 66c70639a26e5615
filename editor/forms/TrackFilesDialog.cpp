/*
 * Builds Qt's non-native open dialog for several existing files. It offers four filters, from both
 * ending lists combined down to all files, and adds a button below the grid that accepts the
 * dialog with the folder currently shown. The result is that folder when the button was used,
 * otherwise the selected files, and empty when the dialog is not accepted.
 */
#include "TrackFilesDialog.h"

#include "TrackSources.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>

QStringList chooseTrackFiles(QWidget &owner)
{
    const QStringList lists = TrackSources::listEndings();
    const QStringList audio = TrackSources::audioEndings();
    QFileDialog dialog(&owner, QStringLiteral("Add tracks from files"));
    // Qt's own dialog: it takes the extra button for a whole folder.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(
        {QStringLiteral("Tracks (%1)").arg((lists + audio).join(QLatin1Char(' '))),
         QStringLiteral("Playlists and cue sheets (%1)").arg(lists.join(QLatin1Char(' '))),
         QStringLiteral("Audio files (%1)").arg(audio.join(QLatin1Char(' '))),
         QStringLiteral("All files (*)")});
    QStringList folder;
    // The button is added only when the dialog's layout is a grid. Otherwise only files can be
    // chosen.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        auto *whole = new QPushButton(QStringLiteral("Add the whole folder"), &dialog);
        QObject::connect(whole, &QPushButton::clicked, &dialog, [&dialog, &folder] {
            // Setting folder before done() is what makes the return pick the folder over
            // selectedFiles.
            folder = {dialog.directory().absolutePath()};
            static_cast<QDialog &>(dialog).done(QDialog::Accepted);
        });
        grid->addWidget(whole, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return folder.isEmpty() ? dialog.selectedFiles() : folder;
}
