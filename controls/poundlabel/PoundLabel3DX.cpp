/*
 * Keeps the state of a label drawn as two stacked texts, a shadow text (m_Label1) and a front text
 * (m_Label2), and animates them with a timer supplied by the host. Property setters and the
 * property-bag read and write change the fields, then ask for a redraw through looksChanged and
 * report the property name to the site. The setters for the pound colours, CountBox, ResetCaption,
 * DeLay2 and PndOn skip the redraw, since they change no drawn field. Resize lays both texts over
 * the whole control and offsets them by Postion. Setting PndOn enables the timer, whose ticks run
 * tmrPnd_Timer until the pound ends; front-text mouse events reach the site through raise only
 * while the front text is enabled.
 */
#include "PoundLabel3DX.h"

#include "StoreValues.h"

using namespace StoreValues;

// Both texts start in the stored default colours and the container's font. The timer stays off,
// with the DeLay1 default as its interval, until PndOn is set, and each of its ticks runs
// tmrPnd_Timer on this object.
PoundLabel3DX::PoundLabel3DX(Kestrel::Site &site, ControlTimer &timer)
    : m_site(site), m_timer(timer)
{
    m_Label1.foreColor = m_ForeColorShadow;
    m_Label2.foreColor = m_ForeColor;
    m_Label1.font = m_Label2.font = m_site.ambientFont();
    m_timer.setEnabled(false);
    m_timer.setInterval(m_DeLay1);
    m_timer.timeout = [this] { tmrPnd_Timer(); };
}

void PoundLabel3DX::Initialize()
{
    // Uses the size given earlier through setSize; with none, both texts are 0 x 0 twips.
    Resize();
}

void PoundLabel3DX::InitProperties()
{
    // The caption starts as the site's extender name, also kept in m_captionCopy. The timer
    // interval goes back to 320 without the timer being started.
    m_captionCopy = m_site.extenderName();
    m_Label1.caption = m_captionCopy;
    m_Label2.caption = m_captionCopy;
    m_Postion = 1;
    m_Label1.font = m_Label2.font = m_site.ambientFont();
    m_CountBox = 20;
    m_ResetCaption = 1;
    m_DeLay1 = 320;
    m_DeLay2 = 320;
    m_PndOn = 0;
    setTimerInterval(320);
    Resize();
}

void PoundLabel3DX::ReadProperties(const Kestrel::PropertyBag &store)
{
    const QFont containerFont = m_site.ambientFont();

    // A missing entry falls back to the default given with it, and fonts fall back to the
    // container's font. Enabled, Caption, Alignment and AutoSize are stored once and applied to
    // both texts, while the two fonts are stored separately.
    m_Label1.enabled = readBoolean(store, QStringLiteral("Enabled"), true);
    m_Label2.enabled = readBoolean(store, QStringLiteral("Enabled"), true);
    m_Label1.caption = readText(store, QStringLiteral("Caption"), defaultCaption());
    m_Label2.caption = readText(store, QStringLiteral("Caption"), defaultCaption());
    m_Label1.alignment = readLong(store, QStringLiteral("Alignment"), 0);
    m_Label2.alignment = readLong(store, QStringLiteral("Alignment"), 0);
    m_Label1.font = readFont(store, QStringLiteral("FontShadow"), containerFont);
    m_Label2.font = readFont(store, QStringLiteral("FontFront"), containerFont);
    m_Label2.borderStyle = readLong(store, QStringLiteral("BorderStyle"), 0);
    m_BackColor = readColor(store, QStringLiteral("BackColor"), OleColors::ButtonFace);
    m_Postion = readLong(store, QStringLiteral("Postion"), 1);
    // The front text and the stored colour get the same value, so the ShowFore rest colour matches
    // what was read.
    m_Label2.foreColor = m_ForeColor = readColor(store, QStringLiteral("ForeColor"), 0);
    m_Label1.foreColor = m_ForeColorShadow =
        readColor(store, QStringLiteral("ForeColorShadow"), 0xFFFFFF);
    m_ForeColorPound = readColor(store, QStringLiteral("ForeColorPound"), 0xFFFFFF);
    m_BackColorPound = readColor(store, QStringLiteral("BackColorPound"), OleColors::ButtonFace);
    m_BackColorPoundShadow =
        readColor(store, QStringLiteral("BackColorPoundShadow"), OleColors::ButtonFace);
    // A stored delay the timer cannot take leaves the interval as it is.
    setTimerInterval(readLong(store, QStringLiteral("DeLay1"), 320));
    m_ForeColorPoundShadow = readColor(store, QStringLiteral("ForeColorPoundShadow"), 0xFFFFFF);
    m_Label1.autoSize = readBoolean(store, QStringLiteral("AutoSize"), false);
    m_Label2.autoSize = readBoolean(store, QStringLiteral("AutoSize"), false);
    m_CountBox = readLong(store, QStringLiteral("CountBox"), 20);
    m_ResetCaption = readLong(store, QStringLiteral("ResetCaption"), 1);
    m_DeLay1 = readLong(store, QStringLiteral("DeLay1"), 320);
    m_DeLay2 = readLong(store, QStringLiteral("DeLay2"), 320);
    // Only stored: a control saved while pounding rests until PndOn is set again.
    m_PndOn = readLong(store, QStringLiteral("PndOn"), 0);
    // Lays the texts out again because Postion may have changed.
    Resize();
}

void PoundLabel3DX::WriteProperties(Kestrel::PropertyBag &store) const
{
    const QFont containerFont = m_site.ambientFont();

    // Values shared by both texts are taken from the shadow text, which every setter keeps equal
    // to the front text. BorderStyle is the exception, since only the front text has one. Each
    // write passes the same default that ReadProperties uses.
    writeBoolean(store, QStringLiteral("Enabled"), m_Label1.enabled, true);
    writeFont(store, QStringLiteral("FontShadow"), m_Label1.font, containerFont);
    writeFont(store, QStringLiteral("FontFront"), m_Label2.font, containerFont);
    writeText(store, QStringLiteral("Caption"), m_Label1.caption, defaultCaption());
    writeLong(store, QStringLiteral("Alignment"), m_Label1.alignment, 0);
    writeColor(store, QStringLiteral("BackColor"), m_BackColor, OleColors::ButtonFace);
    writeLong(store, QStringLiteral("Postion"), m_Postion, 1);
    writeLong(store, QStringLiteral("BorderStyle"), m_Label2.borderStyle, 0);
    writeColor(store, QStringLiteral("ForeColor"), m_Label2.foreColor, 0);
    writeColor(store, QStringLiteral("ForeColorShadow"), m_Label1.foreColor, 0xFFFFFF);
    writeColor(store, QStringLiteral("ForeColorPound"), m_ForeColorPound, 0xFFFFFF);
    writeColor(store, QStringLiteral("BackColorPound"), m_BackColorPound, OleColors::ButtonFace);
    writeColor(store, QStringLiteral("BackColorPoundShadow"), m_BackColorPoundShadow,
               OleColors::ButtonFace);
    writeColor(store, QStringLiteral("ForeColorPoundShadow"), m_ForeColorPoundShadow, 0xFFFFFF);
    writeBoolean(store, QStringLiteral("AutoSize"), m_Label1.autoSize, false);
    writeLong(store, QStringLiteral("CountBox"), m_CountBox, 20);
    writeLong(store, QStringLiteral("ResetCaption"), m_ResetCaption, 1);
    writeLong(store, QStringLiteral("DeLay1"), m_DeLay1, 320);
    writeLong(store, QStringLiteral("DeLay2"), m_DeLay2, 320);
    writeLong(store, QStringLiteral("PndOn"), m_PndOn, 0);
}

void PoundLabel3DX::Resize()
{
    // Both texts fill the whole control; only their offsets differ.
    m_Label1.width = m_Label2.width = m_width;
    m_Label1.height = m_Label2.height = m_height;

    // Shadow text, then front text: left, top. Other values keep the places.
    static const struct
    {
        qint32 shadowLeft, shadowTop, frontLeft, frontTop;
    } places[] = {
        {0, 0, 0, 0},   // 0 Crush
        {15, 15, 0, 0}, // 1 LightBottomRight
        {0, 15, 15, 0}, // 2 LightBottomLeft
        {15, 0, 0, 15}, // 3 LightTopRight
        {0, 0, 15, 15}, // 4 LightTopLeft
        {30, 30, 0, 0}, // 5 HeavyBottomRight
        {0, 30, 30, 0}, // 6 HeavyBottomLeft
        {30, 0, 0, 30}, // 7 HeavyTopRight
        {0, 0, 30, 30}, // 8 HeavyTopLeft
    };
    // Postion 5, for example, puts the shadow text 30 twips right of and below the front text,
    // which sits at 0,0. A Postion outside 0 to 8 skips this, so the texts stay where the last
    // valid value put them.
    if (m_Postion >= 0 && m_Postion <= 8) {
        const auto &p = places[m_Postion];
        m_Label1.left = p.shadowLeft;
        m_Label1.top = p.shadowTop;
        m_Label2.left = p.frontLeft;
        m_Label2.top = p.frontTop;
    }
    redraw();
}

void PoundLabel3DX::setSize(qint32 widthTwips, qint32 heightTwips)
{
    m_width = widthTwips;
    m_height = heightTwips;
    Resize();
}

void PoundLabel3DX::setEnabled(bool enabled)
{
    m_Label1.enabled = enabled;
    m_Label2.enabled = enabled;
    redraw();
    changed(QStringLiteral("Enabled"));
}

void PoundLabel3DX::setFontShadow(const QFont &font)
{
    m_Label1.font = font;
    redraw();
    changed(QStringLiteral("FontShadow"));
}

void PoundLabel3DX::setFontFront(const QFont &font)
{
    m_Label2.font = font;
    redraw();
    changed(QStringLiteral("FontFront"));
}

void PoundLabel3DX::setCaption(const QString &caption)
{
    // m_captionCopy holds the last caption set here or by InitProperties; ReadProperties leaves it
    // unchanged.
    m_captionCopy = caption;
    m_Label1.caption = caption;
    m_Label2.caption = caption;
    redraw();
    changed(QStringLiteral("Caption"));
}

void PoundLabel3DX::setAlignment(qint32 alignment)
{
    m_Label1.alignment = alignment;
    m_Label2.alignment = alignment;
    redraw();
    changed(QStringLiteral("Alignment"));
}

void PoundLabel3DX::setBackColor(OleColor color)
{
    m_BackColor = color;
    redraw();
    changed(QStringLiteral("BackColor"));
}

void PoundLabel3DX::setBorderStyle(qint32 style)
{
    m_Label2.borderStyle = style;
    redraw();
    changed(QStringLiteral("BorderStyle"));
}

void PoundLabel3DX::setForeColor(OleColor color)
{
    // The new colour shows at once, even during a pound, but the next tick overwrites it.
    // m_ForeColor is what ResetCaption 1 and 2 restore.
    m_Label2.foreColor = color;
    m_ForeColor = color;
    redraw();
    changed(QStringLiteral("ForeColor"));
}

void PoundLabel3DX::setForeColorShadow(OleColor color)
{
    m_Label1.foreColor = color;
    m_ForeColorShadow = color;
    redraw();
    changed(QStringLiteral("ForeColorShadow"));
}

void PoundLabel3DX::setForeColorPound(OleColor color)
{
    // Read only by later ticks of a pound, so no redraw is needed.
    m_ForeColorPound = color;
    changed(QStringLiteral("ForeColorPound"));
}

void PoundLabel3DX::setBackColorPound(OleColor color)
{
    m_BackColorPound = color;
    changed(QStringLiteral("BackColorPound"));
}

void PoundLabel3DX::setBackColorPoundShadow(OleColor color)
{
    m_BackColorPoundShadow = color;
    changed(QStringLiteral("BackColorPoundShadow"));
}

void PoundLabel3DX::setForeColorPoundShadow(OleColor color)
{
    m_ForeColorPoundShadow = color;
    changed(QStringLiteral("ForeColorPoundShadow"));
}

void PoundLabel3DX::setPostion(qint32 postion)
{
    m_Postion = postion;
    Resize();
    changed(QStringLiteral("Postion"));
}

void PoundLabel3DX::setCountBox(qint32 countBox)
{
    m_CountBox = countBox;
    changed(QStringLiteral("CountBox"));
}

void PoundLabel3DX::setResetCaption(qint32 resetCaption)
{
    m_ResetCaption = resetCaption;
    changed(QStringLiteral("ResetCaption"));
}

qint32 PoundLabel3DX::setDeLay1(qint32 delay)
{
    // The value is kept even when the timer refuses it. Only the timer interval changes; the phase
    // and colours of a running pound stay as they are.
    m_DeLay1 = delay;
    if (!setTimerInterval(delay))
        return Kestrel::Error::InvalidPropertyValue;
    changed(QStringLiteral("DeLay1"));
    return 0;
}

void PoundLabel3DX::setDeLay2(qint32 delay)
{
    m_DeLay2 = delay;
    changed(QStringLiteral("DeLay2"));
}

void PoundLabel3DX::setPndOn(qint32 on)
{
    m_PndOn = on;
    // Any nonzero value enables the timer. Stopping with 0 leaves the texts in the colours of the
    // last tick and the interval where it was, so a restart continues the quickening.
    m_timer.setEnabled(on != 0);
    changed(QStringLiteral("PndOn"));
}

void PoundLabel3DX::Refresh()
{
    // Draws at once through refreshNow when the owner has set it; otherwise does nothing.
    if (refreshNow)
        refreshNow();
}

// With DeLay1 320 and CountBox 20, the interval runs 300, 280 and so on; the fifteenth tick brings
// it to 20, which is not above CountBox, so the pound ends there. With CountBox 400 the first
// subtraction is refused and 320 is not above 400, so the pound ends after one flash. With
// CountBox 0 the interval never shrinks, and the pound runs until PndOn is set to 0.
void PoundLabel3DX::tmrPnd_Timer()
{
    // 1. Alternate the colour pairs; a pound that starts with phase 0 opens with "back".
    if (m_phase == 1) {
        m_Label2.foreColor = m_ForeColorPound;
        m_Label1.foreColor = m_ForeColorPoundShadow;
        m_phase = 0;
    } else {
        m_Label2.foreColor = m_BackColorPound;
        m_Label1.foreColor = m_BackColorPoundShadow;
        m_phase = 1;
    }
    // 2. Quicken. An interval the timer cannot take skips this step.
    setTimerInterval(qint64(m_timer.interval()) - m_CountBox);
    // 3. Go on while the interval is above CountBox.
    if (m_timer.interval() > m_CountBox) {
        redraw();
        return;
    }
    // 4. The pound ends; the next one starts from DeLay2.
    m_timer.setEnabled(false);
    // Clearing PndOn and the phase makes the next setPndOn start a fresh pound, opening with the
    // back colours at the DeLay2 interval.
    m_PndOn = 0;
    m_phase = 0;
    setTimerInterval(m_DeLay2);
    // 5. The resting colours.
    switch (m_ResetCaption) {
    case 0: // ShowNone: the caption vanishes
        // Both texts take the control's back colour and blend into the fill.
        m_Label2.foreColor = m_BackColor;
        m_Label1.foreColor = m_BackColor;
        break;
    case 1: // ShowFore
        m_Label2.foreColor = m_ForeColor;
        m_Label1.foreColor = m_ForeColorShadow;
        break;
    case 2: // ShowForeReverse
        m_Label2.foreColor = m_ForeColorShadow;
        m_Label1.foreColor = m_ForeColor;
        break;
    case 3: // ShowBack
        m_Label2.foreColor = m_BackColorPound;
        m_Label1.foreColor = m_BackColorPoundShadow;
        break;
    case 4: // ShowBackReverse
        m_Label2.foreColor = m_BackColorPoundShadow;
        m_Label1.foreColor = m_BackColorPound;
        break;
    // A ResetCaption outside 0 to 4 leaves the texts in the colours of the last tick.
    default:
        break;
    }
    redraw();
}

void PoundLabel3DX::Label2_Click()
{
    // Front-text events go to the site under the ids and names the control lists for them.
    raise(Click, QStringLiteral("Click"));
}

void PoundLabel3DX::Label2_DblClick()
{
    raise(DblClick, QStringLiteral("DblClick"));
}

void PoundLabel3DX::Label2_MouseDown(qint16 button, qint16 shift, float x, float y)
{
    // Arguments go in the order button, shift, x, y, matching the argument names the control
    // declares for these events.
    raise(MouseDown, QStringLiteral("MouseDown"),
          {QVariant::fromValue(button), QVariant::fromValue(shift), x, y});
}

void PoundLabel3DX::Label2_MouseMove(qint16 button, qint16 shift, float x, float y)
{
    raise(MouseMove, QStringLiteral("MouseMove"),
          {QVariant::fromValue(button), QVariant::fromValue(shift), x, y});
}

void PoundLabel3DX::Label2_MouseUp(qint16 button, qint16 shift, float x, float y)
{
    raise(MouseUp, QStringLiteral("MouseUp"),
          {QVariant::fromValue(button), QVariant::fromValue(shift), x, y});
}

void PoundLabel3DX::changed(const QString &property)
{
    // Tells the site which property changed. Initialize and the property-bag methods set fields
    // directly and so send no notice.
    m_site.propertyChanged(property);
}

void PoundLabel3DX::redraw()
{
    // Asks the owner to draw later. Does nothing when no owner has set looksChanged, as after the
    // control clears it on destruction.
    if (looksChanged)
        looksChanged();
}

bool PoundLabel3DX::setTimerInterval(qint64 milliseconds)
{
    // Accepts 0 to TimerLimit milliseconds. A value such as 70000, or the negative result of a
    // tick where CountBox exceeds the interval, returns false and leaves the timer untouched.
    if (milliseconds < 0 || milliseconds > TimerLimit)
        return false;
    m_timer.setInterval(int(milliseconds));
    return true;
}

void PoundLabel3DX::raise(EventId id, const QString &name, const QVariantList &arguments)
{
    // A disabled front text takes no mouse input.
    if (!m_Label2.enabled)
        return;
    m_site.eventRaised(id, name, arguments);
}
