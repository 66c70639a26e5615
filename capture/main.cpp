// Grabframe: the suite's capture tool. Captures a screen area of the size of an insert
// part (bottom card, top card, end strip), saves it as a bitmap in Pictures under a
// numbered name or copies it to the clipboard. Takes no arguments; a second instance
// ends at once, silently.
//
// On X11 the tool reads the screen itself; on Wayland (and XWayland) it asks the desktop
// portal for a screenshot and lets the user place the area on it. TRAYLINE_SCREEN=x11 or
// =portal chooses by hand.

#include "DesktopHelpViewer.h"
#include "FrozenScreenPicker.h"
#include "GrabframeCore.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"
#include "SingleInstance.h"
#include "X11Screen.h"
#include "frmGrabzone.h"
#include "frmSavingNames.h"

#include <QApplication>
#include <QClipboard>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Grabframe"));
    SingleInstance instance(QStringLiteral("Grabframe"));
    if (instance.anotherRunning())
        return 0;

    SuiteSettings settings = SuiteSettings::userStore();
    const InstallFolder folder = InstallFolder::ofRunningProgram();
    QtPrompter prompter;
    QtCommonDialogs dialogs;
    QtSoundPlayer player;
    EventSounds sounds(settings, QStringLiteral("zCoo"), folder, player);
    GrabframeCore core({folder, settings, prompter, dialogs, sounds, [](const QImage &image) {
                            QClipboard *clipboard = QGuiApplication::clipboard();
                            clipboard->clear();
                            if (!image.isNull())
                                clipboard->setImage(image);
                        }});
    DesktopHelpViewer help(prompter);
    X11ScreenSource screen;
    const ScreenAccess access = screenAccess();
    std::unique_ptr<OutlineWindow> outline;
    if (access == ScreenAccess::X11)
        outline = std::make_unique<OutlineWindow>();
    Grabframe::WindowContext context{
        help,
        screen,
        outline.get(),
        access,
        [] { return PortalScreenshot().take(); },
        [](const QImage &shot, QSize size) { return FrozenScreenPicker(shot, size).pick(); },
        [&core](QWidget *owner) {
            frmSavingNames dialog(core, owner);
            dialog.exec();
        }};
    frmGrabzone window(core, context);
    prompter.setParent(&window);
    dialogs.setParent(&window);
    window.Form_Load();
    return app.exec();
}
