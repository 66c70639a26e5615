#pragma once

#include "Kestrel.h"
#include "OleColors.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The transfer-rate meter: a bar over a six-step scale and a text line that state a rate
// in megabytes per minute. The host counts the bytes it moved in one accumulation period
// (BarTimerRate seconds) and hands the count to BytestoMBPM; the meter rescales itself so
// that the bar fits and rewrites its texts. It times nothing itself.
//
// This class holds the rules and the state of every part; ByteRateTransferXView draws the
// parts with Qt widgets and hands them the mouse, ByteRateTransferXControl puts the meter
// in a host. Positions and sizes are twips; the control is always 5235 x 1965.
class ByteRateTransferX
{
public:
    static constexpr qint32 ControlWidth = 5235;
    static constexpr qint32 ControlHeight = 1965;
    // The bar surface inside the frame, and the height of its scale.
    static constexpr qint32 BarLeft = 150, BarTop = 345, BarWidth = 4905, BarHeight = 450;
    static constexpr double BarScaleHeight = 19.5;
    // The rate text: a fixed width, so that centring and right alignment place it exactly.
    static constexpr qint32 RateTextWidth = 3600, RateTextHeight = 195;
    // The divisor from bytes per minute to megabytes per minute.
    static constexpr double BytesPerMegabyte = 1000020.0;

    // The tick marks under the bar (x), from y 885 up to y 795.
    static constexpr std::array<qint32, 7> TickX = {165, 975, 1785, 2595, 3405, 4215, 5025};
    static constexpr qint32 TickTop = 795, TickBottom = 885;
    // The scale labels: left edges; 90 wide (0 to 4) or 180 (5 and 6), 195 high, at 900.
    static constexpr std::array<qint32, 7> ScaleLabelLeft = {120,  930,  1740, 2550,
                                                             3360, 4125, 4935};
    static constexpr qint32 ScaleLabelTop = 900, ScaleLabelHeight = 195;

    // Alignment of a text part.
    enum Alignment : qint32
    {
        AlignLeft = 0,
        AlignRight = 1,
        AlignCenter = 2
    };

    // The captioned frame fmRate that holds everything.
    struct Frame
    {
        QString caption = QStringLiteral("MB/Per Min");
        OleColor backColor = OleColors::ButtonFace;
        OleColor foreColor = OleColors::ButtonText;
        QFont font;
        qint32 borderStyle = 1;
        bool clipControls = true;
        bool enabled = true;
        QString toolTipText;
        qint32 whatsThisHelpID = 0;
        qint32 appearance = 1;
    };
    // The bar surface picMBPM: its scale runs from 0 to scaleWidth across and 0 to
    // BarScaleHeight down; the bar is a box from (0, 0) to (bar, BarScaleHeight - 1).
    struct BarSurface
    {
        OleColor backColor = OleColors::ButtonFace;
        OleColor foreColor = OleColors::ButtonText; // the drawing (outline) colour
        OleColor fillColor = OleColors::Highlight;
        qint32 drawMode = 13;
        qint32 drawStyle = 0;
        qint32 fillStyle = 0;
        qint32 appearance = 1;
        QImage picture;
        double scaleWidth = 12;
        bool hasBar = false;
        double bar = 0;
    };
    // A label: the rate text lblPrecise or a scale label lblSC(i).
    struct TextPart
    {
        QString caption;
        qint32 alignment = AlignCenter;
        qint32 left = 0;
        qint32 top = 0;
        qint32 width = 0;
        qint32 height = 0;
        OleColor backColor = OleColors::ButtonFace;
        OleColor foreColor = OleColors::ButtonText;
        QFont font;
        bool enabled = true;
    };

    // The parts that raise mouse events.
    enum class PartKind
    {
        Frame,
        RateText,
        ScaleLabel,
        Bar
    };

    // Event ids, in the order of the event interface __ByteRateTransferX.
    enum EventId : qint32
    {
        Click = 1,
        DblClick = 2,
        MouseDown = 3,
        MouseMove = 4,
        MouseUp = 5,
        Paint = 6,
        Change = 7
    };

    explicit ByteRateTransferX(Kestrel::Site &site);

    // Lifecycle (no change notices).
    void Initialize();
    void InitProperties();
    void ReadProperties(const Kestrel::PropertyBag &store);
    void WriteProperties(Kestrel::PropertyBag &store) const;
    // Puts the frame at 0, 0 and the control back to 5235 x 1965.
    void Resize();
    // The host asked for a size: the meter keeps its own.
    void setSize(qint32 widthTwips, qint32 heightTwips);
    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }

    // Properties; every write ends with a change notice naming the property.
    OleColor BackColor() const { return m_frame.backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_frame.foreColor; }
    void setForeColor(OleColor color);
    QFont Font() const { return m_frame.font; }
    void setFont(const QFont &font);
    qint32 BorderStyle() const { return m_frame.borderStyle; }
    void setBorderStyle(qint32 style);
    QString Caption() const { return m_frame.caption; }
    void setCaption(const QString &caption);
    bool ClipControls() const { return m_frame.clipControls; }
    void setClipControls(bool clip);
    bool Enabled() const { return m_frame.enabled; }
    void setEnabled(bool enabled);
    QImage Picture() const { return m_bar.picture; }
    void setPicture(const QImage &picture);
    QString ToolTipText() const { return m_frame.toolTipText; }
    void setToolTipText(const QString &text);
    qint32 WhatsThisHelpID() const { return m_frame.whatsThisHelpID; }
    void setWhatsThisHelpID(qint32 id);
    qint32 Appearance() const { return m_Appearance; }
    void setAppearance(qint32 appearance);
    OleColor BarBackColor() const { return m_BarBackColor; }
    void setBarBackColor(OleColor color);
    qint32 BarDrawMode() const { return m_BarDrawMode; }
    void setBarDrawMode(qint32 mode);
    qint32 BarDrawStyle() const { return m_BarDrawStyle; }
    void setBarDrawStyle(qint32 style);
    OleColor BarFillColor() const { return m_BarFillColor; }
    void setBarFillColor(OleColor color);
    qint32 BarFillStyle() const { return m_BarFillStyle; }
    void setBarFillStyle(qint32 style);
    OleColor BarForeColor() const { return m_BarForeColor; }
    void setBarForeColor(OleColor color);
    // Design-time-only (the control wrapper refuses them while the host runs).
    qint32 BarTextPostion() const { return m_BarTextPostion; }
    void setBarTextPostion(qint32 postion);
    qint32 BarTextStyle() const { return m_BarTextStyle; }
    void setBarTextStyle(qint32 style);
    qint32 BarTimerRate() const { return m_BarTimerRate; }
    void setBarTimerRate(qint32 rate);
    qint32 BarAppearance() const { return m_BarAppearance; }
    void setBarAppearance(qint32 appearance);
    OleColor BarTextBackColor() const { return m_BarTextBackColor; }
    void setBarTextBackColor(OleColor color);
    OleColor BarTextForeColor() const { return m_BarTextForeColor; }
    void setBarTextForeColor(OleColor color);

    void Refresh();

    // The bytes counted in the last accumulation period: the rate text, the scale and
    // the bar show its rate. Never fails; returns 0.
    double BytestoMBPM(double accumulatedBytes);

    // The rate in megabytes per minute of a byte count over a period (0 for a period
    // that is none of 1 to 5 seconds).
    static double rateOf(double bytes, qint32 timerRate);
    // The scale's maximum for a rate.
    static double scaleMaximumFor(double rate);
    // The text of a style with a rate, or nullopt for a style outside 0 to 11.
    static std::optional<QString> rateText(qint32 style, double rate);
    // The template of a style (its text at rate 0), or nullopt.
    static std::optional<QString> templateText(qint32 style);
    // Numbers as the masks "########0.0", "########0" and "#####0" write them: rounded
    // half away from zero, no thousands separators, always a "." for the decimal point.
    static QString oneDecimal(double value);
    static QString wholeNumber(double value);

    // Mouse input on a part (index: the scale label's). Coordinates in the part's twips,
    // over the bar surface in its scale.
    void partClick(PartKind part, int index = 0);
    void partDblClick(PartKind part, int index = 0);
    void partMouse(EventId event, PartKind part, int index, qint16 button, qint16 shift, float x,
                   float y);
    // The bar surface has been repainted.
    void barPainted();

    const Frame &fmRate() const { return m_frame; }
    const BarSurface &picMBPM() const { return m_bar; }
    const TextPart &lblPrecise() const { return m_rateText; }
    const TextPart &lblSC(int index) const { return m_scale.at(size_t(index)); }
    OleColor scln(int index) const { return m_ticks.at(size_t(index)); }

    // The look changed: draw again when convenient.
    std::function<void()> looksChanged;
    // Refresh: draw at once.
    std::function<void()> refreshNow;

private:
    void changed(const QString &property);
    void redraw();
    void raise(EventId id, const QString &name, const QVariantList &arguments = {});
    void setRateCaption(const QString &text);
    // Places the rate text by BarTextPostion and applies the template of BarTextStyle.
    void placeRateText();
    void applyTemplate();
    void applyEnabled(bool enabled);
    void applyTextColors();
    void setScaleLabels(double maximum);

    Kestrel::Site &m_site;
    qint32 m_width = ControlWidth;
    qint32 m_height = ControlHeight;

    Frame m_frame;
    BarSurface m_bar;
    TextPart m_rateText;
    std::array<TextPart, 7> m_scale;
    std::array<OleColor, 7> m_ticks{};

    qint32 m_Appearance = 1;
    OleColor m_BarBackColor = OleColors::ButtonFace;
    qint32 m_BarDrawMode = 13;
    qint32 m_BarDrawStyle = 0;
    OleColor m_BarFillColor = OleColors::Highlight;
    qint32 m_BarFillStyle = 0;
    OleColor m_BarForeColor = OleColors::ButtonText;
    qint32 m_BarTextPostion = 1;
    qint32 m_BarTextStyle = 0;
    qint32 m_BarTimerRate = 1;
    qint32 m_BarAppearance = 1;
    OleColor m_BarTextBackColor = OleColors::ButtonFace;
    OleColor m_BarTextForeColor = OleColors::ButtonText;
};
