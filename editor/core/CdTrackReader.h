#pragma once

#include "CdDrives.h"
#include "clsCDA.h"

#include <QStringList>

#include <functional>

// The rules of the CD drive dialog, apart from its widgets: scanning the drives,
// waiting for a drive, "OK" and the items made from the tracks.
namespace CdTrackReader {

// Status icons.
enum Icon
{
    TracksFound = 111,
    DriveWithoutTracks = 112,
    NoTracks = 113,
    NoDrive = 114
};

struct ScanResult
{
    QStringList drives; // root paths of the CD drives, in order
    int selected = -1;  // the drive to select; -1 in the no-drive state
    QString status;
    int icon = NoTracks;
    bool noDrive = false; // no CD drive at all
};
ScanResult scanDrives(CdDriveLayer &layer);

inline const QString kNoDrives = QStringLiteral("No CD Drives detected!!");

// The poll limit of a wait menu entry (0 to 6); 1000 when none is checked (-1).
int pollLimit(int waitIndex);
inline const QStringList &waitEntries()
{
    static const QStringList entries = {
        QStringLiteral("DriveChangeWait - 250"),  QStringLiteral("DriveChangeWait - 500"),
        QStringLiteral("DriveChangeWait - 1000"), QStringLiteral("DriveChangeWait - 1500"),
        QStringLiteral("DriveChangeWait - 2000"), QStringLiteral("DriveChangeWait - 2500"),
        QStringLiteral("DriveChangeWait - 3000")};
    return entries;
}

// Polls the drive until it is ready or the count passes the limit, telling the status
// as it goes and letting pending events run between polls. True when it became ready.
bool waitForDrive(CdDriveLayer &layer, const QString &root, int limit,
                  const std::function<void(const QString &)> &status,
                  const std::function<void()> &letEventsRun);

// An error of "OK": number, description and the status text that shows it.
struct OkError
{
    int number = 0;
    QString description;
    QString status;
    int icon = NoTracks;
};
// The check of "OK" on drive root: nullopt when the tracks can be read.
std::optional<OkError> checkDrive(CdDriveLayer &layer, const QString &root);
OkError describeError(int number, const QString &description, const QString &root);

// The items of the tracks of drive root, in the first (0) or second (1) layout. A track
// the disc names has "Title: " and its title (with " / performer" when the track's
// performer is not the disc's); the others have "Title: " alone.
QStringList trackItems(clsCDA &cda, int layout, const DiscTitles &titles = {});

// A text of the disc's titles as the editor shows it: libcdio takes a cue sheet's bytes
// for ISO-8859-1, so text of those characters alone is read again from its bytes, as
// UTF-8 when they are valid UTF-8, else as Windows-1252.
QString titleText(const QString &fromLibrary);

// "OK" reading the tracks of drive root once its check passed: the items, or error 5001
// when not one track can be read (the check saw a first track file that reading cannot
// open), so that no failure is taken for success.
struct TrackRead
{
    QStringList items;
    std::optional<OkError> error;
};
TrackRead readTracks(clsCDA &cda, const QString &root, int layout, const DiscTitles &titles = {});

} // namespace CdTrackReader
