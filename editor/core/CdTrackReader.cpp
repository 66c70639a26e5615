/*
 * Carries out the CD drive dialog's rules over a CdDriveLayer and a clsCDA. Scanning lists the
 * CD-ROM roots and picks a drive; waiting polls one drive up to a limit taken from the wait menu;
 * checking probes a drive before OK; reading turns the tracks into list items. Failures of the
 * check and of reading go through describeError, so each one carries a number, a status text and
 * an icon. Titles from the disc library pass through titleText before TrackSources cleans and
 * formats them.
 */
#include "CdTrackReader.h"

#include "SuiteErrors.h"
#include "TrackFileName.h"
#include "TrackSources.h"

namespace CdTrackReader {

ScanResult scanDrives(CdDriveLayer &layer)
{
    ScanResult r;
    QString withTracks;
    int lastWithTracks = -1;
    bool driveWithoutTracks = false;
    // Only CdRom drives are listed, in the layer's order, and each is probed for the first track's
    // file.
    for (const CdDriveLayer::Drive &d : layer.logicalDrives()) {
        if (d.type != CdDriveLayer::DriveType::CdRom)
            continue;
        r.drives << d.root;
        const auto probe = layer.probe(d.root, TrackFileName::of(1));
        if (probe == CdDriveLayer::Probe::Found) {
            // The last drive with tracks is the one selected: for D: with tracks, E: without and
            // F: with tracks, selected is 2.
            lastWithTracks = int(r.drives.size()) - 1;
            withTracks += QStringLiteral("  ") + d.root;
        } else if (probe == CdDriveLayer::Probe::NotFound && lastWithTracks < 0) {
            driveWithoutTracks = true;
        }
    }
    if (lastWithTracks >= 0) {
        r.status = QStringLiteral("Audio tracks detected on drive(s)\n\n") + withTracks;
        r.icon = TracksFound;
        r.selected = lastWithTracks;
    } else if (!r.drives.isEmpty()) {
        r.status = QStringLiteral("No audio tracks detected.");
        r.icon = driveWithoutTracks ? DriveWithoutTracks : NoTracks;
        // When no drive has tracks, the first CD drive is selected.
        r.selected = 0;
    } else {
        r.status = kNoDrives;
        r.icon = NoDrive;
        // selected stays -1 and drives stays empty.
        r.noDrive = true;
    }
    return r;
}

int pollLimit(int waitIndex)
{
    const int limits[] = {250, 500, 1000, 1500, 2000, 2500, 3000};
    // Indexes 0 to 6 map to the limits in order; anything else, such as -1 when no entry is
    // checked, gives 1000.
    return waitIndex >= 0 && waitIndex <= 6 ? limits[waitIndex] : 1000;
}

bool waitForDrive(CdDriveLayer &layer, const QString &root, int limit,
                  const std::function<void(const QString &)> &status,
                  const std::function<void()> &letEventsRun)
{
    const QString waiting = QStringLiteral("Drive change - Please Wait.....");
    int count = 0;
    for (;;) {
        // Readiness is tested before counting, so a drive that is ready at once returns true with
        // no reading status.
        if (layer.isReady(root)) {
            status(waiting + QStringLiteral("\nDrive is Ready."));
            return true;
        }
        ++count;
        // The reading status appears every 50 failed polls, with the count so far.
        if (count % 50 == 0)
            status(waiting + QStringLiteral("\nDrive is Reading.........") +
                   QString::number(count));
        // An empty letEventsRun is skipped, so the loop can run without an event loop.
        if (letEventsRun)
            letEventsRun();
        // The test comes after the poll, so limit 250 makes at most 251 polls, and limit 0 makes
        // one.
        if (count > limit)
            return false;
    }
}

OkError describeError(int number, const QString &description, const QString &root)
{
    OkError e;
    e.number = number;
    e.description = description;
    e.status =
        QStringLiteral("ERROR: ") + QString::number(number) + QLatin1Char('\n') + description;
    e.icon = NoTracks;
    // The icon stays NoTracks unless a case below changes it; numbers without a case keep only the
    // number and the description.
    switch (number) {
    case SuiteErrors::PathNotFound:
        e.status += QLatin1Char('\n') + root;
        break;
    case SuiteErrors::DeviceUnavailable:
        e.icon = DriveWithoutTracks;
        e.status += QStringLiteral("\nCheck the CD drive for a CD");
        break;
    case SuiteErrors::DiskNotReady:
        e.status += QStringLiteral("\nThe drive door of the specified drive is open.\n"
                                   "Close the drive door and retry the operation.");
        break;
    default:
        break;
    }
    return e;
}

namespace {
// A drive error of the suite's table, with the table's text.
OkError tableError(SuiteErrors::Number number, const QString &root)
{
    return describeError(number, SuiteErrors::description(number), root);
}

OkError noTracks(const QString &root)
{
    // 5001 is outside the suite's table, so its description is given here.
    return describeError(5001, QStringLiteral("No audio tracks found"), root);
}
} // namespace

std::optional<OkError> checkDrive(CdDriveLayer &layer, const QString &root)
{
    using P = CdDriveLayer::Probe;
    // The "*.*" probe tests the drive itself; any result other than these three goes on to the
    // test for the first track file.
    switch (layer.probe(root, QStringLiteral("*.*"))) {
    case P::NoSuchDrive:
        return tableError(SuiteErrors::PathNotFound, root);
    case P::NotReady:
        return tableError(SuiteErrors::DeviceUnavailable, root);
    case P::DoorOpen:
        return tableError(SuiteErrors::DiskNotReady, root);
    default:
        break;
    }
    // Only Found passes, so the check fails for NotFound or any other probe result.
    if (layer.probe(root, TrackFileName::of(1)) != P::Found)
        return noTracks(root);
    return std::nullopt;
}

QString titleText(const QString &fromLibrary)
{
    // A character above 0xff means the text is not made of Latin-1 bytes, so it is kept as it is.
    // Otherwise toLatin1 gives back the exact bytes, which are then decoded.
    for (const QChar c : fromLibrary)
        if (c.unicode() > 0xff)
            return fromLibrary;
    return TrackSources::decodeText(fromLibrary.toLatin1());
}

QStringList trackItems(clsCDA &cda, int layout, const DiscTitles &titles)
{
    QStringList items;
    const int count = cda.NumberOfTracks();
    const QString discPerformer = titleText(titles.performer);
    // Tracks are taken by position 1 to count, but titles are looked up by Track_Number, so a
    // title follows its track number rather than its place.
    for (int n = 1; n <= count; ++n) {
        const int number = cda.Track_Number(n);
        const QString length = cda.Track_Length(n);
        QString title;
        // A track the titles do not name keeps an empty title.
        if (const auto named = titles.tracks.constFind(number); named != titles.tracks.constEnd())
            title = TrackSources::cleanTitle(titleText(named->title), titleText(named->performer),
                                             discPerformer)
                        .text;
        items << TrackSources::itemText(title, number, length, layout);
    }
    return items;
}

TrackRead readTracks(clsCDA &cda, const QString &root, int layout, const DiscTitles &titles)
{
    TrackRead r;
    cda.setCD_Drive(root);
    // A drive kept from an earlier read is not the one asked for.
    if (cda.CD_Drive() == root)
        r.items = trackItems(cda, layout, titles);
    // Error 5001 covers both a drive that clsCDA did not take and a drive that yields no tracks.
    if (r.items.isEmpty())
        r.error = noTracks(root);
    return r;
}

} // namespace CdTrackReader
