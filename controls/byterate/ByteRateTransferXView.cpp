/*
 * Draws the meter with Qt widgets and turns mouse input into meter calls. A fixed-size window
 * holds a FrameBox, and inside it the bar surface, seven one-pixel tick frames, seven scale labels
 * and the rate label. sync copies the meter's frame, tick, label and rate-text state into those
 * widgets and asks the bar to repaint; BarSurface then paints straight from picMBPM and calls
 * barPainted afterwards. One event filter watches the frame, the bar and the labels, and converts
 * each mouse event into button and shift codes plus coordinates, which are in twips or, on the
 * bar, in the bar's own scale. detach clears the shared meter pointer, and g_painting and the
 * Handling counter record when drawing or a mouse handler is in progress.
 */
#include "ByteRateTransferXView.h"

#include "Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace {

// Bars being painted now: a host that refreshes the meter from its Paint event gets a
// later repaint, not a repaint inside the one in progress.
int g_painting = 0;

constexpr int px(qint32 twips)
{
    // Converts twips to pixels through Twips::px.
    return Twips::px(twips);
}

// A position as a single: a scale of thousands of millions can put a bar position beyond
// what a single holds.
float single(double v)
{
    // Converting a double that lies outside float range is undefined behaviour, so the value is
    // clamped to the largest finite float of either sign first.
    return float(std::clamp(v, double(-std::numeric_limits<float>::max()),
                            double(std::numeric_limits<float>::max())));
}

// Left is 1, right 2, middle 4. For example, left and middle held together give 5. Press and
// release pass only the button that changed; move passes every button held.
qint16 buttonCode(Qt::MouseButtons buttons)
{
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Shift is 1, Ctrl 2, Alt 4, so Ctrl+Alt gives 6.
qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Maps the bar's numbered draw mode to a Qt raster operation; 13 is the BarDrawMode default and
// draws normally.
QPainter::CompositionMode drawMode(qint32 mode)
{
    switch (mode) {
    case 1: // Blackness
        return QPainter::RasterOp_ClearDestination;
    case 2: // NotMergePen
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: // MaskNotPen
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4: // NotCopyPen
        return QPainter::RasterOp_NotSource;
    case 5: // MaskPenNot
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6: // Invert
        return QPainter::RasterOp_NotDestination;
    case 7: // XorPen
        return QPainter::RasterOp_SourceXorDestination;
    case 8: // NotMaskPen
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: // MaskPen
        return QPainter::RasterOp_SourceAndDestination;
    case 10: // NotXorPen
        return QPainter::RasterOp_NotSourceXorDestination;
    case 11: // Nop
        return QPainter::CompositionMode_Destination;
    case 12: // MergeNotPen
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14: // MergePenNot
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15: // MergePen
        return QPainter::RasterOp_SourceOrDestination;
    case 16: // Whiteness
        return QPainter::RasterOp_SetDestination;
    default: // 13 CopyPen, and any value outside the enumeration
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::PenStyle penStyle(qint32 style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default: // 0 Solid, 6 InsideSolid, and any value outside the enumeration
        return Qt::SolidLine;
    }
}

// Style 1 gives no brush, so the bar is only outlined and the picture shows through it.
Qt::BrushStyle fillStyle(qint32 style)
{
    switch (style) {
    case 1:
        return Qt::NoBrush;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4: // upward diagonal: /
        return Qt::BDiagPattern;
    case 5: // downward diagonal: \ (backslash)
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default: // 0 Solid, and any value outside the enumeration
        return Qt::SolidPattern;
    }
}

// The bar surface: its background, its picture, then the bar.
class BarSurface : public QWidget
{
public:
    // Holds the address of the view's m_meter rather than the meter itself, so a later detach is
    // seen at the next paint.
    BarSurface(ByteRateTransferX **meter, QWidget *parent) : QWidget(parent), m_meter(meter)
    {
        setObjectName(QStringLiteral("picMBPM"));
        // Every pixel is painted below, so Qt can skip clearing the background.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        ByteRateTransferX *meter = *m_meter;
        {
            // The painter lives only inside this block, so it has finished before barPainted lets
            // host code run, which may itself ask for a repaint.
            QPainter p(this);
            // A detached view has no meter, so the bar paints the plain button colour.
            if (!meter) {
                p.fillRect(rect(), palette().color(QPalette::Button));
                return;
            }
            const ByteRateTransferX::BarSurface &s = meter->picMBPM();
            p.fillRect(rect(), OleColors::toQColor(s.backColor, palette()));
            if (!s.picture.isNull())
                p.drawImage(0, 0, s.picture);
            // A zero or negative scale width would break the division. Example: scale width 12, a
            // 327-pixel-wide surface and bar 6 give a box 163.5 pixels wide. Its height is 18.5 of
            // the 19.5 scale units.
            if (s.hasBar && s.scaleWidth > 0) {
                const double sx = width() / s.scaleWidth;
                const double sy = height() / ByteRateTransferX::BarScaleHeight;
                const QRectF box(0, 0, s.bar * sx, (ByteRateTransferX::BarScaleHeight - 1) * sy);
                p.setCompositionMode(drawMode(s.drawMode));
                QPen pen(OleColors::toQColor(s.foreColor, palette()));
                pen.setStyle(penStyle(s.drawStyle));
                pen.setCosmetic(true);
                p.setPen(pen);
                p.setBrush(
                    QBrush(OleColors::toQColor(s.fillColor, palette()), fillStyle(s.fillStyle)));
                // A negative bar position would give a negative width; normalized flips the box so
                // it still draws.
                p.drawRect(box.normalized());
            }
            if (s.appearance != 0) { // 1 and any other value: the 3-D default
                // The edge is drawn with normal composition and no fill, whatever the bar's draw
                // mode was.
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                p.setBrush(Qt::NoBrush);
                // Dark on the top and left and light on the right and bottom give a sunken edge.
                p.setPen(palette().color(QPalette::Dark));
                p.drawLine(0, 0, width() - 1, 0);
                p.drawLine(0, 0, 0, height() - 1);
                p.setPen(palette().color(QPalette::Light));
                p.drawLine(width() - 1, 0, width() - 1, height() - 1);
                p.drawLine(0, height() - 1, width() - 1, height() - 1);
            }
        }
        // While this count is above zero, refresh() queues an update instead of repainting, so a
        // Refresh from the host's Paint handler does not repaint inside this paint.
        ++g_painting;
        meter->barPainted();
        --g_painting;
    }

private:
    ByteRateTransferX **m_meter;
};

// The frame fmRate: with a border, a single line when flat, an etched 3-D edge
// otherwise; the caption is the style's.
class FrameBox : public QGroupBox
{
public:
    explicit FrameBox(QWidget *parent) : QGroupBox(parent) {}

    void setThreeD(bool threeD)
    {
        // Repaints only when the setting actually changes.
        if (threeD != m_threeD) {
            m_threeD = threeD;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // BorderStyle 0 uses the group box's own flat painting.
        if (isFlat()) {
            QGroupBox::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionGroupBox opt;
        initStyleOption(&opt);
        const QRect box =
            style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, this);
        // The caption's rectangle is cut out of the clip region, so the border does not run
        // through the title text.
        QRegion edge(rect());
        if (!opt.text.isEmpty())
            edge -=
                style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
        p.setClipRegion(edge);
        // A sunken shaded edge, one line wide with no middle line, for 3-D; otherwise a single
        // Dark-coloured line.
        if (m_threeD)
            qDrawShadeRect(&p, box, palette(), true, 1, 0);
        else
            qDrawPlainRect(&p, box, palette().color(QPalette::Dark), 1);
        p.setClipping(false);
        // With the frame taken out of the sub-controls, the style draws only the caption over the
        // edge drawn above.
        opt.subControls &= ~QStyle::SC_GroupBoxFrame;
        p.drawComplexControl(QStyle::CC_GroupBox, opt);
    }

private:
    bool m_threeD = true;
};

void setColours(QWidget *w, OleColor back, OleColor fore)
{
    QPalette p = w->palette();
    // Colours are resolved against a default palette, not the widget's current one.
    const QPalette base;
    p.setColor(QPalette::Window, OleColors::toQColor(back, base));
    const QColor text = OleColors::toQColor(fore, base);
    // Only the Active and Inactive text colours are set, so a disabled part keeps the style's
    // greyed-out text.
    p.setColor(QPalette::Active, QPalette::WindowText, text);
    p.setColor(QPalette::Inactive, QPalette::WindowText, text);
    w->setPalette(p);
    // Without this the Window colour set above would not fill the widget.
    w->setAutoFillBackground(true);
}

// Text is always aligned to the top; any unknown value is treated as left alignment.
Qt::Alignment alignmentOf(qint32 alignment)
{
    switch (alignment) {
    case ByteRateTransferX::AlignRight:
        return Qt::AlignRight | Qt::AlignTop;
    case ByteRateTransferX::AlignCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// Marks the time the view spends inside one of its mouse handlers.
struct Handling
{
    // Raises the referenced counter while a handler runs and lowers it on every way out, early
    // returns included.
    explicit Handling(int &depth) : m_depth(depth) { ++m_depth; }
    ~Handling() { --m_depth; }
    int &m_depth;
};

} // namespace

ByteRateTransferXView::ByteRateTransferXView(ByteRateTransferX *meter, QWidget *parent)
    : QWidget(parent), m_meter(meter)
{
    setObjectName(QStringLiteral("ByteRateTransferX"));
    // Fixed at the pixel size of 5235 x 1965 twips; the host cannot resize the window.
    setFixedSize(px(ByteRateTransferX::ControlWidth), px(ByteRateTransferX::ControlHeight));

    m_frame = new FrameBox(this);
    m_frame->setObjectName(QStringLiteral("fmRate"));
    m_frame->setGeometry(0, 0, width(), height());
    // The frame fills the window, and every other part is a child of the frame, so all positions
    // are measured from the frame.
    m_bar = new BarSurface(&m_meter, m_frame);
    m_bar->setGeometry(px(ByteRateTransferX::BarLeft), px(ByteRateTransferX::BarTop),
                       px(ByteRateTransferX::BarWidth), px(ByteRateTransferX::BarHeight));
    for (int i = 0; i < 7; ++i) {
        auto *tick = new QFrame(m_frame);
        tick->setObjectName(QStringLiteral("scln%1").arg(i));
        // Ticks are one pixel wide and 90 twips tall, from TickTop down to TickBottom.
        tick->setGeometry(px(ByteRateTransferX::TickX[size_t(i)]), px(ByteRateTransferX::TickTop),
                          1, px(ByteRateTransferX::TickBottom - ByteRateTransferX::TickTop));
        m_ticks[size_t(i)] = tick;
        auto *label = new QLabel(m_frame);
        label->setObjectName(QStringLiteral("lblSC%1").arg(i));
        // The labels get no position here; sync places them from the meter's state.
        m_scale[size_t(i)] = label;
    }
    m_rate = new QLabel(m_frame);
    m_rate->setObjectName(QStringLiteral("lblPrecise"));

    for (QWidget *w : std::initializer_list<QWidget *>{m_frame, m_bar, m_rate}) {
        w->installEventFilter(this);
        // Mouse tracking means moves with no button held also reach the filter as MouseMove.
        w->setMouseTracking(true);
    }
    for (QLabel *l : m_scale) {
        l->installEventFilter(this);
        l->setMouseTracking(true);
    }
    for (QFrame *t : m_ticks)
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
    sync();
}

void ByteRateTransferXView::detach()
{
    // After this, sync does nothing, the bar paints plain and mouse events are swallowed.
    m_meter = nullptr;
}

void ByteRateTransferXView::refresh()
{
    sync();
    // Repaints at once unless a bar paint is in progress; in that case a later repaint is queued
    // instead.
    if (g_painting > 0)
        update();
    else
        repaint();
}

QWidget *ByteRateTransferXView::barSurface() const
{
    return m_bar;
}

void ByteRateTransferXView::sync()
{
    if (!m_meter)
        return;
    const ByteRateTransferX::Frame &f = m_meter->fmRate();
    m_frame->setTitle(f.caption);
    m_frame->setFont(f.font);
    // BorderStyle 0 makes the frame flat; Appearance 0 gives a plain edge instead of a shaded one.
    m_frame->setFlat(f.borderStyle == 0);
    static_cast<FrameBox *>(m_frame)->setThreeD(f.appearance != 0);
    m_frame->setToolTip(f.toolTipText);
    m_frame->setEnabled(f.enabled);
    setColours(m_frame, f.backColor, f.foreColor);

    for (int i = 0; i < 7; ++i) {
        QFrame *tick = m_ticks[size_t(i)];
        QPalette p = tick->palette();
        p.setColor(QPalette::Window, OleColors::toQColor(m_meter->scln(i), QPalette()));
        tick->setPalette(p);
        tick->setAutoFillBackground(true);

        const ByteRateTransferX::TextPart &t = m_meter->lblSC(i);
        QLabel *l = m_scale[size_t(i)];
        l->setText(t.caption);
        l->setFont(t.font);
        l->setEnabled(t.enabled);
        l->setAlignment(alignmentOf(t.alignment));
        setColours(l, t.backColor, t.foreColor);
        // Sized to its text, centred under its tick.
        const int centre = px(t.left) + px(t.width) / 2;
        // The label is never narrower than its stored width. A longer caption widens it, plus 2
        // pixels, on both sides around the same centre.
        const int w = std::max(px(t.width), l->fontMetrics().horizontalAdvance(t.caption) + 2);
        l->setGeometry(centre - w / 2, px(t.top), w, px(t.height));
    }

    const ByteRateTransferX::TextPart &r = m_meter->lblPrecise();
    m_rate->setText(r.caption);
    m_rate->setFont(r.font);
    m_rate->setEnabled(r.enabled);
    m_rate->setAlignment(alignmentOf(r.alignment));
    setColours(m_rate, r.backColor, r.foreColor);
    m_rate->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    // Kept above the bar and the scale labels, where the text can overlap them.
    m_rate->raise();
    m_bar->update();
}

// Finds which part a watched widget is; only scale labels carry an index. Returns false for
// anything else.
bool ByteRateTransferXView::partOf(QObject *o, PartRef &part) const
{
    if (o == m_frame) {
        part = {ByteRateTransferX::PartKind::Frame, 0};
        return true;
    }
    if (o == m_bar) {
        part = {ByteRateTransferX::PartKind::Bar, 0};
        return true;
    }
    if (o == m_rate) {
        part = {ByteRateTransferX::PartKind::RateText, 0};
        return true;
    }
    for (int i = 0; i < 7; ++i)
        if (o == m_scale[size_t(i)]) {
            part = {ByteRateTransferX::PartKind::ScaleLabel, i};
            return true;
        }
    return false;
}

QPointF ByteRateTransferXView::partCoordinates(const PartRef &part, QWidget *w,
                                               const QPointF &pos) const
{
    // Example: on a 327-pixel-wide bar with scale width 12, pixel x 163.5 becomes 6. max(1, ...)
    // stops a zero-sized widget from causing a division by zero.
    if (part.kind == ByteRateTransferX::PartKind::Bar && m_meter) {
        // The bar surface's own scale: 0 to the scale maximum across, 0 to 19.5 down.
        return QPointF(pos.x() * m_meter->picMBPM().scaleWidth / std::max(1, w->width()),
                       pos.y() * ByteRateTransferX::BarScaleHeight / std::max(1, w->height()));
    }
    // Every other part reports its position in twips.
    return pos * Twips::PerPixel;
}

bool ByteRateTransferXView::eventFilter(QObject *watched, QEvent *event)
{
    PartRef part{};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        // Events other than the four mouse kinds go to the normal handling.
        return QWidget::eventFilter(watched, event);
    }
    if (!partOf(watched, part))
        return QWidget::eventFilter(watched, event);
    const Handling handling(m_handling);
    auto *w = static_cast<QWidget *>(watched);
    auto *e = static_cast<QMouseEvent *>(event);
    // Once detached, mouse events on the parts are swallowed and reach no one.
    if (!m_meter)
        return true;
    const QPointF at = partCoordinates(part, w, e->position());
    const qint16 shift = shiftCode(e->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Remembers which part was pressed, and clears any earlier double-click, for the matching
        // release.
        m_pressed = watched;
        m_doubleClicked = false;
        m_meter->partMouse(ByteRateTransferX::MouseDown, part.kind, part.index,
                           buttonCode(e->button()), shift, single(at.x()), single(at.y()));
        break;
    case QEvent::MouseButtonDblClick:
        // Qt sends a double-click in place of the second press. For any button but left it is
        // raised as an ordinary MouseDown.
        if (e->button() != Qt::LeftButton) {
            m_pressed = watched;
            m_meter->partMouse(ByteRateTransferX::MouseDown, part.kind, part.index,
                               buttonCode(e->button()), shift, single(at.x()), single(at.y()));
            break;
        }
        m_pressed = watched;
        // A left double-click raises DblClick instead of MouseDown and marks that the next release
        // must not raise Click.
        m_doubleClicked = true;
        m_meter->partDblClick(part.kind, part.index);
        break;
    case QEvent::MouseMove:
        m_meter->partMouse(ByteRateTransferX::MouseMove, part.kind, part.index,
                           buttonCode(e->buttons()), shift, single(at.x()), single(at.y()));
        break;
    case QEvent::MouseButtonRelease: {
        // Both checks are made before m_pressed can be cleared below.
        const bool inside = w->rect().contains(e->position().toPoint());
        const bool samePart = m_pressed == watched;
        // The press is forgotten only when no button is still held, so releasing one of two held
        // buttons keeps it.
        if (e->buttons() == Qt::NoButton)
            m_pressed = nullptr;
        m_meter->partMouse(ByteRateTransferX::MouseUp, part.kind, part.index,
                           buttonCode(e->button()), shift, single(at.x()), single(at.y()));
        // A click is a left press and release on one part, not ending a double click.
        if (m_meter && samePart && inside && e->button() == Qt::LeftButton && !m_doubleClicked)
            m_meter->partClick(part.kind, part.index);
        m_doubleClicked = false;
        break;
    }
    default:
        break;
    }
    // Handled mouse events are consumed, so the watched widget never receives them itself.
    return true;
}
