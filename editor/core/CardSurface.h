#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QString>

class QPainter;
struct TableListDocument;

// A drawing surface of the card: a current position (CurrentX, CurrentY) in the
// surface's own units, a current font with its metrics, and printing at the current
// position. The layout (tabletextparser) needs nothing more.
class CardSurface
{
public:
    virtual ~CardSurface() = default;

    double CurrentX = 0;
    double CurrentY = 0;

    // Width of text in the current font, in the surface's units.
    virtual double TextWidth(const QString &text) const = 0;
    // Height of one line of the current font.
    virtual double TextHeight() const = 0;

    // Prints text at the current position. With stayOnLine the position moves right by
    // the text's width ("Print text;"); otherwise a new line starts: x goes back to 0
    // and y down by one line. Printing an empty text without stayOnLine only starts a
    // new line.
    void Print(const QString &text, bool stayOnLine);

protected:
    virtual void drawText(double x, double y, const QString &text) = 0;
};

// A surface over a QPainter on any paint device: the preview image, a printer, a PDF.
// A point (x, y) of the surface lies at origin + (x * unitX, y * unitY) in device units;
// text metrics come from the current font on the painter's device. Pieces of text
// printed one right after the other on a line are drawn together, in one call.
class PainterSurface : public CardSurface
{
public:
    PainterSurface(QPainter &painter, double unitX, double unitY, QPointF origin = {});
    ~PainterSurface() override;
    PainterSurface(const PainterSurface &) = delete;
    PainterSurface &operator=(const PainterSurface &) = delete;

    void setScale(double unitX, double unitY);
    double unitX() const { return m_unitX; }
    double unitY() const { return m_unitY; }

    // FontName, FontSize, FontBold, FontItalic, FontUnderline and ForeColor of a document.
    void setDocumentFont(const TableListDocument &document);
    QFont font() const { return m_font; }

    double TextWidth(const QString &text) const override;
    double TextHeight() const override;

    // Line (x, y)-Step(width, height), colour, BF: a filled box, edges rounded to whole
    // device units.
    void fillBox(double x, double y, double width, double height, const QColor &color);
    // Line (x, y)-Step(dx, dy): a line one device pixel wide.
    void line(double x, double y, double dx, double dy, const QColor &color);

    QPointF toDevice(double x, double y) const;

    // Draws the text printed so far that is still held back.
    void flush();

protected:
    void drawText(double x, double y, const QString &text) override;

private:
    double deviceWidth(const QString &text) const;

    QPainter &m_painter;
    double m_unitX;
    double m_unitY;
    QPointF m_origin;
    QFont m_font;
    QFontMetricsF m_metrics;
    QColor m_foreColor = Qt::black;
    bool m_textState = false;                // the painter holds the font and the text colour
    mutable QHash<QString, double> m_widths; // device widths measured in the current font
    // Text held back: it starts at m_runStart (device units) and ends at m_runEndX.
    QString m_run;
    QPointF m_runStart;
    double m_runEndX = 0;
};
