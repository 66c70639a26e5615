#pragma once

#include "BringoverCore.h"
#include "Drives.h"
#include "IntegrityOptions.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The rules of the left-over pictures window (frmLeftOvers), without widgets: the
// pictures left in Import after an integrity check ("*.tlp;*.tlptmp"), restoring them to
// their project folder, saving one as a bitmap, deleting them, and the search of the
// drives for project files that name them.
class LeftOversCore
{
public:
    static inline const QString Pattern = QStringLiteral("*.tlp;*.tlptmp");
    static constexpr int InvalidPicture = 481;

    // beep: the system beep of a failing step of a button.
    LeftOversCore(const BringoverEnv &env, const Drives::DriveList &drives,
                  std::function<void()> beep = {});

    QString importFolder() const;
    // The left-over pictures, as the list shows them.
    QStringList entries() const;
    // The kind of a left-over by the text of its name from the last point on, compared
    // exactly: ".tlp" 1 (CaseProjects), ".tlptmp" 2 (Templates), anything else 0.
    static int kindOf(const QString &name);
    // Whether CaseProjects (kind 1) or Templates (kind 2) already has an entry of that name.
    bool ExistsInDestination(const QString &name, int kind) const;

    // --- dorp ---------------------------------------------------------------------------
    IntegrityOptions::LeftOverAction action() const;
    // The drives menu's check marks (section "DRVS", keys "0" to "4"), read afresh.
    std::array<bool, 5> readDriveSkips() const;

    // --- restore, save, delete ----------------------------------------------------------
    enum class Restore
    {
        Moved,     // in its folder, gone from Import
        NameTaken, // the name exists in the folder: nothing moved
        NoKind,    // belongs nowhere: nothing moved
        Failed,    // the move failed: the picture stays in Import
    };
    // Moves one left-over into its folder, never replacing an entry there: the picture
    // leaves Import only after a complete, checked copy.
    Restore restoreFile(const QString &name);
    // "Restore file to original folder": the message for a name already taken, the beep
    // for a failure.
    Restore restoreOne(const QString &name);
    // Restore all (a right click): each entry from the last to the first, judged by itself.
    void restoreAll();
    // dorp 0: restores every entry without any message.
    void RestoreLeftOvers();
    // dorp 1: deletes every entry, from the last to the first; failures are skipped.
    void DeleteAllLeftOvers();
    // "Delete file". False (with the beep) when the file is still there.
    bool deleteFile(const QString &name);

    enum class Save
    {
        Saved,     // written, and the left-over deleted
        Cancelled, // the dialog was cancelled: nothing changed
        Failed,    // nothing usable written, or the left-over could not be deleted
    };
    // "Save to pictures folder": the save dialog, then the picture of the left-over itself
    // written as a bitmap to a file that is not the left-over; the left-over is deleted
    // only after a complete write.
    Save SaveToPictures(const QString &name);

    // The picture of a file for the preview (bounded read; Qt's allocation limit stays).
    SuiteErrors::Error loadPicture(const QString &path, QImage &picture) const;
    // The message of a preview that failed.
    static QString previewFailureText(const SuiteErrors::Error &error);

    // --- the search -----------------------------------------------------------------------
    struct SearchHooks
    {
        std::function<void(const QString &folder)> status; // the panel's status line
        std::function<void()> events;                      // lets window events run
    };
    bool searching() const { return m_searching; }
    // The second flag: folders being walked are listed (true exactly while a search runs).
    bool listing() const { return m_listing; }
    // Stops a running search at its next check.
    void stopSearch() { m_searching = false; }
    const QString &results() const { return m_results; }
    const QStringList &foundProjects() const { return m_found; }

    // Walks every drive whose kind is not skipped, then analyses the project files found.
    // Does nothing while the results hold text or a search runs (which it stops).
    void SearchDrives(const std::array<bool, 5> &skip, const SearchHooks &hooks);

    // The results of the project files found against the left-overs; the closing text
    // when nothing matched (completed: the search ran to its end).
    static QString AnalyseMatches(const QStringList &projects, const QStringList &leftOvers,
                                  bool completed);
    static void AppendMatch(QString &text, const QStringList &leftOvers, const QString &path,
                            const QString &top, const QString &bottom, const QString &end);
    // The picture names (text after the last \ or /) of crums18, crums19, crums20.
    static std::array<QString, 3> pictureNames(const QString &projectPath);

private:
    void beep() const;

    const BringoverEnv &m_env;
    const Drives::DriveList &m_drives;
    std::function<void()> m_beep;
    bool m_searching = false;
    bool m_listing = false;
    QString m_results;
    QStringList m_found;
};
