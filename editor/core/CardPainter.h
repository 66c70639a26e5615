#pragma once

#include "TableListDocument.h"
#include "Twips.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>

class CardSurface;
class QPainter;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// The card is 6875 x 13800 twips (two panels one above the other, folded across the
// middle); 15 twips make one pixel on screen.
namespace Card {
constexpr int WidthTwips = 6875, HeightTwips = 13800;
constexpr int TwipsPerPixel = Twips::PerPixel;
// picTList, the full-size surface the preview is laid out on: 6870 x 13800 twips.
constexpr int SurfaceWidthTwips = 6870, SurfaceHeightTwips = 13800;
constexpr QSize SurfacePixels(SurfaceWidthTwips / TwipsPerPixel,
                              SurfaceHeightTwips / TwipsPerPixel);
// picScalPre, the preview: 3450 x 6900 twips, half the card.
constexpr QSize PreviewPixels(3450 / TwipsPerPixel, 6900 / TwipsPerPixel);
// The background box: 6860 x 13785 twips from the card's top left.
constexpr int BoxWidthTwips = 6860, BoxHeightTwips = 13785;
// On paper the card stands 100 twips from the printable area's left and top edges,
// and everything right of x = 6990 is blanked.
constexpr int PageOffsetTwips = 100;
constexpr int PageBlankFromTwips = 6990;
// The tile box picTDBlit: 40 x 40 pixels.
constexpr QSize TileBoxPixels(40, 40);
// The colour of the desktop, in which the last item marker Line1 inverts the preview.
constexpr QRgb MarkerColor = 0x3A6EA5;
// A screen surface: 96 dots per inch.
constexpr int ScreenDotsPerMeter = 3780;
} // namespace Card

// What the card is drawn with: the document (its look and its items), the "Add
// background" option with the tile box's picture, and the loading flag under which the
// preview is not drawn.
struct CardLook
{
    TableListDocument document;
    bool addBackground = false;
    QImage tile; // the tile box's picture; its top-left 40 x 40 pixels are used
    bool loading = false;
};

// A failure of one step of the card drawing: error number and description.
struct CardError
{
    int number = 0;
    QString description;
};

// What the user answers to a failed step: stop, run the step again, or go on without it.
enum class StepAnswer
{
    Abort,
    Retry,
    Ignore
};
using StepFailureHandler = std::function<StepAnswer(const CardError &)>;

// Prints one item LongText on surface bruk with word wrap; xtraX is the card's offset on
// the surface (0 on the preview surface, 100 on paper). Returns true when the bottom
// limit stopped the item.
bool PrintLongText(CardSurface &bruk, const TableListDocument &document, const QString &LongText,
                   int xtraX);

// Lays the items out on surface in its current font: from (LeftOffset + xtraX,
// VerticalSpacing + xtraX), one PrintLongText per item. Returns CurrentY after the last.
double layOutItems(CardSurface &surface, const TableListDocument &document, int xtraX);

// Where the card is drawn: on the full-size preview surface picTList (h = 0) or on a
// printed page (h = 1).
struct CardPlacement
{
    enum class Target
    {
        PreviewSurface,
        PrintedPage
    };
    Target target = Target::PreviewSurface;
    // Page only: device units per twip, the printable area's top left in device units and
    // the page's full width in twips.
    double unitsPerTwip = 1;
    QPointF printableOrigin;
    double pageWidthTwips = 12240;
    // Runs pending window events (the tiling lets them run once).
    std::function<void()> letEventsRun;
};

struct CardPaintResult
{
    double lastY = 0; // CurrentY after the last item, in twips of the card's surface
};

// The one painting routine of the card. On the preview surface (painter on picTList,
// 458 x 920 pixels at 96 dpi): background colour or tiles, then the items from
// (LeftOffset, VerticalSpacing). On a page (painter on a printer or a PDF in the page's
// device units): background, frame at 100 twips, fold line, the items from
// (LeftOffset + 100, VerticalSpacing + 100) and the white box right of x = 6990.
CardPaintResult paintCard(QPainter &painter, const CardLook &look, const CardPlacement &placement);

// A new full-size surface picTList cleared to colour (458 x 920 pixels at 96 dpi).
QImage newCardSurface(const QColor &color);
// The tile box picTDBlit holding picture: its top-left 40 x 40 pixels, on boxColor where
// the picture is smaller.
QImage tileBoxImage(const QImage &picture, const QColor &boxColor = QColor(0xF0, 0xF0, 0xF0));
// Covers surface with copies of the tile box at every (i * w, j * h), column by column,
// then lets pending events run.
void tileBackground(QPainter &surface, QSize surfacePixels, const QImage &tileBox,
                    const std::function<void()> &letEventsRun = {});

// The preview: picTList reduced to size by dropping rows and columns (no blending).
QImage reduceToPreview(const QImage &picTList, QSize size = Card::PreviewPixels);
// The frame around the preview and, when showSplitLine, the fold line at half height.
void drawPreviewFrame(QImage &preview, bool showSplitLine, const QColor &foreColor = Qt::black);
// The last item marker Line1: two rows from y across the whole width, inverted in color.
void drawLastItemMarker(QImage &preview, int y, QRgb color = Card::MarkerColor);
// The marker's row in pixels of the preview for its position in twips.
int markerPixel(double line1Twips);

// The preview drawing of jWalKList (h = 0): lays the card out on a fresh picTList and
// reduces it into picScalPre with frame and fold line. While look.loading is set only
// the cleared picTList comes back (drawn is false).
struct PreviewDrawing
{
    bool drawn = false;
    bool aborted = false;
    QImage picTList;
    QImage picScalPre;
    double Line1 = 0; // the last item marker, twips on picScalPre: half the last CurrentY
};
PreviewDrawing drawPreview(const CardLook &look, const StepFailureHandler &onFailure,
                           const std::function<void()> &letEventsRun = {});

// The printed page of jWalKList (h = 1) on a printer or PDF writer set up by
// preparePrinter or preparePdfWriter: from opening the page to ending it. The card stands
// 100 twips from the printable area's top left.
enum class PageOutcome
{
    Sent,    // the page was drawn and ended
    NotSent, // the page could not be opened and the user answered Ignore: nothing printed
    Aborted  // the user answered Abort after a failure (an open page is ended first)
};
PageOutcome printCardPage(QPagedPaintDevice &device, const CardLook &look,
                          const StepFailureHandler &onFailure,
                          const std::function<void()> &letEventsRun = {});

// The page the card is printed on: Letter, portrait, colour, full page with no margins
// at 1440 dots per inch, so that device units are twips and point sizes come out right.
void preparePrinter(QPrinter &printer);
void preparePdfWriter(QPdfWriter &writer);

// The printer and open-page errors, and the box that asks what to do about a failure.
CardError printerError();
