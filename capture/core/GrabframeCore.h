#pragma once

#include "CaptureKinds.h"
#include "CommonDialogs.h"
#include "EventSounds.h"
#include "InstallFolder.h"
#include "Prompter.h"
#include "SuiteSettings.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The capture tool's texts loaded by number (101 to 112).
namespace GrabframeStrings {
QString text(int id);
QString caption(); // "Capture Tool for Trayline"
} // namespace GrabframeStrings

// What the capture tool works with; main() wires the real things, tests their stand-ins.
struct GrabframeEnv
{
    InstallFolder folder;
    SuiteSettings &settings;
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds; // the tool's sounds ("zCoo")
    // Clears the clipboard and puts a picture on it (a null image only clears it).
    std::function<void(const QImage &)> clipboard;
};

// The menu mnuFile: entry indexes and what choosing one asks of the window.
namespace GrabMenu {
inline constexpr int Normal = 0, Shrink = 1, ShowForm = 2, TopRight = 4, TopCenter = 5, TopLeft = 6,
                     CenterScreen = 7, WarnForChange = 9, Sounds = 10, SetSavingNames = 12,
                     Heading = 14, OpenBottom = 15, OpenTop = 16, OpenEnd = 17, Count = 18;
QString caption(int index); // "-" for a separator
bool isSeparator(int index);
bool isCheckable(int index);

// What the window does after an entry ran.
enum class Effect
{
    None,
    FullHeight,
    PlaceWindow,
    ShowSavingNames
};

// Where position entry 4 to 7 puts a window of outer size window on a screen of size
// screen (pixels; 15 twips to a pixel).
QPoint windowPlace(int index, QSize screen, QSize window);
} // namespace GrabMenu

// The capture tool's rules without widgets: the menu's check marks, the chosen kind, the
// capture and whether it is saved, the questions, Save As, Copy, the settings.
class GrabframeCore
{
public:
    explicit GrabframeCore(GrabframeEnv env);

    static inline const QString Section = SuiteSettings::CommonSection;

    // --- settings ------------------------------------------------------------------
    // zCI as a number 1 to 10; anything else gives 1.
    int iconNumber() const;
    // mnuCI(n): zCI := n at once.
    void chooseIcon(int n);
    // The saving names as the program uses them (zCnB, zCnT, zCnE; bad ones read as default).
    QString savingName(CaptureKind kind) const;
    // The saving names dialog's OK: writes the three names (already validated).
    void saveSavingNames(const QStringList &names);
    // The Pictures folder of the installation folder.
    QString picturesFolder() const;
    // The help file of F1: HelpFolder(dfHlpF) & "TLHcth.chm".
    QString helpFile() const;

    // --- start-up ------------------------------------------------------------------
    // Creates Pictures when missing, then the stored capture mode (zCs, default 0), the
    // position (zCp, default 4), "Warn for change" (zCh), "sounds on/off" (zCoo) and the
    // start-up kind (zCu, default 16) run as their menu entries; a stored index that is no
    // number reads as the key's default. Returns the effects in order for the window
    // (a position to take, the saving names dialog ...) and the option to select.
    struct StartUp
    {
        QList<std::pair<int, GrabMenu::Effect>> effects; // menu index and its effect
        CaptureKind kind = CaptureKind::Top;
    };
    StartUp startUp();

    // --- the menu ------------------------------------------------------------------
    bool checked(int index) const;
    // Runs entry index as a choice of the user; an index of a separator, of the heading or
    // of no entry does nothing.
    GrabMenu::Effect mnuFiles_Click(int index);
    int ticked(int first, int last) const; // the ticked entry of a group, -1 for none
    bool shrinkMode() const { return checked(GrabMenu::Shrink); }
    bool warnForChange() const { return checked(GrabMenu::WarnForChange); }
    bool soundsTicked() const { return checked(GrabMenu::Sounds); }

    // --- the capture ---------------------------------------------------------------
    std::optional<CaptureKind> kind() const { return m_kind; }
    // The option optBT(kind) was clicked: asks about an unsaved capture (Yes, No) when
    // "Warn for change" is ticked, saves on Yes; then the kind is chosen (SetCaptureKind):
    // the box image becomes white at the kind's client size. False when the save on Yes
    // failed: nothing changes, the capture stays in the box and unsaved.
    bool optBT_Click(CaptureKind kind);
    // SetCaptureKind without the question.
    void SetCaptureKind(CaptureKind kind);
    // No option selected (no capture size).
    void clearKind() { m_kind.reset(); }

    // A left-button release over the box took picture (a null picture when no kind was
    // selected: the box empties). The capture counts as unsaved.
    void pictureCaptured(const QImage &picture);
    // Any release over the box: the release sound when "sounds on/off" is ticked.
    void boxReleased();
    // The message when no screen could be read; nothing else changes.
    void tellScreenUnreadable(const QString &why);

    bool PictureUnsaved = false;
    const QImage &picture() const { return m_picture; }   // the box's picture (Copy)
    const QImage &boxImage() const { return m_boxImage; } // what the box shows (Save As)

    // --- commands ------------------------------------------------------------------
    enum class SaveResult
    {
        Saved,
        Cancelled,
        Failed
    };
    // The question about an unsaved capture; No clears PictureUnsaved.
    Prompter::Answer AskSavePicture(bool closing);
    // Save As: the dialog in Pictures with the next free name, then the box's image
    // written as a bitmap in one atomic write. A cancel clears PictureUnsaved; a write that
    // fails is told and keeps the capture unsaved.
    SaveResult SavePictureAs();
    // Copy: the box's picture to the clipboard.
    void CopyPicture();
    // The close of the main window: the question, the settings, the closing sound. False
    // when the close does not go on (Cancel, or a save on Yes that failed).
    bool QueryUnload();
    // Window state sounds.
    void windowMinimised();
    void windowMaximised();
    void windowNormalAfterResize();

    GrabframeEnv &env() { return m_env; }

private:
    void setChecked(int index, bool on) { m_checked[std::size_t(index)] = on; }
    void tickOnly(int index, int first, int last);

    GrabframeEnv m_env;
    std::array<bool, GrabMenu::Count> m_checked{};
    std::optional<CaptureKind> m_kind;
    QImage m_picture;
    QImage m_boxImage;
};
