/*
 * Draws the card through the single routine paintCard for both destinations. drawPreview paints
 * onto a full-size screen image and shrinks it to the preview; printCardPage paints onto a printer
 * or PDF page in device units. Each step that can fail runs inside guarded, which asks a
 * StepFailureHandler whether to retry, skip or stop. Because Ignore goes on past a failed step,
 * later code checks painter activity and null images instead of assuming success. Items are laid
 * out by tabletextparser on a CardSurface, whose final CurrentY becomes the last item marker.
 */
#include "CardPainter.h"

#include "CardSurface.h"
#include "Colors.h"
#include "tabletextparser.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <optional>

namespace {
using Step = std::function<std::optional<CardError>()>;

// Runs one step of the drawing; on a failure asks what to do: Retry runs the step
// again, Ignore goes on without it. False when the user aborted.
bool guarded(const Step &step, const StepFailureHandler &onFailure)
{
    // The loop repeats until the step succeeds or the answer is not Retry; with no handler, a
    // failure counts as Abort.
    for (;;) {
        const std::optional<CardError> error = step();
        if (!error)
            return true;
        const StepAnswer answer = onFailure ? onFailure(*error) : StepAnswer::Abort;
        if (answer == StepAnswer::Retry)
            continue;
        // Ignore returns true although the step failed, so callers must check the step's effect
        // themselves.
        return answer == StepAnswer::Ignore;
    }
}

CardError outOfMemory()
{
    return {7, QStringLiteral("Out of memory")};
}

QImage screenImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // 3780 dots per metre is the 96 dpi that the screen pixel sizes assume.
    image.setDotsPerMeterX(Card::ScreenDotsPerMeter);
    image.setDotsPerMeterY(Card::ScreenDotsPerMeter);
    return image;
}

bool tiled(const CardLook &look)
{
    // Tiling needs both the option and a picture; an empty tile falls back to the plain background
    // colour.
    return look.addBackground && !look.tile.isNull();
}

void setUpPage(QPagedPaintDevice &device)
{
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setPageOrientation(QPageLayout::Portrait);
    // The margins are zero here; printCardPage adds the printable origin itself.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}
} // namespace

bool PrintLongText(CardSurface &bruk, const TableListDocument &document, const QString &LongText,
                   int xtraX)
{
    tabletextparser parser;
    // The parser's margins are in twips on the card: left is the card offset plus the document's
    // left offset, top is the vertical spacing, and the fixed 6870 and 13785 equal the surface
    // width and the box height.
    parser.MarginRight = 0;
    parser.MarginBottom = float(xtraX);
    parser.MarginLeft = float(xtraX + document.leftOffset);
    parser.MarginTop = float(document.verticalSpacing);
    parser.MarginWidth = 6870;
    parser.MarginHeight = 13785;
    parser.PrintTableText(LongText, bruk);
    // The result is true when the parser stopped the item; layOutItems ignores it and goes on to
    // the next item.
    return parser.stopped();
}

double layOutItems(CardSurface &surface, const TableListDocument &document, int xtraX)
{
    // Both start coordinates take xtraX, so on paper the text shifts 100 twips right and down,
    // together with the frame.
    surface.CurrentX = document.leftOffset + xtraX;
    surface.CurrentY = document.verticalSpacing + xtraX;
    for (const QString &item : document.items)
        PrintLongText(surface, document, item, xtraX);
    // This is the CurrentY the parser left after the last item, which becomes the marker position.
    return surface.CurrentY;
}

CardPaintResult paintCard(QPainter &painter, const CardLook &look, const CardPlacement &placement)
{
    const TableListDocument &doc = look.document;
    const QColor background = colorFromNumber(doc.backgroundColor);
    CardPaintResult result;
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The preview branch returns early; everything after it draws the printed page.
    if (placement.target == CardPlacement::Target::PreviewSurface) {
        // The card's coordinate system (0, 0)-(6875, 13800) on the 6870 twips wide surface.
        const QSize px = Card::SurfacePixels;
        // The scale is in pixels per twip: 458 / 6875 across and 920 / 13800 = 1/15 down.
        PainterSurface surface(painter, double(px.width()) / Card::WidthTwips,
                               double(px.height()) / Card::HeightTwips);
        if (tiled(look)) {
            // Tiles are painted straight in pixels on the painter, outside the surface's scaling,
            // and the event callback runs once here.
            tileBackground(painter, px, tileBoxImage(look.tile), placement.letEventsRun);
            // Tiling leaves the surface in plain twips.
            surface.setScale(1.0 / Card::TwipsPerPixel, 1.0 / Card::TwipsPerPixel);
        } else {
            // Without tiles, the box is filled in the document's background colour, the same
            // colour newCardSurface cleared the image to.
            surface.fillBox(0, 0, Card::BoxWidthTwips, Card::BoxHeightTwips, background);
        }
        surface.setDocumentFont(doc);
        result.lastY = layOutItems(surface, doc, 0);
        surface.flush();
        return result;
    }

    const int off = Card::PageOffsetTwips;
    // Twips are multiplied by unitsPerTwip and shifted by the printable area's origin to give
    // device units.
    PainterSurface page(painter, placement.unitsPerTwip, placement.unitsPerTwip,
                        placement.printableOrigin);
    if (tiled(look)) {
        // On paper, the tiles are first built on a screen-resolution surface, and that image is
        // then stretched over the box's rectangle in device units.
        QImage picTList = newCardSurface(background);
        {
            // The inner scope ends this painter, so painting on picTList is finished before the
            // image is drawn onto the page.
            QPainter tiles(&picTList);
            tileBackground(tiles, Card::SurfacePixels, tileBoxImage(look.tile),
                           placement.letEventsRun);
        }
        painter.drawImage(
            QRectF(page.toDevice(off, off),
                   page.toDevice(off + Card::BoxWidthTwips, off + Card::BoxHeightTwips)),
            picTList);
    } else {
        page.fillBox(off, off, Card::BoxWidthTwips, Card::BoxHeightTwips, background);
    }
    // The four frame lines are each given as a start point plus an extent: the top, left, right
    // and bottom edges of the 6875 x 13800 card at the 100-twip offset.
    page.line(off, off, Card::WidthTwips, 0, Qt::black);
    page.line(off, off, 0, Card::HeightTwips, Qt::black);
    page.line(off + Card::WidthTwips, off, 0, Card::HeightTwips, Qt::black);
    page.line(off, off + Card::HeightTwips, Card::WidthTwips, 0, Qt::black);
    // The fold line lies at half the card height, 6900 twips below the top edge.
    if (doc.showSplitLine)
        page.line(off, off + Card::HeightTwips / 2, Card::WidthTwips, 0, Qt::black);
    page.setDocumentFont(doc);
    // Items are drawn before the white box, so any text that ran past x = 6990 is covered.
    result.lastY = layOutItems(page, doc, off);
    // Blank everything printed right of the card.
    page.fillBox(Card::PageBlankFromTwips, off, placement.pageWidthTwips, Card::HeightTwips,
                 Qt::white);
    return result;
}

QImage newCardSurface(const QColor &color)
{
    QImage image = screenImage(Card::SurfacePixels);
    // A failed allocation leaves a null image, which drawPreview turns into the out-of-memory
    // error.
    if (!image.isNull())
        image.fill(color);
    return image;
}

QImage tileBoxImage(const QImage &picture, const QColor &boxColor)
{
    QImage box = screenImage(Card::TileBoxPixels);
    // The fill shows wherever the picture is smaller than 40 x 40.
    box.fill(boxColor);
    QPainter p(&box);
    p.drawImage(0, 0, picture); // only the top-left part that fits is kept
    return box;
}

void tileBackground(QPainter &surface, QSize surfacePixels, const QImage &tileBox,
                    const std::function<void()> &letEventsRun)
{
    const int w = tileBox.width(), h = tileBox.height();
    // A zero-sized tile draws nothing but still lets events run.
    if (w > 0 && h > 0) {
        // The counts run to size / tile + 1 inclusive so the partly covered last column and row
        // are drawn: 458 / 40 = 11 gives columns 0 to 12, and 920 / 40 = 23 gives rows 0 to 24.
        for (int i = 0; i <= surfacePixels.width() / w + 1; ++i)
            for (int j = 0; j <= surfacePixels.height() / h + 1; ++j)
                surface.drawImage(i * w, j * h, tileBox);
    }
    if (letEventsRun)
        letEventsRun();
}

QImage reduceToPreview(const QImage &picTList, QSize size)
{
    // Converting to RGB32 makes every scan line an array of QRgb for the direct copy below.
    const QImage source = picTList.convertToFormat(QImage::Format_RGB32);
    QImage preview = screenImage(size);
    if (source.isNull() || preview.isNull())
        return {};
    const int sw = source.width(), sh = source.height();
    // Each preview pixel takes the source pixel at the proportional position, computed in 64 bits;
    // from 458 x 920 to 230 x 460, preview row y reads row 2y, and column 229 reads column 229 *
    // 458 / 230 = 456.
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(
            source.constScanLine(int(qint64(y) * sh / size.height())));
        auto *to = reinterpret_cast<QRgb *>(preview.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[qint64(x) * sw / size.width()];
    }
    return preview;
}

void drawPreviewFrame(QImage &preview, bool showSplitLine, const QColor &foreColor)
{
    const int w = preview.width(), h = preview.height();
    QPainter p(&preview);
    // These are one-pixel lines along the top, left, right and bottom edges; on a 230 x 460
    // preview the fold line sits at row 230.
    p.fillRect(QRect(0, 0, w, 1), foreColor);
    p.fillRect(QRect(0, 0, 1, h), foreColor);
    p.fillRect(QRect(w - 1, 0, 1, h), foreColor);
    p.fillRect(QRect(0, h - 1, w, 1), foreColor);
    if (showSplitLine)
        p.fillRect(QRect(0, h / 2, w, 1), foreColor);
}

void drawLastItemMarker(QImage &preview, int y, QRgb color)
{
    // Direct QRgb writes need a 32-bit format, so other formats are converted first, which
    // replaces the image.
    if (preview.format() != QImage::Format_RGB32 && preview.format() != QImage::Format_ARGB32)
        preview = preview.convertToFormat(QImage::Format_RGB32);
    for (int row = y; row < y + 2; ++row) {
        // Rows outside the image are skipped, so y may be negative or past the bottom.
        if (row < 0 || row >= preview.height())
            continue;
        auto *line = reinterpret_cast<QRgb *>(preview.scanLine(row));
        for (int x = 0; x < preview.width(); ++x)
            line[x] ^= (color & 0x00FFFFFF);
    }
}

int markerPixel(double line1Twips)
{
    // Rounding is to the nearest pixel at 15 twips each, so 1507 twips gives 100.47, which is row
    // 100.
    return int(std::lround(line1Twips / Card::TwipsPerPixel));
}

PreviewDrawing drawPreview(const CardLook &look, const StepFailureHandler &onFailure,
                           const std::function<void()> &letEventsRun)
{
    PreviewDrawing d;
    const TableListDocument &doc = look.document;
    // Marks the drawing aborted and returns it with whatever images were made so far.
    const auto abort = [&d] {
        d.aborted = true;
        return d;
    };

    if (!guarded(
            [&]() -> std::optional<CardError> {
                d.picTList = newCardSurface(colorFromNumber(doc.backgroundColor));
                if (d.picTList.isNull())
                    return outOfMemory();
                return std::nullopt;
            },
            onFailure))
        return abort();
    // While loading, only the cleared surface comes back, and drawn stays false.
    if (look.loading)
        return d;

    double lastY = 0;
    QPainter painter;
    if (!guarded(
            [&]() -> std::optional<CardError> {
                if (!painter.begin(&d.picTList))
                    return outOfMemory();
                return std::nullopt;
            },
            onFailure))
        return abort();
    // This is also reached after Ignore on a failed begin; then nothing is painted and lastY stays
    // 0.
    if (painter.isActive()) {
        CardPlacement placement;
        placement.letEventsRun = letEventsRun;
        lastY = paintCard(painter, look, placement).lastY;
        painter.end();
    }
    // The value is halved because the preview shows the card at half size; with no items it is 0.
    d.Line1 = doc.items.isEmpty() ? 0 : lastY / 2;

    if (!guarded(
            [&]() -> std::optional<CardError> {
                d.picScalPre = reduceToPreview(d.picTList);
                if (d.picScalPre.isNull())
                    return outOfMemory();
                return std::nullopt;
            },
            onFailure))
        return abort();
    // After Ignore on a failed reduction the preview is null and gets no frame, yet drawn is still
    // set.
    if (!d.picScalPre.isNull())
        drawPreviewFrame(d.picScalPre, doc.showSplitLine);
    d.drawn = true;
    return d;
}

CardError printerError()
{
    return {482, QStringLiteral("Printer error")};
}

PageOutcome printCardPage(QPagedPaintDevice &device, const CardLook &look,
                          const StepFailureHandler &onFailure,
                          const std::function<void()> &letEventsRun)
{
    QPainter painter;
    if (!guarded(
            [&]() -> std::optional<CardError> {
                if (!painter.begin(&device))
                    return printerError();
                return std::nullopt;
            },
            onFailure))
        return PageOutcome::Aborted;
    // Ignored: no page is open, so there is nothing to draw on or to send.
    if (!painter.isActive())
        return PageOutcome::NotSent;

    // Logical dpi sets units per twip, so the 1440 set by preparePrinter gives one unit per twip.
    const int dpi = device.logicalDpiX();
    QPageLayout printable = device.pageLayout();
    // Minimum margins in standard mode give the printable area's top-left corner, the offset the
    // card is placed from on a full-page device.
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(printable.minimumMargins());
    const QMargins margins = printable.marginsPixels(dpi);

    CardPlacement placement;
    placement.target = CardPlacement::Target::PrintedPage;
    placement.unitsPerTwip = dpi / 1440.0;
    placement.printableOrigin = QPointF(margins.left(), margins.top());
    // There are 20 twips per point, so Letter's 612 points become 12240 twips.
    placement.pageWidthTwips = device.pageLayout().fullRectPoints().width() * 20.0;
    placement.letEventsRun = letEventsRun;
    paintCard(painter, look, placement);

    // Ending the page is guarded too; Ignore here still counts the page as sent.
    const bool ended = guarded(
        [&]() -> std::optional<CardError> {
            if (painter.isActive() && !painter.end())
                return printerError();
            return std::nullopt;
        },
        onFailure);
    return ended ? PageOutcome::Sent : PageOutcome::Aborted;
}

void preparePrinter(QPrinter &printer)
{
    printer.setResolution(1440);
    // Full page puts the device origin at the paper's corner, which printCardPage then shifts by
    // the printable margins.
    printer.setFullPage(true);
    printer.setColorMode(QPrinter::Color);
    setUpPage(printer);
}

void preparePdfWriter(QPdfWriter &writer)
{
    writer.setResolution(1440);
    // The PDF writer uses the same 1440 units per inch as the printer, so the card's twips map one
    // to one.
    setUpPage(writer);
}
