// The CD drive dialog with a fake drive layer and the real control library.

#include "CdaRecord.h"
#include "CdioDriveLayer.h"
#include "DiscImages.h"
#include "FakeCdDrives.h"
#include "HostedPoundLabel.h"
#include "Kestrel.h"
#include "SuiteFakes.h"
#include "frmCDdrives.h"
#include "frmTrackcard.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Gives the dialog settings, fake drives and a help viewer. Its two callbacks record each item
// handed back and count the refresh requests; owner is the dialog's parent.
struct DialogFixture
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath("Trayline.ini")};
    FakeCdDrives drives;
    RecordingHelpViewer help;
    QStringList added;
    int refreshes = 0;
    QWidget owner;

    // The callbacks capture `this`, so the fixture must outlive the dialog. A returned dialog held
    // in a local declared after the fixture is destroyed first.
    std::unique_ptr<frmCDdrives> open()
    {
        return std::make_unique<frmCDdrives>(
            frmCDdrives::Context{InstallFolder(dir.path()), settings, drives, help,
                                 [this](const QString &item) { added << item; },
                                 [this] { ++refreshes; }, QStringLiteral(KESTREL_PATH)},
            &owner);
    }
    // Puts one track file per length on the disc, named track01.cda, track02.cda… (two digits,
    // zero-padded). Each length is stored in frames of 1/75 s: {4, 5} gives (4 × 60 + 5) × 75 =
    // 18375.
    void putTracks(const QString &root, const QList<std::pair<int, int>> &lengths)
    {
        int n = 0;
        for (const auto &[minutes, seconds] : lengths) {
            ++n;
            drives.discs[root].files[QString("track%1.cda").arg(n, 2, 10, QChar('0'))] =
                CdaRecord::make({n, 0, quint32((minutes * 60 + seconds) * 75)}, 1);
        }
    }
};

class tst_frmCDdrives : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no drive, the combo box and both door buttons are disabled, and the message appears in
    // both lblDum and the Caption of Pndlbl3DX1.
    void noDrive()
    {
        DialogFixture f;
        auto d = f.open();
        QVERIFY(d->Pndlbl3DX1().isHosted());
        QCOMPARE(d->windowTitle(),
                 QString("Note that CD auto insert notifications must be off to detect tracks."));
        QCOMPARE(d->size(), QSize(350, 230));
        QVERIFY(!d->cmbCDdrives->isEnabled());
        QVERIFY(!d->cmdOC[0]->isEnabled() && !d->cmdOC[1]->isEnabled());
        QCOMPARE(d->lblDum->text(), QString("No CD Drives detected!!"));
        QCOMPARE(d->Pndlbl3DX1().get("Caption").toString(), QString("No CD Drives detected!!"));
        QCOMPARE(d->statusIcon(), 114);
        QCOMPARE(d->cmdOC[0]->toolTip(), QString("open CD drive"));
        QCOMPARE(d->cmdOC[1]->toolTip(), QString("close CD drive/refresh drive(s)"));
        // The design values of the status line reached the label.
        QCOMPARE(d->Pndlbl3DX1().get("DeLay2").toInt(), 200);
        QCOMPARE(d->Pndlbl3DX1().get("ForeColorPound").toUInt(), 128u);
    }

    // `layout` is also the ISLCDMAT setting. Layout 0 puts track and length on one line separated
    // by four spaces, layout 1 on separate lines. A zero-length track shows N/A.
    void tracksOnTheSecondDriveAreReadInBothLayouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("first layout") << 0
                                      << QStringList{"Title: \nTrack: 1    Length: 4:05",
                                                     "Title: \nTrack: 2    Length: 12:00",
                                                     "Title: \nTrack: 3    Length: N/A"};
        QTest::newRow("second layout")
            << 1
            << QStringList{"Title: \nTrack: 1\nLength: 4:05", "Title: \nTrack: 2\nLength: 12:00",
                           "Title: \nTrack: 3\nLength: N/A"};
    }
    void tracksOnTheSecondDriveAreReadInBothLayouts()
    {
        QFETCH(int, layout);
        DialogFixture f;
        f.drives.addDrive("/dev/sr0");
        f.drives.addDrive("/dev/sr1");
        // Only /dev/sr1 has tracks, so the dialog selects it even though /dev/sr0 is listed first.
        f.putTracks("/dev/sr1", {{4, 5}, {12, 0}, {0, 0}});
        f.settings.SaveSuiteSetting("CColors", "ISLCDMAT", QString::number(layout));
        auto d = f.open();
        QCOMPARE(d->cmbCDdrives->currentText(), QString("/dev/sr1"));
        QCOMPARE(d->Pndlbl3DX1().get("Caption").toString(),
                 QString("Audio tracks detected on drive(s)\n\n  /dev/sr1"));
        QCOMPARE(d->statusIcon(), 111);
        QVERIFY(d->WLOForType[layout]->isChecked());
        // OK hands every track's item to the add callback in track order and calls refresh once.
        // It then accepts and stores the drive, the layout and the wait choice; with the menu
        // untouched the wait reads back as 2.
        d->cmdOK[1]->click();
        QTEST(f.added, "items");
        QCOMPARE(f.refreshes, 1);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLCDPATH"), QString("/dev/sr1"));
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLCDMAT"), QString::number(layout));
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLCDWAIT"), QString("2"));
    }

    // A drive with no track files: OK stays open, switches the label's pound on at Postion 1 and
    // shows error 5001. Cancel then leaves ISLCDPATH reading back empty, not the "x" passed as
    // default.
    void dataDiscPoundsAndStaysOpen()
    {
        DialogFixture f;
        f.drives.addDrive("/dev/sr0");
        auto d = f.open();
        QCOMPARE(d->statusIcon(), 112);
        QCOMPARE(d->Pndlbl3DX1().get("Caption").toString(), QString("No audio tracks detected."));
        d->show();
        d->cmdOK[1]->click();
        QVERIFY(d->isVisible());
        QCOMPARE(d->Pndlbl3DX1().get("Caption").toString(),
                 QString("ERROR: 5001\nNo audio tracks found"));
        QCOMPARE(d->Pndlbl3DX1().get("PndOn").toInt(), int(Kestrel::T_switch::SwitchOn));
        QCOMPARE(d->Pndlbl3DX1().get("Postion").toInt(), 1);
        QCOMPARE(d->statusIcon(), 113);
        QVERIFY(f.added.isEmpty());
        d->cmdOK[0]->click(); // Cancel
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLCDPATH", "x"), QString());
    }

    void doorsAndTheReadinessWait()
    {
        DialogFixture f;
        f.drives.addDrive("/dev/sr0");
        f.putTracks("/dev/sr0", {{1, 0}});
        auto d = f.open();
        // The third wait entry is unchecked once the first is chosen, so only one wait choice is
        // checked at a time.
        d->mnuWait[0]->trigger(); // 250 polls
        QCOMPARE(d->checkedWait(), 0);
        QVERIFY(!d->mnuWait[2]->isChecked());
        d->cmdOC[0]->click();
        QCOMPARE(f.drives.doorCommands, QStringList{"open /dev/sr0"});
        QCOMPARE(d->Pndlbl3DX1().get("Caption").toString(),
                 QString("Drive changing - ............"));
        QCOMPARE(d->Pndlbl3DX1().get("Postion").toInt(), 1);
        // The drive now reports not ready for 60 polls. Closing the door must wait them out,
        // within the chosen 250, and then scan again to find the track.
        f.drives.discs["/dev/sr0"].notReadyPolls = 60;
        d->cmdOC[1]->click();
        QCOMPARE(f.drives.doorCommands.last(), QString("close /dev/sr0"));
        // Ready after the wait, scanned again.
        QCOMPARE(d->statusIcon(), 111);
        QCOMPARE(d->Pndlbl3DX1().get("Postion").toInt(), 0);
        // Even when the dialog is rejected, the wait choice is stored as 0.
        d->reject();
        QCOMPARE(f.settings.GetSuiteSetting("CColors", "ISLCDWAIT"), QString("0"));
    }

    void discImageStandsInForADrive()
    {
        DialogFixture f;
        // A mixed disc: data first, then audio of 4:05 and 0:30.
        const QString cue = DiscImages::makeImage(
            f.dir, "disc", {{"MODE1/2352", 0}, {"AUDIO", 4500}, {"AUDIO", 4500 + 245 * 75}},
            4500 + 275 * 75);
        // The real libcdio layer, given the cue sheet path, lists that path as its only drive.
        CdioDriveLayer layer({cue});
        frmCDdrives d({InstallFolder(f.dir.path()), f.settings, layer, f.help,
                       [&](const QString &item) { f.added << item; }, [] {},
                       QStringLiteral(KESTREL_PATH)},
                      &f.owner);
        QCOMPARE(d.cmbCDdrives->currentText(), cue);
        QCOMPARE(d.statusIcon(), 111);
        d.WLOForType[1]->setChecked(true);
        d.cmdOK[1]->click();
        QCOMPARE(f.added, (QStringList{"Title: \nTrack: 2\nLength: 4:05",
                                       "Title: \nTrack: 3\nLength: 0:30"}));
    }

    // The titles of a disc image's cue sheet (libcdio reads them as CD-Text) head the
    // items; a track without one keeps the item as before.
    void discImageTitlesHeadTheItems()
    {
        DialogFixture f;
        // Four audio tracks 600 sectors apart in 2400 give 600 / 75 = 8 s each, 0:08.
        const QString cue = DiscImages::makeTitledImage(
            f.dir, "titled", {{"AUDIO", 0}, {"AUDIO", 600}, {"AUDIO", 1200}, {"AUDIO", 1800}}, 2400,
            "Band",
            {{1, "Caf\xC3\xA9 \xE2\x80\x9Cone\xE2\x80\x9D \xCE\xA9", "Band"},
             {2, "Na\xEFve", "Guest"},
             {4, "Plain", ""}});
        QVERIFY(!cue.isEmpty());
        CdioDriveLayer layer({cue});
        QCOMPARE(layer.discTitles(cue).performer, QString("Band"));
        frmCDdrives d({InstallFolder(f.dir.path()), f.settings, layer, f.help,
                       [&](const QString &item) { f.added << item; }, [] {},
                       QStringLiteral(KESTREL_PATH)},
                      &f.owner);
        d.WLOForType[0]->setChecked(true);
        d.cmdOK[1]->click();
        // Track 1's performer matches the disc's and is not shown. Track 2's differs and follows
        // its title after " / ". Track 3 has no title entry and keeps an empty title, and track 4
        // has an empty performer, so it shows its title alone.
        QCOMPARE(f.added,
                 (QStringList{QString::fromUtf8("Title: Café “one”\nTrack: 1    Length: 0:08"),
                              QString::fromUtf8("Title: Naïve / Guest\nTrack: 2    Length: 0:08"),
                              "Title: \nTrack: 3    Length: 0:08",
                              "Title: Plain\nTrack: 4    Length: 0:08"}));
        // Without titles the disc reads as before.
        const QString plain = DiscImages::makeImage(f.dir, "plain", {{"AUDIO", 0}}, 600);
        QCOMPARE(CdioDriveLayer({plain}).discTitles(plain).tracks.size(), 0);
    }

    // Track files are found whatever their letter case; a folder holding none gives no items.
    void folderOfTrackFilesInAnyLetterCase_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("items");
        QTest::newRow("track01.cda") << QStringList{"track01.cda", "track02.cda"} << 2;
        QTest::newRow("Track01.cda") << QStringList{"Track01.cda", "Track02.cda"} << 2;
        QTest::newRow("TRACK01.CDA") << QStringList{"TRACK01.CDA", "TRACK02.CDA"} << 2;
        QTest::newRow("mixed") << QStringList{"Track01.cda", "TRACK02.CDA", "track03.cda"} << 3;
        QTest::newRow("none") << QStringList{"notes.txt"} << 0;
    }
    void folderOfTrackFilesInAnyLetterCase()
    {
        QFETCH(QStringList, names);
        QFETCH(int, items);
        DialogFixture f;
        const QString folder = f.dir.filePath("copied");
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < names.size(); ++i) {
            QFile file(QDir(folder).filePath(names[i]));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // File i gets a length of (i + 1) minutes, so the first item reads 1:00.
            file.write(CdaRecord::make({i + 1, 0, quint32((i + 1) * 60 * 75)}, 1));
        }
        CdioDriveLayer layer({folder});
        frmCDdrives d({InstallFolder(f.dir.path()), f.settings, layer, f.help,
                       [&](const QString &item) { f.added << item; }, [] {},
                       QStringLiteral(KESTREL_PATH)},
                      &f.owner);
        QCOMPARE(d.cmbCDdrives->currentText(), folder);
        // 111 when track files were found, otherwise 112, the same code as the data disc.
        QCOMPARE(d.statusIcon(), items > 0 ? 111 : 112);
        d.show();
        d.cmdOK[1]->click();
        QCOMPARE(f.added.size(), items);
        if (items > 0) {
            QCOMPARE(f.added.first(), QString("Title: \nTrack: 1    Length: 1:00"));
            QCOMPARE(d.result(), int(QDialog::Accepted));
        } else {
            QVERIFY(d.isVisible());
            QCOMPARE(d.Pndlbl3DX1().get("Caption").toString(),
                     QString("ERROR: 5001\nNo audio tracks found"));
        }
    }

    void tracksSeenButNotReadAreError5001()
    {
        // The drive's test finds the first track file, but not one can be read.
        struct UnreadableTracks : FakeCdDrives
        {
            std::optional<qint64> fileLength(const QString &) override { return std::nullopt; }
            std::optional<QByteArray> readFile(const QString &) override { return std::nullopt; }
        };
        DialogFixture f;
        UnreadableTracks drives;
        drives.addDrive("/dev/sr0");
        drives.discs["/dev/sr0"].files["Track01.cda"] = CdaRecord::make({1, 0, 75}, 1);
        frmCDdrives d({InstallFolder(f.dir.path()), f.settings, drives, f.help,
                       [&](const QString &item) { f.added << item; }, [&f] { ++f.refreshes; },
                       QStringLiteral(KESTREL_PATH)},
                      &f.owner);
        QCOMPARE(d.statusIcon(), 111);
        d.show();
        // A real press and release with 100 ms of event processing between them, instead of
        // click().
        QTest::mousePress(d.cmdOK[1], Qt::LeftButton);
        QTest::qWait(100);
        QTest::mouseRelease(d.cmdOK[1], Qt::LeftButton);
        QVERIFY(d.isVisible());
        // Error 5001 is shown as for a disc without tracks. The dialog stays open with no result,
        // no item and no refresh.
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.Pndlbl3DX1().get("Caption").toString(),
                 QString("ERROR: 5001\nNo audio tracks found"));
        QCOMPARE(d.Pndlbl3DX1().get("PndOn").toInt(), int(Kestrel::T_switch::SwitchOn));
        QCOMPARE(d.statusIcon(), 113);
        QVERIFY(f.added.isEmpty());
        QCOMPARE(f.refreshes, 0);
    }

    void tracksReachTheMainWindow()
    {
        DialogFixture f;
        f.drives.addDrive("/dev/sr0");
        f.putTracks("/dev/sr0", {{3, 7}, {2, 59}});
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        RecordingSoundPlayer player;
        EventSounds sounds(f.settings, "ISLevtsnds", InstallFolder(f.dir.path()), player);
        QFile main(f.dir.filePath("Trayline.exe"));
        QVERIFY(main.open(QIODevice::WriteOnly));
        frmTrackcard window(
            {InstallFolder(f.dir.path()), f.settings, prompter, dialogs, sounds, f.help});
        QVERIFY(window.startUp(false));
        // The window's CD content button runs this callback. The dialog it builds appends items to
        // the window's document and asks the window to refresh.
        window.setCdDialog([&](frmTrackcard &owner) {
            frmCDdrives dialog({InstallFolder(f.dir.path()), f.settings, f.drives, f.help,
                                [&owner](const QString &item) { owner.appendItem(item); },
                                [&owner] { owner.cmdRefresh_Click(); },
                                QStringLiteral(KESTREL_PATH)},
                               &owner);
            // singleShot(0) queues the OK click, so it runs once exec() has started its event loop
            // and the modal dialog accepts itself.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.cmdOK[1]->click(); });
            dialog.exec();
        });
        // Baseline for the preview redraw count: appending the items must redraw the preview at
        // least once more.
        const int redraws = window.previewRedraws();
        window.cmdCDContent->click();
        QCOMPARE(window.document().fields().items,
                 (QStringList{"Title: \nTrack: 1    Length: 3:07",
                              "Title: \nTrack: 2    Length: 2:59"}));
        QVERIFY(window.PRJ_CHANGE());
        QVERIFY(window.previewRedraws() > redraws);
    }
};

QTEST_MAIN(tst_frmCDdrives)
#include "tst_frmcddrives.moc"
