/*
 * A meter control that shows a transfer rate in megabytes per minute as a bar, a row of scale
 * labels and a rate text. Bar properties live twice: in the m_Bar* fields that are saved and read
 * back, and mirrored in m_bar. Each setter updates both, then calls redraw (the optional
 * looksChanged callback) and changed (the site's propertyChanged). ReadProperties and
 * WriteProperties use the same defaults as InitProperties. At run time BytestoMBPM turns a byte
 * count into a rate, picks a scale maximum, rewrites the caption and labels, and redraws. Events
 * go through raise, which lets only Change out of a disabled frame.
 */
#include "ByteRateTransferX.h"

#include "StoreValues.h"

#include <cmath>

using namespace StoreValues;

namespace {

// setRateCaption compares captions exactly, so this prefix must be the same in rateText and
// placeRateText.
const QString kRatePrefix = QStringLiteral("Transfer Rate  "); // two blanks after "Rate"

// A rounded value that came out as -0 is written as 0.
double noNegativeZero(double v)
{
    // -0.0 == 0 is true, so a rounded -0.0 comes back as +0.0 and prints "0.0" rather than "-0.0".
    return v == 0 ? 0.0 : v;
}

} // namespace

// The site is held by reference and must outlive the control. This layout is set before any
// property is read.
ByteRateTransferX::ByteRateTransferX(Kestrel::Site &site) : m_site(site)
{
    // The layout values: what a new meter shows before anything is set.
    const QFont font = m_site.ambientFont();
    m_frame.font = font;
    m_ticks.fill(m_frame.foreColor);
    for (size_t i = 0; i < m_scale.size(); ++i) {
        TextPart &l = m_scale[i];
        // For a rate of 0 the scale maximum is 12, and setScaleLabels would write 12*i/6 = 2i, so
        // these captions already match that rate.
        l.caption = QString::number(2 * i); // 0, 2, 4 ... 12: the scale of a rate of 0
        l.alignment = AlignCenter;
        l.left = ScaleLabelLeft[i];
        l.top = ScaleLabelTop;
        l.width = i < 5 ? 90 : 180;
        l.height = ScaleLabelHeight;
        l.font = font;
    }
    m_rateText.caption = kRatePrefix + QStringLiteral("0.0 MB/PM");
    m_rateText.alignment = AlignCenter;
    // Centres the text on the middle tick at 2595, top 1425. This is the same place placeRateText
    // gives the default position 1: column 0, tops[1].
    m_rateText.left = 2595 - RateTextWidth / 2;
    m_rateText.top = 1425;
    m_rateText.width = RateTextWidth;
    m_rateText.height = RateTextHeight;
    m_rateText.font = font;
}

void ByteRateTransferX::Initialize()
{
    Resize();
}

// Sets the same defaults that ReadProperties and WriteProperties fall back on, and takes the
// ambient font again for every text part.
void ByteRateTransferX::InitProperties()
{
    m_Appearance = 1;
    m_BarBackColor = OleColors::ButtonFace;
    m_BarDrawMode = 13;
    m_BarDrawStyle = 0;
    m_BarFillColor = OleColors::Highlight;
    m_BarFillStyle = 0;
    m_BarForeColor = OleColors::ButtonText;
    m_BarTextPostion = 1;
    m_BarTextStyle = 0;
    m_BarTimerRate = 1;
    m_BarAppearance = 1;
    m_BarTextBackColor = OleColors::ButtonFace;
    m_BarTextForeColor = OleColors::ButtonText;
    const QFont font = m_site.ambientFont();
    m_frame.font = font;
    m_rateText.font = font;
    for (TextPart &l : m_scale)
        l.font = font;
    redraw();
}

void ByteRateTransferX::ReadProperties(const Kestrel::PropertyBag &store)
{
    m_frame.backColor = readColor(store, QStringLiteral("BackColor"), OleColors::ButtonFace);
    m_frame.foreColor = readColor(store, QStringLiteral("ForeColor"), OleColors::ButtonText);
    // The ticks are filled with the fore colour before applyEnabled runs, so a stored Enabled of
    // false can still turn them GrayText.
    m_ticks.fill(m_frame.foreColor);
    const QFont font = readFont(store, QStringLiteral("Font"), m_site.ambientFont());
    m_frame.font = font;
    m_rateText.font = font;
    for (TextPart &l : m_scale)
        l.font = font;
    m_frame.borderStyle = readLong(store, QStringLiteral("BorderStyle"), 1);
    m_frame.caption = readText(store, QStringLiteral("Caption"), QStringLiteral("MB/Per Min"));
    m_frame.clipControls = readBoolean(store, QStringLiteral("ClipControls"), true);
    applyEnabled(readBoolean(store, QStringLiteral("Enabled"), true));
    m_bar.picture = readPicture(store, QStringLiteral("Picture"), QImage());
    m_frame.toolTipText = readText(store, QStringLiteral("ToolTipText"), QString());
    m_frame.whatsThisHelpID = readLong(store, QStringLiteral("WhatsThisHelpID"), 0);
    // The chained assignment keeps the saved field and its frame or bar mirror equal, as the
    // setters do.
    m_frame.appearance = m_Appearance = readLong(store, QStringLiteral("Appearance"), 1);
    m_bar.backColor = m_BarBackColor =
        readColor(store, QStringLiteral("BarBackColor"), OleColors::ButtonFace);
    m_bar.drawMode = m_BarDrawMode = readLong(store, QStringLiteral("BarDrawMode"), 13);
    m_bar.drawStyle = m_BarDrawStyle = readLong(store, QStringLiteral("BarDrawStyle"), 0);
    m_bar.fillColor = m_BarFillColor =
        readColor(store, QStringLiteral("BarFillColor"), OleColors::Highlight);
    m_bar.fillStyle = m_BarFillStyle = readLong(store, QStringLiteral("BarFillStyle"), 0);
    m_bar.foreColor = m_BarForeColor =
        readColor(store, QStringLiteral("BarForeColor"), OleColors::ButtonText);
    // These three have no mirror in m_bar. Their effect comes later, through placeRateText, the
    // templates and BytestoMBPM.
    m_BarTextPostion = readLong(store, QStringLiteral("BarTextPostion"), 1);
    m_BarTextStyle = readLong(store, QStringLiteral("BarTextStyle"), 0);
    m_BarTimerRate = readLong(store, QStringLiteral("BarTimerRate"), 1);
    m_bar.appearance = m_BarAppearance = readLong(store, QStringLiteral("BarAppearance"), 1);
    m_BarTextBackColor =
        readColor(store, QStringLiteral("BarTextBackColor"), OleColors::ButtonFace);
    m_BarTextForeColor =
        readColor(store, QStringLiteral("BarTextForeColor"), OleColors::ButtonText);
    // These steps run only after every value is read. placeRateText needs both m_BarTextPostion
    // and m_BarTextStyle, and Resize does the single final redraw.
    applyTextColors();
    placeRateText();
    Resize();
}

void ByteRateTransferX::WriteProperties(Kestrel::PropertyBag &store) const
{
    writeColor(store, QStringLiteral("BackColor"), m_frame.backColor, OleColors::ButtonFace);
    writeColor(store, QStringLiteral("ForeColor"), m_frame.foreColor, OleColors::ButtonText);
    writeFont(store, QStringLiteral("Font"), m_frame.font, m_site.ambientFont());
    writeLong(store, QStringLiteral("BorderStyle"), m_frame.borderStyle, 1);
    writeText(store, QStringLiteral("Caption"), m_frame.caption, QStringLiteral("MB/Per Min"));
    writeBoolean(store, QStringLiteral("ClipControls"), m_frame.clipControls, true);
    writeBoolean(store, QStringLiteral("Enabled"), m_frame.enabled, true);
    writePicture(store, QStringLiteral("Picture"), m_bar.picture, QImage());
    writeText(store, QStringLiteral("ToolTipText"), m_frame.toolTipText, QString());
    writeLong(store, QStringLiteral("WhatsThisHelpID"), m_frame.whatsThisHelpID, 0);
    writeLong(store, QStringLiteral("Appearance"), m_Appearance, 1);
    writeColor(store, QStringLiteral("BarBackColor"), m_BarBackColor, OleColors::ButtonFace);
    writeLong(store, QStringLiteral("BarDrawMode"), m_BarDrawMode, 13);
    writeLong(store, QStringLiteral("BarDrawStyle"), m_BarDrawStyle, 0);
    writeColor(store, QStringLiteral("BarFillColor"), m_BarFillColor, OleColors::Highlight);
    writeLong(store, QStringLiteral("BarFillStyle"), m_BarFillStyle, 0);
    writeColor(store, QStringLiteral("BarForeColor"), m_BarForeColor, OleColors::ButtonText);
    writeLong(store, QStringLiteral("BarTextPostion"), m_BarTextPostion, 1);
    writeLong(store, QStringLiteral("BarTextStyle"), m_BarTextStyle, 0);
    writeLong(store, QStringLiteral("BarTimerRate"), m_BarTimerRate, 1);
    writeLong(store, QStringLiteral("BarAppearance"), m_BarAppearance, 1);
    writeColor(store, QStringLiteral("BarTextBackColor"), m_BarTextBackColor,
               OleColors::ButtonFace);
    writeColor(store, QStringLiteral("BarTextForeColor"), m_BarTextForeColor,
               OleColors::ButtonText);
}

void ByteRateTransferX::Resize()
{
    // The size is fixed: any asked size is ignored, and setSize discards its arguments the same
    // way.
    m_width = ControlWidth;
    m_height = ControlHeight;
    redraw();
}

void ByteRateTransferX::setSize(qint32, qint32)
{
    Resize();
}

void ByteRateTransferX::setBackColor(OleColor color)
{
    m_frame.backColor = color;
    redraw();
    changed(QStringLiteral("BackColor"));
}

void ByteRateTransferX::setForeColor(OleColor color)
{
    m_frame.foreColor = color;
    m_ticks.fill(color);
    redraw();
    changed(QStringLiteral("ForeColor"));
}

void ByteRateTransferX::setFont(const QFont &font)
{
    m_frame.font = font;
    m_rateText.font = font;
    for (TextPart &l : m_scale)
        l.font = font;
    redraw();
    changed(QStringLiteral("Font"));
}

void ByteRateTransferX::setBorderStyle(qint32 style)
{
    m_frame.borderStyle = style;
    redraw();
    changed(QStringLiteral("BorderStyle"));
}

void ByteRateTransferX::setCaption(const QString &caption)
{
    m_frame.caption = caption;
    redraw();
    changed(QStringLiteral("Caption"));
}

void ByteRateTransferX::setClipControls(bool clip)
{
    m_frame.clipControls = clip;
    changed(QStringLiteral("ClipControls"));
}

void ByteRateTransferX::applyEnabled(bool enabled)
{
    m_frame.enabled = enabled;
    m_rateText.enabled = enabled;
    for (TextPart &l : m_scale)
        l.enabled = enabled;
    // Sets the tick colour for the state, but neither redraws nor notifies; setEnabled adds both,
    // and ReadProperties redraws through Resize.
    m_ticks.fill(enabled ? m_frame.foreColor : OleColors::GrayText);
}

void ByteRateTransferX::setEnabled(bool enabled)
{
    applyEnabled(enabled);
    redraw();
    changed(QStringLiteral("Enabled"));
}

void ByteRateTransferX::setPicture(const QImage &picture)
{
    m_bar.picture = picture;
    redraw();
    changed(QStringLiteral("Picture"));
}

void ByteRateTransferX::setToolTipText(const QString &text)
{
    m_frame.toolTipText = text;
    redraw();
    changed(QStringLiteral("ToolTipText"));
}

void ByteRateTransferX::setWhatsThisHelpID(qint32 id)
{
    m_frame.whatsThisHelpID = id;
    changed(QStringLiteral("WhatsThisHelpID"));
}

void ByteRateTransferX::setAppearance(qint32 appearance)
{
    m_Appearance = appearance;
    m_frame.appearance = appearance;
    redraw();
    changed(QStringLiteral("Appearance"));
}

void ByteRateTransferX::setBarBackColor(OleColor color)
{
    m_BarBackColor = color;
    m_bar.backColor = color;
    redraw();
    changed(QStringLiteral("BarBackColor"));
}

void ByteRateTransferX::setBarDrawMode(qint32 mode)
{
    m_BarDrawMode = mode;
    m_bar.drawMode = mode;
    redraw();
    changed(QStringLiteral("BarDrawMode"));
}

void ByteRateTransferX::setBarDrawStyle(qint32 style)
{
    m_BarDrawStyle = style;
    m_bar.drawStyle = style;
    redraw();
    changed(QStringLiteral("BarDrawStyle"));
}

void ByteRateTransferX::setBarFillColor(OleColor color)
{
    m_BarFillColor = color;
    m_bar.fillColor = color;
    redraw();
    changed(QStringLiteral("BarFillColor"));
}

void ByteRateTransferX::setBarFillStyle(qint32 style)
{
    m_BarFillStyle = style;
    m_bar.fillStyle = style;
    redraw();
    changed(QStringLiteral("BarFillStyle"));
}

void ByteRateTransferX::setBarForeColor(OleColor color)
{
    m_BarForeColor = color;
    m_bar.foreColor = color;
    redraw();
    changed(QStringLiteral("BarForeColor"));
}

void ByteRateTransferX::setBarTextPostion(qint32 postion)
{
    m_BarTextPostion = postion;
    // placeRateText also resets the caption to rate 0, so a shown rate is replaced until the next
    // BytestoMBPM.
    placeRateText();
    redraw();
    changed(QStringLiteral("BarTextPostion"));
}

void ByteRateTransferX::setBarTextStyle(qint32 style)
{
    m_BarTextStyle = style;
    // Shows the new style at rate 0; a style outside 0 to 11 keeps the current caption.
    applyTemplate();
    redraw();
    changed(QStringLiteral("BarTextStyle"));
}

void ByteRateTransferX::setBarTimerRate(qint32 rate)
{
    m_BarTimerRate = rate;
    // Only stored here: it takes effect in the next BytestoMBPM, so no redraw is needed.
    changed(QStringLiteral("BarTimerRate"));
}

void ByteRateTransferX::setBarAppearance(qint32 appearance)
{
    m_BarAppearance = appearance;
    m_bar.appearance = appearance;
    redraw();
    changed(QStringLiteral("BarAppearance"));
}

void ByteRateTransferX::applyTextColors()
{
    m_rateText.backColor = m_BarTextBackColor;
    m_rateText.foreColor = m_BarTextForeColor;
    for (TextPart &l : m_scale) {
        l.backColor = m_BarTextBackColor;
        l.foreColor = m_BarTextForeColor;
    }
}

void ByteRateTransferX::setBarTextBackColor(OleColor color)
{
    m_BarTextBackColor = color;
    applyTextColors();
    redraw();
    changed(QStringLiteral("BarTextBackColor"));
}

void ByteRateTransferX::setBarTextForeColor(OleColor color)
{
    m_BarTextForeColor = color;
    applyTextColors();
    redraw();
    changed(QStringLiteral("BarTextForeColor"));
}

void ByteRateTransferX::Refresh()
{
    // refreshNow may be unset, in which case Refresh does nothing.
    if (refreshNow)
        refreshNow();
}

// Rate text placing ------------------------------------------------------------------

void ByteRateTransferX::placeRateText()
{
    // This reset text is replaced by applyTemplate below for any style from 0 to 11.
    setRateCaption(kRatePrefix + QStringLiteral("0.0 MB/PM"));
    // 2595 is the middle tick, 120 the left edge of the first scale label, 5025 the last
    // tick. Any other value leaves the text where it is.
    const qint32 w = m_rateText.width;
    static const qint32 tops[3] = {1155, 1425, 1695};
    const qint32 p = m_BarTextPostion;
    // Positions 0 to 8 form 3 columns of 3 rows: column p/3, row p%3. For example, 5 gives column
    // 1, left aligned at 120, top 1695; 7 gives column 2, right aligned with left 5025 - w, top
    // 1425.
    if (p >= 0 && p <= 8) {
        const qint32 column = p / 3;
        m_rateText.top = tops[p % 3];
        if (column == 0) {
            m_rateText.alignment = AlignCenter;
            m_rateText.left = 2595 - w / 2;
        } else if (column == 1) {
            m_rateText.alignment = AlignLeft;
            m_rateText.left = 120;
        } else {
            m_rateText.alignment = AlignRight;
            m_rateText.left = 5025 - w;
        }
    }
    applyTemplate();
}

void ByteRateTransferX::applyTemplate()
{
    if (const auto text = templateText(m_BarTextStyle))
        setRateCaption(*text);
}

void ByteRateTransferX::setRateCaption(const QString &text)
{
    // An unchanged caption neither redraws nor raises Change, so repeated equal rates stay quiet.
    if (m_rateText.caption == text)
        return;
    m_rateText.caption = text;
    redraw();
    // Change passes raise even on a disabled frame.
    raise(Change, QStringLiteral("Change"));
}

std::optional<QString> ByteRateTransferX::templateText(qint32 style)
{
    return rateText(style, 0.0);
}

std::optional<QString> ByteRateTransferX::rateText(qint32 style, double rate)
{
    if (style < 0 || style > 11)
        return std::nullopt;
    // Styles 0 to 5 begin "Transfer Rate  ", 6 to 11 do not; within each half the first
    // three have one decimal, the last three none; the unit runs " MB/PM", " MB", none.
    const bool withText = style < 6;
    const bool withPoint = (style % 6) < 3;
    static const char *const units[3] = {" MB/PM", " MB", ""};
    QString text = withText ? kRatePrefix : QString();
    text += withPoint ? oneDecimal(rate) : wholeNumber(rate);
    text += QLatin1String(units[style % 3]);
    return text;
}

QString ByteRateTransferX::oneDecimal(double value)
{
    const double tenths = value * 10;
    // When value*10 overflows or the value is infinite or NaN, the value is used unrounded. For
    // example, 2.56 gives 25.6, rounds to 26, and prints "2.6".
    const double rounded = std::isfinite(tenths) ? std::round(tenths) / 10 : value;
    return QString::number(noNegativeZero(rounded), 'f', 1);
}

QString ByteRateTransferX::wholeNumber(double value)
{
    // std::round rounds halves away from zero before formatting, so 2.5 prints "3" and -0.4
    // becomes -0 and then "0".
    return QString::number(noNegativeZero(std::round(value)), 'f', 0);
}

// The rate ---------------------------------------------------------------------------

double ByteRateTransferX::rateOf(double bytes, qint32 timerRate)
{
    // Timer rates 1 to 5 multiply by 60 divided by the rate: 2 multiplies by 30 and 5 by 12. Any
    // other timer rate gives 0.
    double perMinute = 0;
    switch (timerRate) {
    case 1:
        perMinute = bytes * 60;
        break;
    case 2:
        perMinute = bytes * 30;
        break;
    case 3:
        perMinute = bytes * 20;
        break;
    case 4:
        perMinute = bytes * 15;
        break;
    case 5:
        perMinute = bytes * 12;
        break;
    default:
        perMinute = 0;
    }
    return perMinute / BytesPerMegabyte;
}

double ByteRateTransferX::scaleMaximumFor(double rate)
{
    // Returns the first doubling step at or above the rate: 50 gives 96 and 12 gives 12. Above
    // 12288, or for a negative rate, it returns rate + 1; NaN stays NaN.
    static const double steps[] = {12, 24, 48, 96, 192, 384, 768, 1536, 3072, 6144, 12288};
    if (rate >= 0)
        for (const double s : steps)
            if (s >= rate)
                return s;
    return rate + 1;
}

void ByteRateTransferX::setScaleLabels(double maximum)
{
    m_bar.scaleWidth = maximum;
    // Label 0 keeps "0". A maximum of 96 gives 16, 32, 48, 64, 80, 96.
    for (int i = 1; i <= 6; ++i)
        m_scale[size_t(i)].caption = wholeNumber(maximum * i / 6);
}

double ByteRateTransferX::BytestoMBPM(double accumulatedBytes)
{
    double rate = rateOf(accumulatedBytes, m_BarTimerRate);
    double maximum = scaleMaximumFor(rate);
    // A rate that is no number, or one that leaves no scale (a maximum of 0 or below),
    // is a failed step: the meter shows a rate of 0 rather than dividing by nothing.
    if (!std::isfinite(rate) || !std::isfinite(maximum) || maximum <= 0) {
        // For example, a rate of -5 gives a maximum of -4, which is caught here and becomes a rate
        // of 0 on a scale of 12.
        rate = 0;
        maximum = scaleMaximumFor(0);
    }
    if (const auto text = rateText(m_BarTextStyle, rate))
        setRateCaption(*text);
    setScaleLabels(maximum);
    // A rate of 0 shows no bar at all rather than an empty one.
    m_bar.hasBar = rate != 0;
    m_bar.bar = m_bar.hasBar ? rate : 0;
    redraw();
    // The result is returned as 0; the rate itself reaches the caller only through the caption and
    // the bar.
    return 0;
}

// Events -----------------------------------------------------------------------------

void ByteRateTransferX::partClick(PartKind, int)
{
    raise(Click, QStringLiteral("Click"));
}

void ByteRateTransferX::partDblClick(PartKind, int)
{
    raise(DblClick, QStringLiteral("DblClick"));
}

void ByteRateTransferX::partMouse(EventId event, PartKind, int, qint16 button, qint16 shift,
                                  float x, float y)
{
    static const QString names[] = {QStringLiteral("MouseDown"), QStringLiteral("MouseMove"),
                                    QStringLiteral("MouseUp")};
    // The range check and the index below need MouseDown, MouseMove and MouseUp to be consecutive
    // values of EventId.
    if (event < MouseDown || event > MouseUp)
        return;
    raise(event, names[event - MouseDown],
          {QVariant::fromValue(button), QVariant::fromValue(shift), x, y});
}

void ByteRateTransferX::barPainted()
{
    // Paint goes straight to the site and skips raise, so it is reported even while disabled.
    m_site.eventRaised(Paint, QStringLiteral("Paint"), {});
}

void ByteRateTransferX::changed(const QString &property)
{
    m_site.propertyChanged(property);
}

void ByteRateTransferX::redraw()
{
    // looksChanged may be unset, and then nothing is repainted.
    if (looksChanged)
        looksChanged();
}

void ByteRateTransferX::raise(EventId id, const QString &name, const QVariantList &arguments)
{
    // A disabled frame takes no mouse input for itself or its parts.
    if (id != Change && !m_frame.enabled)
        return;
    // Click, DblClick, Change and the mouse events all reach the site through here.
    m_site.eventRaised(id, name, arguments);
}
