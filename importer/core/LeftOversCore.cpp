/*
 * Handles the pictures left in Import after an integrity check. Each picture can be restored by
 * its name ending to CaseProjects or Templates without replacing anything there, deleted, or saved
 * as a bitmap elsewhere. The search walks each drive not skipped through ProjectWalker, collects
 * project paths in m_found, and compares the three picture names each project file holds against
 * the current entries to build m_results. m_searching doubles as the stop flag: the walker's check
 * returns it, so stopSearch or a second SearchDrives call ends the walk at its next check.
 */
#include "LeftOversCore.h"

#include "FileLayer.h"
#include "ImportFiles.h"
#include "ImporterKinds.h"
#include "ProfileFile.h"
#include "ProjectWalker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <sys/stat.h>

namespace {

// Lines of the results text end in CR LF on every platform.
const QString CrLf = QStringLiteral("\r\n");

// Pictures are bitmaps of a card; anything larger than this is no left-over picture.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

// Takes the later of the last backslash and the last slash; with neither, cut is -1 and mid(0)
// returns the whole value, so "C:\pics/a.tlp" gives "a.tlp".
QString afterLastSeparator(const QString &value)
{
    const qsizetype cut =
        std::max(value.lastIndexOf(QLatin1Char('\\')), value.lastIndexOf(QLatin1Char('/')));
    return value.mid(cut + 1);
}

// The same file (also through a link), by device and inode.
bool sameFile(const QString &a, const QString &b)
{
    // If either stat fails, the two paths never count as the same file.
    struct stat sa
    {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

LeftOversCore::LeftOversCore(const BringoverEnv &env, const Drives::DriveList &drives,
                             std::function<void()> beep)
    : m_env(env), m_drives(drives), m_beep(std::move(beep))
{
}

// The beep is optional, and calling an empty std::function throws, hence the check.
void LeftOversCore::beep() const
{
    if (m_beep)
        m_beep();
}

QString LeftOversCore::importFolder() const
{
    return m_env.folder.entry(QStringLiteral("Import"));
}

QStringList LeftOversCore::entries() const
{
    return ImportFiles::regularFilesIn(importFolder(), ImporterKinds::splitPatterns(Pattern));
}

int LeftOversCore::kindOf(const QString &name)
{
    // The ending runs from the last dot and case matters: "a.b.tlp" is 1, while "a.tlp.bak",
    // "a.TLP" and a name without a dot are all 0.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QString ending = name.mid(dot);
    if (ending == QLatin1String(".tlp"))
        return 1;
    if (ending == QLatin1String(".tlptmp"))
        return 2;
    return 0;
}

bool LeftOversCore::ExistsInDestination(const QString &name, int kind) const
{
    if (kind == 1)
        return BringoverCore::cDoesfilExzt(m_env.folder.entry(QStringLiteral("CaseProjects")) +
                                           QLatin1Char('/') + name);
    if (kind == 2)
        return BringoverCore::cDoesfilExzt(m_env.folder.entry(QStringLiteral("Templates")) +
                                           QLatin1Char('/') + name);
    return false;
}

IntegrityOptions::LeftOverAction LeftOversCore::action() const
{
    return IntegrityOptions::leftOverAction(m_env.settings);
}

// Index i is a drive kind counted from Drives::Kind::Removable in SearchDrives; a missing key
// reads as false, so a drive is searched unless marked.
std::array<bool, 5> LeftOversCore::readDriveSkips() const
{
    std::array<bool, 5> skip{};
    for (int i = 0; i < 5; ++i)
        skip[size_t(i)] =
            m_env.settings.readTruth(QStringLiteral("DRVS"), QString::number(i), false);
    return skip;
}

LeftOversCore::Restore LeftOversCore::restoreFile(const QString &name)
{
    const int kind = kindOf(name);
    if (kind == 0)
        return Restore::NoKind;
    // Existence is checked before the move so that a taken name gets its own result, which
    // restoreOne turns into a message.
    if (ExistsInDestination(name, kind))
        return Restore::NameTaken;
    const QString folder = m_env.folder.entry(kind == 1 ? QStringLiteral("CaseProjects")
                                                        : QStringLiteral("Templates"));
    const ImportFiles::Result r = ImportFiles::moveNoReplace(
        importFolder() + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
    return r.ok ? Restore::Moved : Restore::Failed;
}

LeftOversCore::Restore LeftOversCore::restoreOne(const QString &name)
{
    // Only NameTaken shows a message and only Failed beeps; a NoKind file stays in Import without
    // any notice.
    const Restore r = restoreFile(name);
    if (r == Restore::NameTaken) {
        Prompter::Message m;
        m.text = QStringLiteral("The file:  ") + name + QLatin1Char('\n') +
                 (kindOf(name) == 1 ? QStringLiteral("already exist in the CaseProjects folder")
                                    : QStringLiteral("already exist in the Templates folder")) +
                 QStringLiteral("\n\nRecommendation - is to delete this file.");
        m.title = QStringLiteral("Bringover");
        m.buttons = Prompter::Buttons::Ok;
        m.icon = Prompter::Icon::Exclamation;
        m_env.prompter.ask(m);
    } else if (r == Restore::Failed) {
        beep();
    }
    return r;
}

void LeftOversCore::restoreAll()
{
    const QStringList list = entries();
    // The list is a snapshot taken before the loop, so moving one entry does not shift the others;
    // each result is ignored.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        restoreOne(list.at(i));
}

void LeftOversCore::RestoreLeftOvers()
{
    const QStringList list = entries();
    // Uses restoreFile rather than restoreOne, so there is no message or beep whatever the
    // outcome.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        restoreFile(list.at(i));
}

void LeftOversCore::DeleteAllLeftOvers()
{
    const QStringList list = entries();
    // The removal result is dropped, so a file that cannot be removed stays and the loop goes on.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        ImportFiles::removeFile(importFolder() + QLatin1Char('/') + list.at(i));
}

bool LeftOversCore::deleteFile(const QString &name)
{
    // An empty name is refused first; otherwise the path would end in the separator and point at
    // Import itself.
    if (name.isEmpty() || !ImportFiles::removeFile(importFolder() + QLatin1Char('/') + name).ok) {
        beep();
        return false;
    }
    return true;
}

SuiteErrors::Error LeftOversCore::loadPicture(const QString &path, QImage &picture) const
{
    // Cleared first so every failure leaves a null picture rather than an earlier one.
    picture = QImage();
    QByteArray bytes;
    const ImportFiles::Result r = ImportFiles::readBounded(path, MaxPictureBytes, bytes);
    if (!r.ok)
        return r.error;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Decoding the bytes already read, not the path, means the picture shown is exactly what
    // passed the size cap; the format is detected from the content.
    QImageReader reader(&buffer);
    // Qt's allocation limit stays as it is: a picture that claims an enormous size is
    // refused before any memory is taken for it.
    if (!reader.read(&picture) || picture.isNull()) {
        // Reset again because a failed read may leave a partial image behind.
        picture = QImage();
        return {InvalidPicture, QStringLiteral("Invalid picture")};
    }
    return {};
}

QString LeftOversCore::previewFailureText(const SuiteErrors::Error &error)
{
    // For example, error 481 "Invalid picture" gives "481", a line break, "Invalid picture", then
    // the recommendation.
    return QString::number(error.number) + QLatin1Char('\n') + error.description +
           QStringLiteral("\n\nRecommendation - is to delete this file.");
}

LeftOversCore::Save LeftOversCore::SaveToPictures(const QString &name)
{
    const QString path = importFolder() + QLatin1Char('/') + name;
    CommonDialogs::FileRequest request;
    request.initDir = m_env.folder.entry(QStringLiteral("Pictures"));
    request.filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|");
    request.flags = CommonDialogs::SaveFlags;
    const std::optional<QString> chosen = m_env.dialogs.saveFile(request);
    // An empty chosen name counts the same as cancelling.
    if (!chosen || chosen->isEmpty())
        return Save::Cancelled;
    // Saving over the left-over itself would leave nothing to keep.
    if (sameFile(*chosen, path)) {
        beep();
        return Save::Failed;
    }
    QImage picture;
    // The left-over must decode whatever its format; a broken file fails here before anything is
    // written.
    if (loadPicture(path, picture).isError()) {
        beep();
        return Save::Failed;
    }
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed or empty encoding leaves the chosen file untouched.
    if (!QImageWriter(&buffer, "bmp").write(picture) || bitmap.isEmpty()) {
        beep();
        return Save::Failed;
    }
    if (!FileLayer::writeWholeFile(*chosen, bitmap).ok) {
        beep();
        return Save::Failed;
    }
    // Removal comes last so the left-over survives every earlier failure; if removal fails, the
    // saved copy remains and the result is still Failed.
    if (!ImportFiles::removeFile(path).ok) {
        beep();
        return Save::Failed;
    }
    return Save::Saved;
}

std::array<QString, 3> LeftOversCore::pictureNames(const QString &projectPath)
{
    const QString path = projectPath.trimmed();
    // The tail is upper-cased, so ".cdl" and ".Cdl" both select CDL_FILE; any other ending leaves
    // section empty and the file is not read.
    const QString tail = path.right(3).toUpper();
    QString section;
    if (tail == QLatin1String("CDL"))
        section = QStringLiteral("CDL_FILE");
    else if (tail == QLatin1String("QMX"))
        section = QStringLiteral("TRAYLINE_TEMPLATE_FILE");
    QByteArray bytes;
    // A project file is a few kilobytes; anything larger, or no regular file, reads as empty.
    if (section.isEmpty() ||
        !ImportFiles::readBounded(path, ImportFiles::MaxProjectBytes, bytes).ok)
        bytes.clear();
    const ProfileFile file(bytes);
    // Only the bare file name is kept, because the left-overs are compared by name alone.
    return {afterLastSeparator(file.value(section, QStringLiteral("crums18"))),
            afterLastSeparator(file.value(section, QStringLiteral("crums19"))),
            afterLastSeparator(file.value(section, QStringLiteral("crums20")))};
}

void LeftOversCore::AppendMatch(QString &text, const QStringList &leftOvers, const QString &path,
                                const QString &top, const QString &bottom, const QString &end)
{
    // A left-over is tested against top, then bottom, then end, and the first equal name wins; a
    // project naming two left-overs yields two blocks.
    for (const QString &picture : leftOvers) {
        QString other1, other2;
        if (picture == top) {
            other1 = bottom;
            other2 = end;
        } else if (picture == bottom) {
            other1 = top;
            other2 = end;
        } else if (picture == end) {
            other1 = top;
            other2 = bottom;
        } else {
            continue;
        }
        text += QStringLiteral("------") + CrLf + QStringLiteral("A match was found in project:") +
                CrLf + path + CrLf + QStringLiteral("for the file:  ") + picture + CrLf +
                QStringLiteral("Recommendation search for the other two project files named:") +
                CrLf + other1 + QStringLiteral("  &  ") + other2 + CrLf +
                QStringLiteral("If they can be found you should restore the file.") + CrLf +
                QStringLiteral("------");
    }
}

QString LeftOversCore::AnalyseMatches(const QStringList &projects, const QStringList &leftOvers,
                                      bool completed)
{
    QString text;
    for (const QString &entry : projects) {
        // The trimmed path is both the file read and the path shown in the text.
        const QString path = entry.trimmed();
        const auto names = pictureNames(path);
        AppendMatch(text, leftOvers, path, names[0], names[1], names[2]);
    }
    // The closing text appears only when nothing matched; for example, 12 projects on a completed
    // search give "12 - project files were searched no matches found".
    if (text.isEmpty()) {
        const QString n = QString::number(projects.size());
        text = completed
                   ? n + QStringLiteral(" - project files were searched no matches found") + CrLf +
                         QStringLiteral("Recommendation - is to delete the remaining files.")
                   : n + QStringLiteral(" - project files were searched.") + CrLf +
                         QStringLiteral("Recommendation - None, Search was interupted.");
    }
    return text;
}

void LeftOversCore::SearchDrives(const std::array<bool, 5> &skip, const SearchHooks &hooks)
{
    // m_results is only ever assigned here, so once a search has produced text, every later call
    // returns at once.
    if (!m_results.isEmpty())
        return;
    // A second call acts as a toggle: it clears the flag, and the running walk sees false at its
    // next check and stops.
    if (m_searching) {
        m_searching = false;
        return;
    }
    m_searching = true;
    m_listing = true;
    m_found.clear();

    // Window events run between folders and files, but not more often than every 20 ms:
    // often enough for Esc and Cancel, rarely enough not to slow the walk down.
    QElapsedTimer sinceEvents;
    bool first = true;
    QByteArray folderShown, folderNow;
    const auto letEventsRun = [&] {
        if (!first && sinceEvents.elapsed() < 20)
            return;
        first = false;
        // The status line changes only when the folder differs from the one last shown, so no
        // folder is reported twice.
        if (hooks.status && folderNow != folderShown) {
            folderShown = folderNow;
            hooks.status(QFile::decodeName(folderShown));
        }
        if (hooks.events)
            hooks.events();
        sinceEvents.restart();
    };
    sinceEvents.start();
    // The first callback lets events run and returns m_searching, which is how stopSearch ends the
    // walk. The second reports each folder entered, and the third collects each project path.
    ProjectWalker walker({[&] {
                              letEventsRun();
                              return m_searching;
                          },
                          [&](const QByteArray &folder) {
                              if (m_listing) {
                                  folderNow = folder;
                                  // Until a folder has been shown, the first folder bypasses the
                                  // 20 ms wait.
                                  if (folderShown.isEmpty())
                                      first = true; // the first folder shows at once
                                  letEventsRun();
                              }
                          },
                          [&](const QString &path) { m_found << path; }});
    for (const Drives::Drive &drive : m_drives.drives()) {
        if (!m_searching)
            break;
        // Kinds from Removable onward map to skip indices 0 to 4; earlier kinds give a negative
        // index and are never skipped.
        const int index = int(drive.kind) - int(Drives::Kind::Removable);
        if (index >= 0 && index < 5 && skip[size_t(index)])
            continue;
        walker.walk(drive.root);
    }
    // m_searching is still true only if no stop came, and that is passed as completed. entries()
    // is read now, so left-overs removed during the search are not compared.
    m_results = AnalyseMatches(m_found, entries(), m_searching);
    m_searching = false;
    m_listing = false;
}
