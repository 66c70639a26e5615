/*
 * Capture tool logic kept apart from its window: the menu's ticks, the current kind, the box's
 * image, the last captured picture and whether it is unsaved. Settings, sounds, prompts, file
 * dialogs and the clipboard come in through GrabframeEnv. startUp replays stored menu choices
 * through mnuFiles_Click and returns the effects the window must carry out; QueryUnload asks about
 * an unsaved picture, then writes the ticks back under the same keys. SetCaptureKind sizes a blank
 * box, pictureCaptured fills it and marks it unsaved, and SavePictureAs writes it as BMP.
 */
#include "GrabframeCore.h"

#include "CHelp.h"
#include "FileLayer.h"
#include "SavingNames.h"
#include "Twips.h"

#include <QBuffer>
#include <QDir>

namespace GrabframeStrings {

QString text(int id)
{
    // Texts by id 101 to 112; any other id gives an empty string.
    switch (id) {
    case 101:
        return QStringLiteral("Save As");
    case 102:
        return QStringLiteral("Copy");
    case 103:
        return QStringLiteral("Bottom");
    case 104:
        return QStringLiteral("Top");
    case 105:
        return QStringLiteral(" End");
    case 106:
        return QStringLiteral("To capture an area of the screen click the box below and drag "
                              "over the area you want to capture and release the mouse.");
    case 107:
        return QStringLiteral("Set capture saving names");
    case 108:
        return QStringLiteral("Change default saving names");
    case 109:
        return QStringLiteral("Bottom save as name");
    case 110:
        return QStringLiteral("Top save as name");
    case 111:
        return QStringLiteral("End (spline) save as name");
    case 112:
        return QStringLiteral("The Following are Invalid Characters in a FileName do not "
                              "include these in your name         \"   *  <  >  /  \\  :  ?    |");
    default:
        return {};
    }
}

QString caption()
{
    return QStringLiteral("Capture Tool for Trayline");
}

} // namespace GrabframeStrings

namespace GrabMenu {

QString caption(int index)
{
    static const char *const captions[Count] = {"Normal",
                                                "Shrink for capture",
                                                "Show form",
                                                "-",
                                                "Show top right corner",
                                                "Show top center",
                                                "Show top left corner",
                                                "Show center screen",
                                                "-",
                                                "Warn for change",
                                                "sounds on/off",
                                                "-",
                                                "Set saving names",
                                                "-",
                                                "_____Open_with_____",
                                                "Bottom",
                                                "Top",
                                                "End (spline)"};
    // An index outside 0 to Count - 1 gives an empty caption; the "-" entries are the ones
    // isSeparator names.
    if (index < 0 || index >= Count)
        return {};
    return QString::fromLatin1(captions[index]);
}

bool isSeparator(int index)
{
    return index == 3 || index == 8 || index == 11 || index == 13;
}

bool isCheckable(int index)
{
    // Tickable items are the mode pair 0 and 1, the positions 4 to 7, warn 9, sounds 10 and the
    // open-with kinds 15 to 17; 2 and 12 are actions and 14 is a heading.
    return (index >= 0 && index <= 1) || (index >= 4 && index <= 7) || index == 9 || index == 10 ||
           (index >= 15 && index <= 17);
}

QPoint windowPlace(int index, QSize screen, QSize window)
{
    // In twips: top right is screen width - window width - 15 from the left, 15 from the top.
    const int sw = Twips::twips(screen.width()), sh = Twips::twips(screen.height());
    const int ww = Twips::twips(window.width()), wh = Twips::twips(window.height());
    // The place is worked in twips and converted back to pixels, so both conversions round it;
    // integer division halves the spare space for the centred places.
    QPoint t;
    switch (index) {
    case TopRight:
        t = {sw - ww - 15, 15};
        break;
    case TopCenter:
        t = {(sw - ww) / 2, 0};
        break;
    case TopLeft:
        t = {0, 0};
        break;
    case CenterScreen:
        t = {(sw - ww) / 2, (sh - wh) / 2};
        break;
    default:
        // An index that is not one of the four positions gives (0, 0).
        return {};
    }
    return {Twips::px(t.x()), Twips::px(t.y())};
}

} // namespace GrabMenu

namespace {
// Keys in Section for the icon number, the mode, the position, warn, sounds and the start-up kind;
// kNameKeys is indexed by option index: Bottom, Top, End.
const QString kIcon = QStringLiteral("zCI");
const QString kMode = QStringLiteral("zCs");
const QString kPosition = QStringLiteral("zCp");
const QString kWarn = QStringLiteral("zCh");
const QString kSounds = QStringLiteral("zCoo");
const QString kStartKind = QStringLiteral("zCu");
const QString kNameKeys[3] = {QStringLiteral("zCnB"), QStringLiteral("zCnT"),
                              QStringLiteral("zCnE")};
} // namespace

GrabframeCore::GrabframeCore(GrabframeEnv env) : m_env(std::move(env))
{
    // As the menu is designed: Normal, top right corner and Top ticked.
    setChecked(GrabMenu::Normal, true);
    setChecked(GrabMenu::TopRight, true);
    setChecked(GrabMenu::OpenTop, true);
}

int GrabframeCore::iconNumber() const
{
    const qint64 n = m_env.settings.readNumber(Section, kIcon, 1);
    // A stored number outside 1 to 10 reads as 1.
    return n >= 1 && n <= 10 ? int(n) : 1;
}

void GrabframeCore::chooseIcon(int n)
{
    // Numbers outside 1 to 10 are ignored and nothing is saved.
    if (n >= 1 && n <= 10)
        m_env.settings.saveNumber(Section, kIcon, n);
}

QString GrabframeCore::savingName(CaptureKind kind) const
{
    // When nothing is stored the kind's default name is used; either way SavingNames::usableName
    // has the last word.
    const QString stored = m_env.settings.GetSuiteSetting(
        Section, kNameKeys[CaptureKinds::optionIndex(kind)], SavingNames::defaultName(kind));
    return SavingNames::usableName(kind, stored);
}

void GrabframeCore::saveSavingNames(const QStringList &names)
{
    // At most three names, in Bottom, Top, End order; extra names are ignored, and a shorter list
    // leaves the remaining keys as they are.
    for (int i = 0; i < 3 && i < names.size(); ++i)
        m_env.settings.SaveSuiteSetting(Section, kNameKeys[i], names.at(i));
}

QString GrabframeCore::picturesFolder() const
{
    return m_env.folder.entry(QStringLiteral("Pictures"));
}

QString GrabframeCore::helpFile() const
{
    const QString dfHlpF = m_env.settings.GetSuiteSetting(
        Section, QStringLiteral("dfHlpF"), m_env.folder.entry(QStringLiteral("TLHelp.chm")));
    // The help folder comes from the dfHlpF setting (TLHelp.chm in the installation folder by
    // default), and TLHcth.chm is the file within it.
    return HelpFolder(dfHlpF) + QStringLiteral("TLHcth.chm");
}

GrabframeCore::StartUp GrabframeCore::startUp()
{
    StartUp s;
    // The pictures folder is created here, before anything else uses it.
    if (!FileOrFolderExists(picturesFolder()))
        QDir().mkpath(picturesFolder());
    // A stored index is replayed as a click, so the ticks and any effect match a user's choice; an
    // index out of range is returned without a click, and effects other than None are collected in
    // order for the window.
    auto runStored = [&](const QString &key, qint64 defaultIndex) {
        const qint64 index = m_env.settings.readNumber(Section, key, defaultIndex);
        if (index < 0 || index >= GrabMenu::Count)
            return index;
        const GrabMenu::Effect e = mnuFiles_Click(int(index));
        if (e != GrabMenu::Effect::None)
            s.effects.append({int(index), e});
        return index;
    };
    runStored(kMode, GrabMenu::Normal);
    runStored(kPosition, GrabMenu::TopRight);
    // Warn and sounds are set directly because a click on 9 or 10 would flip the current tick
    // instead of setting it.
    setChecked(GrabMenu::WarnForChange, m_env.settings.readTruth(Section, kWarn, false));
    setChecked(GrabMenu::Sounds, m_env.sounds.soundsOn());
    const qint64 kindIndex = runStored(kStartKind, GrabMenu::OpenTop);
    // A stored 15 gives Bottom and 17 gives End; 16, or any other value including one out of
    // range, gives Top.
    s.kind = kindIndex == GrabMenu::OpenBottom ? CaptureKind::Bottom
             : kindIndex == GrabMenu::OpenEnd  ? CaptureKind::End
                                               : CaptureKind::Top;
    return s;
}

bool GrabframeCore::checked(int index) const
{
    // An index out of range reads as unticked.
    return index >= 0 && index < GrabMenu::Count && m_checked[std::size_t(index)];
}

int GrabframeCore::ticked(int first, int last) const
{
    // The first ticked item in the range, or -1 if none is.
    for (int i = first; i <= last; ++i)
        if (checked(i))
            return i;
    return -1;
}

void GrabframeCore::tickOnly(int index, int first, int last)
{
    // Radio-group behaviour: index is ticked and every other item in the range is cleared.
    for (int i = first; i <= last; ++i)
        setChecked(i, i == index);
}

GrabMenu::Effect GrabframeCore::mnuFiles_Click(int index)
{
    using GrabMenu::Effect;
    switch (index) {
    case 0:
    case 1:
        tickOnly(index, 0, 1);
        return Effect::None;
    case 2:
        return Effect::FullHeight;
    case 4:
    case 5:
    case 6:
    case 7:
        tickOnly(index, 4, 7);
        return Effect::PlaceWindow;
    case 9:
        // Turning warn off also clears PictureUnsaved, so the current capture is not asked about
        // even if warn is ticked again later.
        setChecked(9, !checked(9));
        if (!checked(9))
            PictureUnsaved = false;
        return Effect::None;
    case 10:
        setChecked(10, !checked(10));
        return Effect::None;
    case 12:
        return Effect::ShowSavingNames;
    case 15:
    case 16:
    case 17:
        tickOnly(index, 15, 17);
        return Effect::None;
    default:
        return Effect::None;
    }
}

bool GrabframeCore::optBT_Click(CaptureKind kind)
{
    // A save that failed keeps the capture in the box, still unsaved, and the kind with it.
    if (PictureUnsaved && warnForChange() && AskSavePicture(false) == Prompter::Answer::Yes &&
        SavePictureAs() == SaveResult::Failed)
        return false;
    SetCaptureKind(kind);
    return true;
}

void GrabframeCore::SetCaptureKind(CaptureKind kind)
{
    m_kind = kind;
    // The box's client area: its outer size less a one-pixel border.
    const QSize outer = CaptureKinds::boxPixels(kind);
    // Two pixels less in each direction for the one-pixel border on each side; the white image
    // replaces any capture shown in the box.
    m_boxImage = QImage(outer - QSize(2, 2), QImage::Format_RGB32);
    m_boxImage.fill(Qt::white);
}

void GrabframeCore::pictureCaptured(const QImage &picture)
{
    m_picture = picture;
    // A null picture blanks the box instead; either way the capture now counts as unsaved.
    if (!picture.isNull())
        m_boxImage = picture;
    else if (!m_boxImage.isNull())
        m_boxImage.fill(Qt::white);
    PictureUnsaved = true;
}

void GrabframeCore::boxReleased()
{
    // Played only while the sounds item is ticked.
    if (soundsTicked())
        m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\undo.wav"), false);
}

void GrabframeCore::tellScreenUnreadable(const QString &why)
{
    m_env.prompter.tell(why, GrabframeStrings::caption(), Prompter::Icon::Exclamation);
}

Prompter::Answer GrabframeCore::AskSavePicture(bool closing)
{
    Prompter::Message m;
    m.text = QStringLiteral("The picture has not been saved.\n\nSave to file now?");
    m.title = QStringLiteral("Save?");
    // Only closing offers Cancel; an answer of No clears the unsaved flag so that the question is
    // not asked again.
    m.buttons = closing ? Prompter::Buttons::YesNoCancel : Prompter::Buttons::YesNo;
    m.icon = Prompter::Icon::Information;
    m.defaultButton = 1;
    const Prompter::Answer a = m_env.prompter.ask(m);
    if (a == Prompter::Answer::No)
        PictureUnsaved = false;
    return a;
}

GrabframeCore::SaveResult GrabframeCore::SavePictureAs()
{
    CommonDialogs::FileRequest r;
    r.flags = CommonDialogs::SaveFlags;
    r.initDir = picturesFolder();
    // With no kind set yet, no file name is suggested.
    if (m_kind) {
        const QString name = savingName(*m_kind);
        r.fileName = SavingNames::NextSaveName(name, picturesFolder()) + QStringLiteral(".bmp");
    }
    r.filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|");
    r.defaultSuffix = QStringLiteral("bmp");
    const std::optional<QString> path = m_env.dialogs.saveFile(r);
    // Cancelling the dialog clears the unsaved flag, as an answer of No does.
    if (!path) {
        PictureUnsaved = false;
        return SaveResult::Cancelled;
    }
    QByteArray bytes;
    QString error;
    {
        // The image is encoded in memory first, so a null box image or an encoding failure is
        // reported before any file is touched.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (m_boxImage.isNull() || !m_boxImage.save(&buffer, "BMP"))
            error = QStringLiteral("There is no picture to save.");
    }
    if (error.isEmpty()) {
        const FileLayer::WriteResult w = FileLayer::writeWholeFile(*path, bytes);
        if (!w.ok)
            error = w.error;
    }
    // On failure PictureUnsaved stays as it was, so the capture is still asked about later.
    if (!error.isEmpty()) {
        m_env.prompter.tell(QStringLiteral("The picture could not be saved as\n%1\n\n%2\n\n"
                                           "The capture is kept unsaved.")
                                .arg(QDir::toNativeSeparators(*path), error),
                            QStringLiteral("Save As"), Prompter::Icon::Exclamation);
        return SaveResult::Failed;
    }
    PictureUnsaved = false;
    return SaveResult::Saved;
}

void GrabframeCore::CopyPicture()
{
    // The clipboard callable may be empty, and then nothing is copied; the last captured picture
    // is copied, not the box image.
    if (m_env.clipboard)
        m_env.clipboard(m_picture);
}

bool GrabframeCore::QueryUnload()
{
    // Cancel or a failed save keeps the window open and writes no settings.
    if (PictureUnsaved && warnForChange()) {
        const Prompter::Answer a = AskSavePicture(true);
        if (a == Prompter::Answer::Cancel)
            return false;
        // A save that failed keeps the window, and the capture with it.
        if (a == Prompter::Answer::Yes && SavePictureAs() == SaveResult::Failed)
            return false;
    }
    // Each group stores its first ticked index; a group with nothing ticked leaves its stored
    // value as it was.
    auto writeGroup = [&](const QString &key, int first, int last) {
        const int i = ticked(first, last);
        if (i >= 0)
            m_env.settings.saveNumber(Section, key, i);
    };
    writeGroup(kMode, 0, 1);
    writeGroup(kPosition, 4, 7);
    writeGroup(kStartKind, 15, 17);
    m_env.settings.saveTruth(Section, kWarn, warnForChange());
    m_env.settings.saveTruth(Section, kSounds, soundsTicked());
    // Unlike the box and resize sounds, this sound and the minimise and maximise sounds are played
    // without checking the sounds tick.
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
    return true;
}

void GrabframeCore::windowMinimised()
{
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\minwin.wav"), false);
}

void GrabframeCore::windowMaximised()
{
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\resup.wav"), false);
}

void GrabframeCore::windowNormalAfterResize()
{
    // Of the three window sounds, only this one checks the sounds tick.
    if (soundsTicked())
        m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\undo.wav"), false);
}
