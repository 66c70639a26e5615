#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

// The open, save, colour and printer set-up dialogs. Each call hands back the choice,
// or nullopt / false when the user cancelled: cancelling is an answer, not an error.
class CommonDialogs
{
public:
    // Option bits of the file dialogs.
    enum FileFlag : int
    {
        OverwritePrompt = 2,
        HideReadOnly = 4,
        NoChangeDir = 8,
        PathMustExist = 2048,
        FileMustExist = 4096,
        NoReadOnlyReturn = 32768,
    };
    static constexpr int OpenFlags = 38924; // 4 + 8 + 2048 + 4096 + 32768
    static constexpr int SaveFlags = 34830; // 2 + 4 + 8 + 2048 + 32768
    // Option bits of the colour dialog.
    enum ColorFlag : int
    {
        RgbInit = 1,
        FullOpen = 2
    };
    static constexpr int ColorFlags = 3;
    // Option bits of the printer dialog.
    enum PrinterFlag : int
    {
        PrintSetup = 64,
        ReturnDC = 256
    };
    static constexpr int PrinterFlags = 320;

    struct FileRequest
    {
        QString initDir;
        QString filter; // "Description (*.x)|*.x|..." pairs, each followed by '|'
        QString fileName;
        QString title;
        int flags = 0;
        // Save dialogs: the extension ("bmp") added to a name typed without one; empty
        // uses a typed name as it stands.
        QString defaultSuffix = {};
    };

    virtual ~CommonDialogs() = default;
    // The full path chosen.
    virtual std::optional<QString> openFile(const FileRequest &request) = 0;
    // The full path to write; an existing file has been confirmed when OverwritePrompt is set.
    virtual std::optional<QString> saveFile(const FileRequest &request) = 0;
    // The colour number chosen (red + 256 green + 65536 blue).
    virtual std::optional<int> chooseColor(int initialColor, int flags) = 0;
    // Sets up printer as the printer for the printing that follows; false when cancelled.
    virtual bool printerSetup(QPrinter &printer, int flags) = 0;
};

// "Desc (*.a)|*.a|Other|*.b;*.c|" -> {"Desc (*.a)", "Other (*.b *.c)"}.
QStringList qtNameFilters(const QString &pipeFilter);

// Why a chosen path breaks the dialog's option bits, or an empty text when it may be used.
QString fileChoiceProblem(const QString &path, int flags, bool saving);
