#pragma once

#include "ControlTimer.h"
#include "Kestrel.h"
#include "OleColors.h"

#include <QFont>
#include <QString>

#include <functional>

// The animated label: a caption drawn twice, the front text over a shadow text shifted
// by 0, 15 or 30 twips. On request it "pounds": the two texts flash between two colour
// pairs at a rising rate, then settle in the pair ResetCaption chooses.
//
// This class holds the rules; PoundLabel3DXView draws it and hands it the mouse, and
// PoundLabel3DXControl puts it in a host. Positions and sizes are twips.
class PoundLabel3DX
{
public:
    // One of the two text labels: Label1 the shadow text, Label2 the front text.
    struct TextLabel
    {
        QString caption;
        OleColor foreColor = 0;
        bool enabled = true;
        qint32 alignment = 0;   // T_Align
        qint32 borderStyle = 0; // T_BorderStyle; only the front text has a border
        bool autoSize = false;
        QFont font;
        qint32 left = 0;
        qint32 top = 0;
        qint32 width = 0;
        qint32 height = 0;
    };

    // Event ids, in the order of the event interface __PoundLabel3DX.
    enum EventId : qint32
    {
        Click = 1,
        DblClick = 2,
        MouseDown = 3,
        MouseMove = 4,
        MouseUp = 5
    };

    // The longest interval the pound timer takes, in milliseconds.
    static constexpr qint64 TimerLimit = 65535;
    // The caption a stored control without one shows.
    static QString defaultCaption() { return QStringLiteral("PoundLabel3D"); }

    // A control as created: resting, the new-control values in place.
    PoundLabel3DX(Kestrel::Site &site, ControlTimer &timer);

    // Lifecycle (no change notices).
    void Initialize();
    void InitProperties();
    void ReadProperties(const Kestrel::PropertyBag &store);
    void WriteProperties(Kestrel::PropertyBag &store) const;
    void Resize();
    // The host gave the control a new size; lays it out.
    void setSize(qint32 widthTwips, qint32 heightTwips);
    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }

    // Properties: every write ends with a change notice naming the property.
    bool Enabled() const { return m_Label1.enabled; }
    void setEnabled(bool enabled);
    QFont FontShadow() const { return m_Label1.font; }
    void setFontShadow(const QFont &font);
    QFont FontFront() const { return m_Label2.font; }
    void setFontFront(const QFont &font);
    QString Caption() const { return m_Label1.caption; }
    void setCaption(const QString &caption);
    qint32 Alignment() const { return m_Label1.alignment; }
    void setAlignment(qint32 alignment);
    OleColor BackColor() const { return m_BackColor; }
    void setBackColor(OleColor color);
    qint32 BorderStyle() const { return m_Label2.borderStyle; }
    void setBorderStyle(qint32 style);
    // ForeColor and ForeColorShadow read the texts' current colours, which a pound changes.
    OleColor ForeColor() const { return m_Label2.foreColor; }
    void setForeColor(OleColor color);
    OleColor ForeColorShadow() const { return m_Label1.foreColor; }
    void setForeColorShadow(OleColor color);
    OleColor ForeColorPound() const { return m_ForeColorPound; }
    void setForeColorPound(OleColor color);
    OleColor BackColorPound() const { return m_BackColorPound; }
    void setBackColorPound(OleColor color);
    OleColor BackColorPoundShadow() const { return m_BackColorPoundShadow; }
    void setBackColorPoundShadow(OleColor color);
    OleColor ForeColorPoundShadow() const { return m_ForeColorPoundShadow; }
    void setForeColorPoundShadow(OleColor color);
    qint32 Postion() const { return m_Postion; }
    void setPostion(qint32 postion);
    qint32 CountBox() const { return m_CountBox; }
    void setCountBox(qint32 countBox);
    qint32 ResetCaption() const { return m_ResetCaption; }
    void setResetCaption(qint32 resetCaption);
    qint32 DeLay1() const { return m_DeLay1; }
    // Also puts the value in the timer at once. Returns 0, or 380 when the timer cannot
    // take it (the value is kept, the timer keeps its interval, no change notice).
    qint32 setDeLay1(qint32 delay);
    qint32 DeLay2() const { return m_DeLay2; }
    void setDeLay2(qint32 delay);
    qint32 PndOn() const { return m_PndOn; }
    // Not 0 starts (or continues) the pound, 0 stops it where it is.
    void setPndOn(qint32 on);

    void Refresh();

    // One tick of the pound timer.
    void tmrPnd_Timer();

    // The front text's mouse events; coordinates in the front text's twips.
    void Label2_Click();
    void Label2_DblClick();
    void Label2_MouseDown(qint16 button, qint16 shift, float x, float y);
    void Label2_MouseMove(qint16 button, qint16 shift, float x, float y);
    void Label2_MouseUp(qint16 button, qint16 shift, float x, float y);

    const TextLabel &Label1() const { return m_Label1; }
    const TextLabel &Label2() const { return m_Label2; }
    quint8 phase() const { return m_phase; }
    QString captionCopy() const { return m_captionCopy; }
    const ControlTimer &tmrPnd() const { return m_timer; }

    // The look changed: draw again when convenient.
    std::function<void()> looksChanged;
    // Refresh: draw at once.
    std::function<void()> refreshNow;

private:
    void changed(const QString &property);
    void redraw();
    // False (and the interval unchanged) when the timer cannot take the value.
    bool setTimerInterval(qint64 milliseconds);
    void raise(EventId id, const QString &name, const QVariantList &arguments = {});

    Kestrel::Site &m_site;
    ControlTimer &m_timer;

    TextLabel m_Label1; // shadow text
    TextLabel m_Label2; // front text
    OleColor m_BackColor = OleColors::ButtonFace;
    qint32 m_width = 0;
    qint32 m_height = 0;

    qint32 m_Postion = 1;
    qint32 m_CountBox = 20;
    qint32 m_ResetCaption = 1;
    qint32 m_DeLay1 = 320;
    qint32 m_DeLay2 = 320;
    qint32 m_PndOn = 0;
    quint8 m_phase = 0;
    QString m_captionCopy;

    // The stored colours.
    OleColor m_ForeColor = OleColors::rgb(255, 255, 255);
    OleColor m_ForeColorShadow = OleColors::rgb(0, 0, 0);
    OleColor m_ForeColorPound = OleColors::rgb(192, 0, 192);
    OleColor m_ForeColorPoundShadow = OleColors::rgb(64, 0, 64);
    OleColor m_BackColorPound = OleColors::ButtonFace;
    OleColor m_BackColorPoundShadow = OleColors::ButtonFace;
};
