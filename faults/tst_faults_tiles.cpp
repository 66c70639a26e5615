// The tile files made to fail at each step: "Save Tile", the default tile file DILT.itl
// (written by "Apply" and by a choice in the tile viewer) and the work copy IVT.tmp of
// the Invert effect.
#include "BackgroundTiles.h"
#include "FileLayer.h"
#include "FolderSnapshot.h"
#include "SuiteFakes.h"
#include "TileBench.h"
#include "frmTrackcard.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList kWriteSteps = {QStringLiteral("open"), QStringLiteral("write"),
                                 QStringLiteral("commit")};

// The fill color sits at pixel (0,0), which the tests read back; one other pixel, at (3,5),
// differs from the fill.
QImage tile(QRgb color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    image.setPixel(3, 5, qRgb(1, 2, 3));
    return image;
}

// Every test starts with a Pictures folder that already holds a red DILT.itl, so a failed write
// must leave those existing bytes unchanged.
struct Install
{
    QTemporaryDir dir;
    // Declared after dir, so it is built from an existing temporary path.
    InstallFolder folder{dir.path()};
    Install()
    {
        QDir(dir.path()).mkpath("Pictures");
        QVERIFY(Tiles::writeTileFile(Tiles::defaultTileFile(folder), tile(qRgb(200, 10, 10))).ok);
    }
    FolderSnapshot snapshot() const { return FolderSnapshot::of(dir.path()); }
};
} // namespace

class tst_FaultsTiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears the hook after each test, even when a check returned early with the hook still set.
    void cleanup() { FileLayer::setFaultHook({}); }

    // Shared rows: failAt picks which of open, write and commit fails, as counted by StepFailer.
    void eachStep_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::newRow("create") << 1;
        QTest::newRow("write") << 2;
        QTest::newRow("replace") << 3;
    }

    // "Apply" writes DILT.itl: when a step fails the file is as before and the tile
    // source does not move to it.
    void applyKeepsTheDefaultTile_data() { eachStep_data(); }
    // The tile source switches only when DILT.itl has really been written; after a failure it
    // stays BuiltIn.
    void applyKeepsTheDefaultTile()
    {
        QFETCH(int, failAt);
        Install in;
        TileBench bench(in.folder);
        bench.setPicture(tile(qRgb(0, 90, 0)));
        const FolderSnapshot before = in.snapshot();
        StepFailer failer(kWriteSteps, failAt);
        FileLayer::setFaultHook(std::ref(failer));
        QVERIFY(!bench.apply().ok);
        FileLayer::setFaultHook({});
        const QStringList changed = FolderSnapshot::differences(before, in.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(bench.source(), TileSource::BuiltIn);

        // With no fault, the same bench applies again, and only DILT.itl changes.
        QVERIFY(bench.apply().ok);
        QCOMPARE(FolderSnapshot::differences(before, in.snapshot()),
                 QStringList{"changed: Pictures/DILT.itl"});
        // Reading the file back proves that the green picture, not the old red one, was stored.
        QCOMPARE(Tiles::readTileFile(Tiles::defaultTileFile(in.folder)).pixel(0, 0),
                 qRgb(0, 90, 0));
        QCOMPARE(bench.source(), TileSource::DefaultFile);
    }

    // A tile chosen in the viewer is stored as DILT.itl; when that fails, DILT.itl is as
    // before and the source stays.
    void viewerChoiceKeepsTheDefaultTile_data() { eachStep_data(); }
    // Blue.itl is written before the snapshot, so a failed store could only show up as a change to
    // DILT.itl.
    void viewerChoiceKeepsTheDefaultTile()
    {
        QFETCH(int, failAt);
        Install in;
        const QString chosen = in.dir.filePath("Pictures/Blue.itl");
        QVERIFY(Tiles::writeTileFile(chosen, tile(qRgb(0, 0, 200))).ok);
        TileBench bench(in.folder);
        const FolderSnapshot before = in.snapshot();
        StepFailer failer(kWriteSteps, failAt);
        FileLayer::setFaultHook(std::ref(failer));
        // StoreFailed is how the viewer reports that the chosen tile could not be copied to
        // DILT.itl.
        QCOMPARE(bench.chooseFile(chosen, false), TileBench::ViewerChoice::StoreFailed);
        FileLayer::setFaultHook({});
        const QStringList changed = FolderSnapshot::differences(before, in.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(bench.source(), TileSource::BuiltIn);
    }

    // A folder where DILT.itl should be, or no Pictures folder: nothing changes.
    void defaultTileCannotBeMade_data()
    {
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("folder named DILT.itl") << true;
        QTest::newRow("Pictures missing") << false;
    }
    void defaultTileCannotBeMade()
    {
        QFETCH(bool, folderInPlace);
        Install in;
        // DILT.itl has to go first: rmdir only removes an empty Pictures folder, and mkpath cannot
        // make a folder where the file still stands.
        QVERIFY(QFile::remove(Tiles::defaultTileFile(in.folder)));
        if (folderInPlace)
            QVERIFY(QDir().mkpath(Tiles::defaultTileFile(in.folder) + "/inside"));
        else
            QVERIFY(QDir(in.dir.path()).rmdir("Pictures"));
        TileBench bench(in.folder);
        bench.setPicture(tile(qRgb(0, 90, 0)));
        const FolderSnapshot before = in.snapshot();
        // No hook is installed here; the folder layout alone makes apply fail.
        QVERIFY(!bench.apply().ok);
        const QStringList changed = FolderSnapshot::differences(before, in.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(bench.source(), TileSource::BuiltIn);
    }

    // "Save Tile" from the window: the old file stays whole and the user is told.
    void saveTileTellsTheUser_data() { eachStep_data(); }
    // Runs "Save Tile" through the window with scripted dialogs and prompter, so the file chosen
    // and the message shown can be checked.
    void saveTileTellsTheUser()
    {
        QFETCH(int, failAt);
        Install in;
        SuiteSettings settings(in.dir.filePath("config/Trayline.ini"));
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        RecordingSoundPlayer player;
        EventSounds sounds(settings, QStringLiteral("ISLevtsnds"), in.folder, player);
        RecordingHelpViewer help;
        frmTrackcard window({in.folder, settings, prompter, dialogs, sounds, help});
        const QString target = in.dir.filePath("Pictures/Mine.itl");
        // Written before the snapshot, so the save goes over an existing file whose bytes must
        // survive.
        QVERIFY(Tiles::writeTileFile(target, tile(qRgb(9, 9, 9))).ok);
        const FolderSnapshot before = in.snapshot();

        // The scripted save dialog answers with the target as the chosen file.
        dialogs.files = QStringList{target};
        StepFailer failer(kWriteSteps, failAt);
        FileLayer::setFaultHook(std::ref(failer));
        window.mnuSaveTile_Click();
        FileLayer::setFaultHook({});
        const QStringList changed = FolderSnapshot::differences(before, in.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(prompter.asked.size(), 1);
        QCOMPARE(prompter.asked[0].title, QString("Save Tile"));
        QVERIFY(
            prompter.asked[0].text.startsWith("The tile could not be saved:\n" + target + "\n"));

        // The same answer is given again for the second click.
        dialogs.files = QStringList{target};
        window.mnuSaveTile_Click();
        // The count stays at one, so a successful save shows no further message.
        QCOMPARE(prompter.asked.size(), 1);
        QCOMPARE(FolderSnapshot::differences(before, in.snapshot()),
                 QStringList{"changed: Pictures/Mine.itl"});
    }

    // Invert's work copy IVT.tmp: whatever step fails, no file is left behind and the
    // tile is inverted all the same.
    void invertLeavesNoWorkFile_data()
    {
        // failAt 0 makes StepFailer fail nothing, so this row checks that even a clean Invert
        // leaves no IVT.tmp behind.
        eachStep_data();
        QTest::newRow("no fault") << 0;
    }
    void invertLeavesNoWorkFile()
    {
        QFETCH(int, failAt);
        Install in;
        TileBench bench(in.folder);
        bench.setPicture(tile(qRgb(200, 100, 50)));
        const FolderSnapshot before = in.snapshot();
        StepFailer failer(kWriteSteps, failAt);
        FileLayer::setFaultHook(std::ref(failer));
        EffectEnvironment environment;
        // Puts the work copy inside the snapshotted folder, so any leftover IVT.tmp would count as
        // a difference.
        environment.workFolder = in.dir.path();
        bench.applyEffect(TileEffect::Invert, environment);
        FileLayer::setFaultHook({});
        const QStringList changed = FolderSnapshot::differences(before, in.snapshot());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        // Each channel is inverted as 255 minus its value: (200,100,50) becomes (55,155,205),
        // whether or not the work copy could be written.
        QCOMPARE(bench.picture().pixel(0, 0), qRgb(55, 155, 205));
    }
};

// Unlike the other files, this one builds frmTrackcard and so uses QTEST_MAIN rather than the
// GUI-less main.
QTEST_MAIN(tst_FaultsTiles)
#include "tst_faults_tiles.moc"
