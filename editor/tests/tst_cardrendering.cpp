// The card drawn for real: the preview image (picTList reduced into picScalPre), the
// printed page through a real printer writing a PDF file, rasterised with pdftoppm at
// 144 dpi (10 twips a pixel), and the export of both.

#include "CardPainter.h"
#include "CardRenderer.h"
#include "Colors.h"
#include "CrdxFormat.h"
#include "ExportCommand.h"
#include "FileLayer.h"
#include "SuiteFakes.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
// Colours are written without an alpha byte, to match what rgb() below returns.
constexpr QRgb Yellow = 0xFFFF00;
constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;

// QImage::pixel returns the alpha in the top byte, so it is masked off before comparing with the
// colours above.
QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The page of a PDF file at 144 dpi.
QImage rasterise(const QString &pdf)
{
    // With -singlefile, pdftoppm writes only the first page, to the stem plus .png. At 144 dpi one
    // pixel is 10 twips (1440 / 144).
    const QString stem = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", pdf, stem});
    // A failure or a 60-second timeout gives a null image, so the size checks of the caller fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Colours equal but for what the PDF's picture rendering changes.
bool near(QRgb a, QRgb b)
{
    // Each channel may differ by up to 7, which the tests use where the PDF picture may come out
    // slightly changed.
    return qAbs(qRed(a) - qRed(b)) < 8 && qAbs(qGreen(a) - qGreen(b)) < 8 &&
           qAbs(qBlue(a) - qBlue(b)) < 8;
}

// Pixels in rect that are nearly black: text and lines, not the red or blue tiles.
int darkIn(const QImage &image, const QRect &rect)
{
    // A pixel counts when all three channels are below 80. Pure red and pure blue each have one
    // channel at 255, so tiles of those colours never count.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 80)
                ++n;
        }
    return n;
}

// Pixels in rect that are not colour.
int inkIn(const QImage &image, const QRect &rect, QRgb colour)
{
    // The match is exact, so any antialiased edge pixel counts as ink too.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (rgb(image, x, y) != colour)
                ++n;
    return n;
}

// Built from the document's font name, size and bold flag with kerning off. The tests measure text
// with it on a screen-resolution image or on the printer to predict where the layout puts it.
QFont cardFont(const TableListDocument &doc)
{
    QFont f(doc.fontName);
    f.setPointSize(doc.fontSize);
    f.setBold(doc.bold);
    f.setKerning(false);
    return f;
}

// A tile 40 x 40 pixels: red in its left half, blue in its right half, and a larger
// picture whose parts beyond 40 x 40 are green.
QImage halvesTile(QSize size = {40, 40})
{
    // Anything drawn past 40 x 40 stays green, so a green pixel in a drawing would show that the
    // tile was not cropped to 40 x 40.
    QImage tile(size, QImage::Format_RGB32);
    tile.fill(Qt::green);
    QPainter p(&tile);
    p.fillRect(0, 0, 20, 40, QColor(255, 0, 0));
    p.fillRect(20, 0, 20, 40, QColor(0, 0, 255));
    return tile;
}

// One big word near the top, and (optionally) a word too wide for any line.
TableListDocument sampleDocument(bool withWideWord = false)
{
    // The word stands 1500 twips from the left and 600 twips down. The optional 30 Ws at 24 points
    // do not fit a card line and wrap.
    TableListDocument doc;
    doc.fontName = QStringLiteral("Arial");
    doc.fontSize = 24;
    doc.backgroundColor = colorNumber(QColor(Yellow));
    doc.leftOffset = 1500;
    doc.verticalSpacing = 600;
    doc.items = {QStringLiteral("MMMM")};
    if (withWideWord)
        doc.items << QString(30, u'W');
    return doc;
}

// The prompter of a failing print that makes the output folder before answering Retry.
class FolderMakingPrompter : public ScriptedPrompter
{
public:
    QString folder;
    // mkpath also succeeds for a folder that already exists, so rows that must not make the output
    // folder point it at the temporary folder.
    Answer ask(const Message &m) override
    {
        QDir().mkpath(folder);
        return ScriptedPrompter::ask(m);
    }
};

// Members are built in the order they are declared: dir exists before settings and folder take
// paths in it, and sounds is built after settings, folder and player, which it is given.
struct Desk
{
    QTemporaryDir dir;
    SuiteSettings settings{dir.filePath(QStringLiteral("Trayline.ini"))};
    InstallFolder folder{dir.path()};
    ScriptedDialogs dialogs;
    RecordingSoundPlayer player;
    EventSounds sounds{settings, QStringLiteral("ISLevtsnds"), folder, player};
};
} // namespace

class tst_CardRendering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewFrameFoldLineAndBackground_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("withItems");
        QTest::newRow("fold line, items") << true << true;
        QTest::newRow("no fold line, items") << false << true;
        QTest::newRow("empty list, fold line") << true << false;
    }
    // Checks the frame, the fold line, the background fill and, when there are items, the marker
    // and where the first word stands.
    void previewFrameFoldLineAndBackground()
    {
        QFETCH(bool, split);
        QFETCH(bool, withItems);
        CardLook look;
        look.document = sampleDocument();
        look.document.showSplitLine = split;
        if (!withItems)
            look.document.items.clear();
        const PreviewDrawing d = drawPreview(look, {});
        QVERIFY(d.drawn);
        // The full surface is 458 x 920 and the preview is 230 x 460.
        QCOMPARE(d.picTList.size(), QSize(458, 920));
        const QImage &p = d.picScalPre;
        QCOMPARE(p.size(), QSize(230, 460));

        // Frame: the outermost rows and columns.
        for (int x = 0; x < 230; ++x) {
            QCOMPARE(rgb(p, x, 0), Black);
            QCOMPARE(rgb(p, x, 459), Black);
        }
        // The fold line at h / 2 = 230, between the frame's sides.
        for (int x = 1; x < 229; ++x) {
            // Row 230 is half the preview height. Only that row changes with the fold line; the
            // rows on both sides stay background.
            QCOMPARE(rgb(p, x, 230), split ? Black : Yellow);
            QCOMPARE(rgb(p, x, 229), Yellow);
            QCOMPARE(rgb(p, x, 231), Yellow);
        }
        for (int y = 0; y < 460; ++y) {
            QCOMPARE(rgb(p, 0, y), Black);
            QCOMPARE(rgb(p, 229, y), Black);
        }
        // Background colour everywhere below the text.
        QCOMPARE(inkIn(p, QRect(1, 100, 228, 129), Yellow), 0);
        QCOMPARE(inkIn(p, QRect(1, 232, 228, 226), Yellow), 0);

        // The last item marker: half the last CurrentY, 0 with no items.
        if (!withItems) {
            QCOMPARE(d.Line1, 0.0);
            QCOMPARE(inkIn(p, QRect(1, 1, 228, 228), Yellow), 0);
            return;
        }
        // Giving the image the card's screen resolution makes the font metrics come out as the
        // preview measures them.
        QImage screen(1, 1, QImage::Format_RGB32);
        screen.setDotsPerMeterX(Card::ScreenDotsPerMeter);
        screen.setDotsPerMeterY(Card::ScreenDotsPerMeter);
        const QFontMetricsF fm(cardFont(look.document), &screen);
        // Pixels are turned into twips at 15 a pixel, so the last CurrentY is 600 above plus one
        // line plus 600 spacing. For example, a 37-pixel line gives 1755 twips, Line1 877.5 and
        // marker pixel qRound(58.5) = 59.
        const double lastY = 600 + fm.lineSpacing() * 15 + 600;
        // Line1 is half the last CurrentY, and markerPixel divides by another 15 to get preview
        // rows.
        QCOMPARE(d.Line1, lastY / 2);
        QCOMPARE(markerPixel(d.Line1), qRound(lastY / 30));

        // The word stands at (1500, 600) twips of the card: (50, 20) on the preview.
        const int w = int(fm.horizontalAdvance(QStringLiteral("MMMM")) * 1500 / 6875 / 2 * 15 / 10);
        // At 30 twips a preview pixel, (1500, 600) twips is (50, 20); more than 50 non-background
        // pixels there show the word is drawn.
        QVERIFY(inkIn(p, QRect(50, 20, w, int(fm.ascent() / 2)), Yellow) > 50);
        QCOMPARE(inkIn(p, QRect(1, 1, 48, 60), Yellow), 0);  // left of it
        QCOMPARE(inkIn(p, QRect(1, 1, 228, 18), Yellow), 0); // above it
    }

    void previewDropsRowsAndColumns()
    {
        // A surface with a colour per column and row band: the reduction keeps pixels,
        // it never blends them.
        QImage surface = newCardSurface(Qt::white);
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                surface.setPixel(x, y, qRgb(x % 2 ? 255 : 0, y % 2 ? 255 : 0, 7));
        const QImage p = reduceToPreview(surface);
        QCOMPARE(p.size(), QSize(230, 460));
        for (int y = 0; y < 460; y += 37)
            for (int x = 0; x < 230; x += 13)
                QCOMPARE(p.pixel(x, y), surface.pixel(x * 458 / 230, y * 2));
    }

    void previewTilesTheBackground()
    {
        CardLook look;
        look.document = sampleDocument();
        look.document.items.clear();
        look.addBackground = true;
        look.tile = halvesTile({60, 60}); // only the top-left 40 x 40 pixels count
        int eventsRun = 0;
        // The events callback runs exactly once during one preview drawing.
        const PreviewDrawing d = drawPreview(look, {}, [&] { ++eventsRun; });
        QCOMPARE(eventsRun, 1);
        // Every 23rd row is checked across its full width: columns 0 to 19 of each 40 are red and
        // 20 to 39 blue. So tiles start at the left edge with no offset, and no green from past 40
        // x 40 appears.
        for (int y = 0; y < 920; y += 23)
            for (int x = 0; x < 458; ++x)
                QCOMPARE(rgb(d.picTList, x, y), (x % 40) < 20 ? 0xFF0000u : 0x0000FFu);
        QCOMPARE(rgb(d.picScalPre, 5, 100), 0xFF0000u);  // picTList column 9
        QCOMPARE(rgb(d.picScalPre, 15, 100), 0x0000FFu); // picTList column 29
        QCOMPARE(rgb(d.picScalPre, 0, 100), Black);      // the frame stays on top
    }

    void rendererCoalescesRedrawsAskedWhileDrawing()
    {
        Desk desk;
        ScriptedPrompter prompter;
        CardLook current;
        current.document = sampleDocument();
        current.addBackground = true;
        current.tile = halvesTile();
        const CardLook first = current;

        // The look provider is called when a drawing takes its look, so later changes to current
        // reach only drawings that start after them.
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return current; });
        QList<bool> pointer;
        renderer.setBusyPointer([&](bool busy) { pointer << busy; });
        int eventsRun = 0;
        QList<CardRenderer::Outcome> nested;
        // A request made while a drawing is running does not draw at once; it returns Coalesced.
        // All such requests, three here, add up to one more run after the first.
        renderer.setLetEventsRun([&] {
            ++eventsRun;
            if (eventsRun == 1) // before the look is taken: this run shows the change
                nested << renderer.jWalKList(0);
            if (eventsRun == 2) { // mid-layout, after the tiling
                current.document.items << QStringLiteral("TWO");
                nested << renderer.jWalKList(0) << renderer.jWalKList(0);
            }
        });
        QList<QImage> shown;
        QList<double> markers;
        // previewDrawn fires once per finished run, and the slot records the preview and Line1 of
        // that run.
        connect(&renderer, &CardRenderer::previewDrawn, this, [&] {
            shown << renderer.picScalPre();
            markers << renderer.Line1();
        });

        QCOMPARE(renderer.jWalKList(0), CardRenderer::Outcome::Drawn);
        QCOMPARE(nested, QList<CardRenderer::Outcome>(3, CardRenderer::Outcome::Coalesced));
        QCOMPARE(renderer.previewRuns(), 2); // the requests during the drawing made one more
        // The busy pointer is set and cleared around each of the two runs.
        QCOMPARE(pointer, (QList<bool>{true, false, true, false}));
        QVERIFY(!renderer.isDrawingPreview());

        // The first drawing is that of the look it started with, untouched by the change.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), drawPreview(first, {}).picScalPre);
        QCOMPARE(shown.at(1), drawPreview(current, {}).picScalPre);
        // The second run has one item more, so its last item marker sits lower.
        QVERIFY(markers.at(1) > markers.at(0));
        QCOMPARE(renderer.Line1Pixel(), markerPixel(markers.at(1)));
        QVERIFY(prompter.asked.isEmpty());
    }

    void rendererDrawsNothingWhileLoading()
    {
        Desk desk;
        ScriptedPrompter prompter;
        CardLook current;
        current.document = sampleDocument();
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return current; });
        // Empty callbacks are passed, so the drawing needs no busy pointer or event hook.
        renderer.setBusyPointer({});
        renderer.setLetEventsRun({});
        QCOMPARE(renderer.jWalKList(0), CardRenderer::Outcome::Drawn);
        const QImage before = renderer.picScalPre();
        const double line1 = renderer.Line1();

        int drawn = 0;
        connect(&renderer, &CardRenderer::previewDrawn, this, [&] { ++drawn; });
        // While the look is loading, the call returns NotDrawn and the earlier preview and Line1
        // stay as they were.
        current.loading = true;
        current.document.items << QStringLiteral("more") << QStringLiteral("items");
        // Colour number 0xFF comes out as 0xFF0000 on picTList, so the number holds red in its low
        // byte.
        current.document.backgroundColor = 0xFF;
        QCOMPARE(renderer.jWalKList(0), CardRenderer::Outcome::NotDrawn);
        QCOMPARE(drawn, 0);
        QCOMPARE(renderer.picScalPre(), before);
        QCOMPARE(renderer.Line1(), line1);
        // picTList was cleared (to the background colour) and nothing drawn on it.
        QCOMPARE(inkIn(renderer.picTList(), renderer.picTList().rect(), 0xFF0000), 0);
    }

    void printedPage_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::newRow("background colour") << false;
        QTest::newRow("tiled background") << true;
    }
    // Prints the card to a PDF file, rasterises it and checks frame, fold line, background and
    // text against the page layout.
    void printedPage()
    {
        QFETCH(bool, tiled);
        Desk desk;
        ScriptedPrompter prompter;
        CardLook look;
        look.document = sampleDocument(true);
        look.addBackground = tiled;
        look.tile = halvesTile();
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return look; });
        QList<bool> pointer;
        renderer.setBusyPointer([&](bool busy) { pointer << busy; });

        // A high-resolution printer writes at 1440 dpi, so one printer unit is one twip.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = desk.dir.filePath(QStringLiteral("card.pdf"));
        printer.setOutputFileName(pdf);
        // The scripted print dialog is accepted once; the call records the dialog's kind and
        // flags.
        desk.dialogs.printers = {true};
        QCOMPARE(renderer.jWalKList(1, &printer), CardRenderer::Outcome::Printed);
        QCOMPARE(desk.dialogs.calls.size(), 1);
        QCOMPARE(desk.dialogs.calls.at(0).kind, QStringLiteral("printer"));
        QCOMPARE(desk.dialogs.calls.at(0).flags, 320);
        QCOMPARE(desk.player.names(), QStringList{"Printer.wav"});
        // Printer.wav is played without waiting for it to end.
        QCOMPARE(desk.player.played.at(0).wait, false);
        QCOMPARE(pointer, (QList<bool>{true, false}));
        QVERIFY(prompter.asked.isEmpty());
        QCOMPARE(printer.resolution(), 1440);

        const QImage page = rasterise(pdf);
        // At 144 dpi a Letter page, 8.5 x 11 inches, is 1224 x 1584 pixels.
        QCOMPARE(page.size(), QSize(1224, 1584)); // Letter, 8.5 x 11 inches
        // Frame at 100 twips: columns 10 and 697, rows 10 and 1390; fold line at 7000.
        for (int y = 10; y <= 1390; y += 10) {
            QCOMPARE(rgb(page, 10, y), Black);
            QCOMPARE(rgb(page, 697, y), Black);
        }
        for (int x = 10; x <= 697; x += 7) {
            QCOMPARE(rgb(page, x, 10), Black);
            QCOMPARE(rgb(page, x, 1390), Black);
            QCOMPARE(rgb(page, x, 700), Black);
        }
        // Nothing outside the card: left of it, above it, below it, right of x = 6990.
        QCOMPARE(inkIn(page, QRect(0, 0, 1224, 10), White), 0);
        QCOMPARE(inkIn(page, QRect(0, 0, 10, 1584), White), 0);
        QCOMPARE(inkIn(page, QRect(0, 1391, 1224, 193), White), 0);
        QCOMPARE(inkIn(page, QRect(699, 0, 525, 1584), White), 0);

        // The background fills (100, 100) 6860 x 13785 twips.
        if (tiled) {
            // picTList is painted stretched: 458 x 920 pixels onto 686 x 1378.5.
            QVERIFY(near(page.pixel(15, 1300), qRgb(255, 0, 0)));
            QVERIFY(near(page.pixel(11 + 30 * 686 / 458, 1300), qRgb(0, 0, 255)));
        } else {
            QCOMPARE(inkIn(page, QRect(11, 400, 685, 299), Yellow), 0);
            QCOMPARE(inkIn(page, QRect(11, 701, 685, 688), Yellow), 0);
        }

        // The text where the layout puts it, measured with the printer's own font: the
        // first word at (1600, 700) twips; the wide word, a later item tested at x = 0,
        // wraps once and stands at 1600 a line and the spacing lower, up to the blanked edge.
        const QFontMetricsF fm(cardFont(look.document), &printer);
        // Printer measurements are in twips, so dividing by 10 gives page pixels.
        const int w = int(fm.horizontalAdvance(QStringLiteral("MMMM")) / 10);
        const int line = int(fm.lineSpacing() / 10);
        // The first word stands at 100 + 1500 and 100 + 600 twips, that is (160, 70) pixels; more
        // dark pixels than its width mean it was printed there.
        QVERIFY(darkIn(page, QRect(160, 70, w, line)) > w);
        QCOMPARE(darkIn(page, QRect(11, 11, 686, 58)), 0);            // above the first line
        QCOMPARE(darkIn(page, QRect(11, 11, 147, line)), 0);          // left of the first word
        QCOMPARE(darkIn(page, QRect(162 + w, 70, 530 - w, line)), 0); // right of it
        const int wideTop = 70 + int((2 * fm.lineSpacing() + 600) / 10);
        QCOMPARE(darkIn(page, QRect(11, 70 + line, 686, wideTop - 70 - line - 1)), 0);
        QCOMPARE(darkIn(page, QRect(11, wideTop, 147, line)), 0);
        QVERIFY(darkIn(page, QRect(160, wideTop, 20, line)) > 0);
        // Dark pixels at 680 to 695 show the wide word reaching the right edge just inside the
        // frame at 697.
        QVERIFY(darkIn(page, QRect(680, wideTop, 16, line)) > 0);
    }

    void printCancelledPrintsNothing()
    {
        Desk desk;
        ScriptedPrompter prompter;
        CardLook look;
        look.document = sampleDocument();
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return look; });
        QList<bool> pointer;
        renderer.setBusyPointer([&](bool busy) { pointer << busy; });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(desk.dir.filePath(QStringLiteral("card.pdf")));
        // The scripted print dialog is refused, so no PDF is written, no sound plays and the busy
        // pointer never changes.
        desk.dialogs.printers = {false};
        QCOMPARE(renderer.jWalKList(1, &printer), CardRenderer::Outcome::Cancelled);
        QVERIFY(!QFile::exists(desk.dir.filePath(QStringLiteral("card.pdf"))));
        QVERIFY(desk.player.played.isEmpty());
        QVERIFY(pointer.isEmpty());
        QVERIFY(prompter.asked.isEmpty());
    }

    void printFailureAsksAbortRetryIgnore_data()
    {
        // Answers and outcomes are held as int, so the columns need no registered metatype for
        // these enums.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("sound");
        using A = Prompter::Answer;
        using O = CardRenderer::Outcome;
        QTest::newRow("abort") << int(A::Abort) << int(O::Aborted) << false << false;
        QTest::newRow("retry") << int(A::Retry) << int(O::Printed) << true << true;
        // Going on without a page prints nothing, so the printing sound does not play.
        QTest::newRow("ignore") << int(A::Ignore) << int(O::NotPrinted) << false << false;
    }
    void printFailureAsksAbortRetryIgnore()
    {
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(bool, written);
        QFETCH(bool, sound);
        Desk desk;
        FolderMakingPrompter prompter;
        // The PDF is aimed at a folder that does not exist, so the first print fails with error
        // 482.
        const QString missing = desk.dir.filePath(QStringLiteral("missing"));
        // Only Retry makes the folder, so that the second try succeeds.
        prompter.folder = answer == int(Prompter::Answer::Retry) ? missing : desk.dir.path();
        prompter.answers = {Prompter::Answer(answer)};
        CardLook look;
        look.document = sampleDocument();
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return look; });
        renderer.setBusyPointer({});
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = missing + QStringLiteral("/card.pdf");
        printer.setOutputFileName(pdf);
        desk.dialogs.printers = {true};

        QCOMPARE(int(renderer.jWalKList(1, &printer)), outcome);
        QCOMPARE(prompter.asked.size(), 1);
        const Prompter::Message &box = prompter.asked.at(0);
        QCOMPARE(box.title, QStringLiteral("Trkcrd Error"));
        QCOMPARE(box.text, QStringLiteral("Error 482: Printer error"));
        QCOMPARE(box.buttons, Prompter::Buttons::AbortRetryIgnore);
        QCOMPARE(box.icon, Prompter::Icon::Exclamation);
        QCOMPARE(QFile::exists(pdf), written);
        // The printing sound plays only when a page is written, that is on Retry.
        QCOMPARE(desk.player.played.size(), sound ? 1 : 0);
        if (written)
            QCOMPARE(rasterise(pdf).size(), QSize(1224, 1584));
    }

    void exportPngIsThePreviewAsShown_data()
    {
        // The ISL8 text decides the marker: a null string writes no key and the marker is drawn,
        // "False" hides it, and "1" draws it.
        QTest::addColumn<QString>("marker"); // ISL8
        QTest::newRow("marker by default") << QString();
        QTest::newRow("marker hidden") << QStringLiteral("False");
        QTest::newRow("marker as 1") << QStringLiteral("1");
    }
    void exportPngIsThePreviewAsShown()
    {
        QFETCH(QString, marker);
        Desk desk;
        if (!marker.isNull())
            desk.settings.SaveSuiteSetting(QStringLiteral("CColors"), QStringLiteral("ISL8"),
                                           marker);
        const QString input = QStringLiteral(TEST_DATA "/tracks.crdx");
        const QString png = desk.dir.filePath(QStringLiteral("card.png"));
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(runExport(input, png, err, desk.settings, desk.folder), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        CardLook look;
        // The expected picture is drawn from the same file, read through the file layer and the
        // document format reader.
        look.document = Crdx::read(FileLayer::readWholeFile(input).bytes).document;
        PreviewDrawing d = drawPreview(look, {});
        QImage expected = d.picScalPre;
        if (marker != QStringLiteral("False"))
            drawLastItemMarker(expected, markerPixel(d.Line1));
        const QImage written = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(written.size(), QSize(230, 460));
        QCOMPARE(written, expected);
        QVERIFY(d.Line1 > 0);
        // The marker is drawn by XOR with Card::MarkerColor, so its pixel is the background colour
        // XOR that colour.
        if (marker != QStringLiteral("False")) // the marker inverts the background
            QCOMPARE(rgb(written, 100, markerPixel(d.Line1)),
                     (colorFromNumber(look.document.backgroundColor).rgb() ^ Card::MarkerColor) &
                         0xFFFFFF);
    }

    void exportPngTakesTheThemeTile()
    {
        Desk desk;
        QDir(desk.dir.path()).mkdir(QStringLiteral("Pictures"));
        // The tile is stored as a BMP named DILT.itl under Pictures, and ISL12 and ISL14 are both
        // set to 1, so the export draws this tile.
        QVERIFY(halvesTile().save(desk.dir.filePath(QStringLiteral("Pictures/DILT.itl")), "BMP"));
        desk.settings.SaveSuiteSetting(QStringLiteral("CColors"), QStringLiteral("ISL12"), "1");
        desk.settings.SaveSuiteSetting(QStringLiteral("CColors"), QStringLiteral("ISL14"), "1");
        const QString png = desk.dir.filePath(QStringLiteral("card.png"));
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(runExport(QStringLiteral(TEST_DATA "/empty.crdx"), png, err, desk.settings,
                           desk.folder),
                 0);
        const QImage written(png);
        // Preview columns 5 and 15 come from surface columns 9 and 29, red and blue halves of the
        // tile.
        QCOMPARE(rgb(written, 5, 100), 0xFF0000u);
        QCOMPARE(rgb(written, 15, 100), 0x0000FFu);
    }

    void exportPdfIsThePrintedPage()
    {
        Desk desk;
        const QString input = QStringLiteral(TEST_DATA "/tracks.crdx");
        const QString exported = desk.dir.filePath(QStringLiteral("export.pdf"));
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(runExport(input, exported, err, desk.settings, desk.folder), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        ScriptedPrompter prompter;
        CardLook look;
        look.document = Crdx::read(FileLayer::readWholeFile(input).bytes).document;
        CardRenderer renderer({prompter, desk.dialogs, desk.sounds}, [&] { return look; });
        renderer.setBusyPointer({});
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = desk.dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(printed);
        desk.dialogs.printers = {true};
        // The same document is printed through the renderer to a second PDF, so both files can be
        // rasterised and compared.
        QCOMPARE(renderer.jWalKList(1, &printer), CardRenderer::Outcome::Printed);

        const QImage a = rasterise(exported);
        const QImage b = rasterise(printed);
        QCOMPARE(a.size(), QSize(1224, 1584));
        // The exported and printed pages must match pixel for pixel once rasterised.
        QCOMPARE(a, b);
        QCOMPARE(rgb(a, 10, 500), Black);
        QCOMPARE(rgb(a, 500, 700), Black); // tracks.crdx shows the fold line
    }

    void exportFailures()
    {
        Desk desk;
        QString errors;
        QTextStream err(&errors);
        const QString input = QStringLiteral(TEST_DATA "/tracks.crdx");
        // Both outputs point into a folder named none that was never made, so each export fails
        // with code 1 and a message that starts with the output path.
        for (const char *name : {"none/card.pdf", "none/card.png"}) {
            errors.clear();
            const QString out = desk.dir.filePath(QLatin1String(name));
            QCOMPARE(runExport(input, out, err, desk.settings, desk.folder), 1);
            QVERIFY2(errors.startsWith(out + QStringLiteral(": cannot be written: ")),
                     qPrintable(errors));
            QVERIFY(!QFile::exists(out));
        }
        errors.clear();
        const QString out = desk.dir.filePath(QStringLiteral("card.png"));
        // An input the document reader rejects gives code 2, and no output file is made.
        QCOMPARE(runExport(QStringLiteral(TEST_DATA "/bad-fontsize.crdx"), out, err, desk.settings,
                           desk.folder),
                 2);
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(tst_CardRendering)
#include "tst_cardrendering.moc"
