/*
 * Drives the suite's Qt dialogs, prompts, sound player, sound output module and help viewer
 * command under QTest. Each blocking dialog call is answered by a timer queued just before it,
 * which fires inside the dialog's modal loop. The dialog tests check which pointer shape shows
 * while a dialog waits, that a Help press runs the help callback without closing the question, and
 * which path a save dialog returns for a typed name. The sound test writes a short wave file and
 * bounds how long play takes, and the help test passes its own program lookup so no viewer needs
 * to be installed.
 */
#include "BusyPointer.h"
#include "DesktopHelpViewer.h"
#include "QtCommonDialogs.h"
#include "QtPrompter.h"
#include "QtSoundPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_SuiteUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A box or dialog that waits for the user shows the normal pointer, also when a busy
    // command asks; the busy pointer comes back when it closes.
    void dialogsShowTheNormalPointerOverABusyCommand()
    {
        QtPrompter prompter;
        QtCommonDialogs dialogs;
        QTemporaryDir dir;
        // Held until the test ends, so once each dialog closes the override cursor is expected to
        // be WaitCursor again.
        const BusyPointer busy;
        QList<Qt::CursorShape> seen;
        // Must be called before each blocking call: 50 ms later, inside that call's modal loop, it
        // records the override cursor shape (BlankCursor when there is none) and rejects the
        // active modal dialog so the call returns.
        auto answerNext = [&] {
            QTimer::singleShot(50, [&] {
                const QCursor *pointer = QGuiApplication::overrideCursor();
                seen << (pointer ? pointer->shape() : Qt::BlankCursor);
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
        };
        answerNext();
        prompter.ask({"has changed would you like to save your changes?", "Save changes",
                      Prompter::Buttons::YesNoCancel, Prompter::Icon::Question, 0, false});
        answerNext();
        // A rejected dialog gives no result, so each negated check confirms the rejection came
        // through.
        QVERIFY(!dialogs.openFile({dir.path(), "Trackcard (*.crdx)|*.crdx|", {}, {}, 0}));
        answerNext();
        QVERIFY(!dialogs.saveFile({dir.path(), "Trackcard (*.crdx)|*.crdx|", {}, {}, 0}));
        answerNext();
        QVERIFY(!dialogs.chooseColor(0, 0));
        answerNext();
        QVERIFY(!prompter.input({"Name:", "Name", {}}));
        // Five dialogs give five samples, and each one must be the arrow, not the busy shape.
        QCOMPARE(seen, QList<Qt::CursorShape>(5, Qt::ArrowCursor));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    // A question with Help: a real press on Help opens the help and the question stays;
    // then No answers it.
    void helpButtonKeepsTheQuestion()
    {
        QtPrompter prompter;
        int helps = 0;
        bool stillOpenAfterHelp = false;
        // Press and release with a pause rather than a click, so the button gets real mouse events
        // as a user's press would.
        auto press = [](QAbstractButton *b) {
            QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
            QTest::qWait(20);
            QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        };
        QTimer::singleShot(50, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            press(box->button(QMessageBox::Help));
            // box is captured by value because it is a local of the outer lambda, which has
            // returned by the time this timer fires.
            QTimer::singleShot(50, [&, box] {
                stillOpenAfterHelp = QApplication::activeModalWidget() == box && box->isVisible();
                press(box->button(QMessageBox::No));
            });
        });
        const auto answer =
            prompter.askWithHelp({"Do you want to run it now?", "Run?", Prompter::Buttons::YesNo,
                                  Prompter::Icon::Question, 1, false},
                                 [&] { ++helps; });
        // Help ran exactly once, and the box was still the visible modal widget afterwards.
        QCOMPARE(helps, 1);
        QVERIFY(stillOpenAfterHelp);
        QCOMPARE(answer, Prompter::Answer::No);
    }

    // A save dialog with a default suffix adds it to a name typed without an extension;
    // without one the name is used as typed.
    void saveDialogAddsTheDefaultSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // Rows: the suffix is added when missing, not doubled when already typed, and nothing is
        // added when no suffix is given.
        QTest::newRow("added") << "bmp"
                               << "Top1"
                               << "Top1.bmp";
        QTest::newRow("typed with it") << "bmp"
                                       << "Top2.bmp"
                                       << "Top2.bmp";
        QTest::newRow("no suffix") << ""
                                   << "Top1"
                                   << "Top1";
    }
    void saveDialogAddsTheDefaultSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QtCommonDialogs dialogs;
        // Queued before saveFile blocks; it types the row's name into the dialog's name field and
        // presses Return to accept.
        QTimer::singleShot(100, [&] {
            auto *dialog = QApplication::activeModalWidget();
            auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
            // Without that field the dialog is rejected, so saveFile returns and the check below
            // fails instead of the test waiting.
            if (!name) {
                if (dialog)
                    qobject_cast<QDialog *>(dialog)->reject();
                return;
            }
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        CommonDialogs::FileRequest request;
        request.initDir = dir.path();
        request.filter = "Bitmap Files (*.bmp)|*.bmp|";
        request.flags = CommonDialogs::SaveFlags;
        request.defaultSuffix = suffix;
        const std::optional<QString> path = dialogs.saveFile(request);
        QVERIFY(path);
        QCOMPARE(*path, dir.filePath(chosen));
    }

    void soundPlayerNeverHangs()
    {
        QTemporaryDir dir;
        QtSoundPlayer player;
        // A file that does not exist gives 0.
        QCOMPARE(player.play(dir.filePath("missing.wav"), true), 0);

        // A short valid wave file: plays where there is an audio output, and with no
        // output nothing plays and nothing waits.
        QByteArray wav("RIFF");
        // 2205 samples of 16 bits are 4410 data bytes, a tenth of a second at 22050 Hz.
        const quint32 samples = 2205, dataBytes = samples * 2;
        // Both helpers append low byte first, the little-endian order the wave format uses.
        auto u32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                wav.append(char(v >> (8 * i)));
        };
        auto u16 = [&](quint16 v) {
            wav.append(char(v));
            wav.append(char(v >> 8));
        };
        // The RIFF size counts what follows its own field: 36 header bytes plus 4410 data bytes,
        // 4446.
        u32(36 + dataBytes);
        wav += "WAVEfmt ";
        u32(16);
        // In order: PCM format 1, one channel, 22050 samples per second, 44100 bytes per second
        // (22050 x 2), 2 bytes per frame, 16 bits per sample.
        u16(1);
        u16(1);
        u32(22050);
        u32(44100);
        u16(2);
        u16(16);
        wav += "data";
        u32(dataBytes);
        wav.append(QByteArray(int(dataBytes), '\0'));
        QFile f(dir.filePath("beep.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
        f.close();

        QElapsedTimer t;
        t.start();
        const int r = player.play(f.fileName(), true);
        // play must return within 5 seconds, with or without a device.
        QVERIFY(t.elapsed() < 5000);
        // The expected result follows the machine: 1 with a default audio output, 0 without one.
        if (QMediaDevices::defaultAudioOutput().isNull())
            QCOMPARE(r, 0);
        else
            QCOMPARE(r, 1);
    }

    void soundOutputModuleSitsBesideTheProgram()
    {
        // The player loads its output at the first sound; a module that is missing or
        // cannot be loaded would silence every program.
        QLibrary module(QCoreApplication::applicationDirPath() + "/libSuiteSoundOutput.so");
        // resolve loads the module from the program's folder, and the loader's error text is shown
        // if that fails.
        QVERIFY2(module.resolve("suiteMakeSoundOutput"), qPrintable(module.errorString()));
    }

    void helpViewerCommand()
    {
        HelpRequest r = CHelp::requestFor(0, "C:\\tl\\TLHIm.chm::/CWpops.txt", "", 0, 0);
        // A lookup that finds nothing gives an empty program.
        auto none = DesktopHelpViewer::commandFor(r, [](const QString &) { return QString(); });
        QVERIFY(none.first.isEmpty());
        // With only xchm found, the topic after "::" is dropped and backslashes become slashes.
        auto xchm = DesktopHelpViewer::commandFor(
            r, [](const QString &n) { return n == "xchm" ? QString("/usr/bin/xchm") : QString(); });
        QCOMPARE(xchm.first, QString("/usr/bin/xchm"));
        QCOMPARE(xchm.second, QStringList{"C:/tl/TLHIm.chm"});
    }
};

QTEST_MAIN(tst_SuiteUi)
#include "tst_suiteui.moc"
