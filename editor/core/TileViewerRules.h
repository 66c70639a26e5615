#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The rules of the tile viewer "Tile pics" (frmITV), in pixels of its client area.
namespace TileViewer {

// A window smaller than this in either direction is set to this size.
constexpr QSize MinimumSize(186, 127);
// Each tile file shows as a 40 x 40 image.
constexpr int ImageSize = 40;
// The top row: the progress strip picProg (240 twips), the name label and "Close on
// selection".
constexpr int TopRowHeight = 16;

// The size the window is set to when it is smaller than the minimum, or nothing.
std::optional<QSize> enforcedSize(QSize window);

struct Layout
{
    QRect hold;      // picHold: below the top row, across the whole client area
    QRect checkBox;  // ckCls: the right end of the top row
    QRect nameLabel; // lblN: from the left up to the check box
    QRect scrollBar; // vScrl: along the right edge of picHold
    int columns = 1;
    QSize canvas;          // picBack: columns images wide, as many rows as needed
    QList<QPoint> images;  // top left of image i on the canvas
    int scrollMaximum = 0; // canvas height minus the visible height, at least 0
    bool scrollEnabled = false;
    int smallChange = ImageSize;
    int largeChange = 0;
};
// Lays out count images in a client area of client pixels; checkWidth is the check box's
// width, scrollBarWidth the scroll bar's.
Layout layOut(QSize client, int count, int scrollBarWidth, int checkWidth);

// What the name label shows for an image: its full path, or when that is wider than the
// label only the part after the last separator (nothing when there is none).
QString nameLabelText(const QString &path, int labelWidth,
                      const std::function<int(const QString &)> &textWidth);

// The progress strip for file number i of n: the ratio i / scale with two decimals as a
// percentage ("50.00%") centred, and the part from 0 to i of scale filled in highlight,
// which inverts the text under it. scale is n, or i when i is larger.
QString progressText(int i, int n);
QImage progressStrip(QSize size, int i, int n, const QColor &highlight, const QColor &back,
                     const QFont &font);

} // namespace TileViewer
