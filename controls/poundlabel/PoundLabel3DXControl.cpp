/*
 * Connects the label's state object to a host. It owns the pound timer and the label, creates the
 * window that draws the label and feeds it the mouse, and publishes the label's getters and
 * setters as numbered members along with its five events. The label asks for drawing through the
 * looksChanged and refreshNow callbacks set here, which reach the window only while it exists.
 * Teardown silences the timer and the callbacks before the window is detached and freed, so no
 * late tick or paint reaches a label being destroyed.
 */
#include "PoundLabel3DXControl.h"

#include "PoundLabel3DXView.h"

// m_timer is declared before m_label, so the timer exists when the label takes a reference to it.
// When the caller passes none, a QtControlTimer is made.
PoundLabel3DXControl::PoundLabel3DXControl(Kestrel::Site *site, std::unique_ptr<ControlTimer> timer)
    : ControlBase(QStringLiteral("PoundLabel3DX"), site),
      m_timer(timer ? std::move(timer) : std::make_unique<QtControlTimer>()),
      m_label(this->site(), *m_timer)
{
    buildMembers();
    // The window keeps a pointer to the label until detach clears it in the destructor.
    m_view = new PoundLabel3DXView(&m_label);
    m_label.looksChanged = [this] {
        // m_view is a QPointer, so the check skips drawing once the window has been deleted.
        if (m_view)
            m_view->update();
    };
    m_label.refreshNow = [this] {
        if (m_view)
            m_view->repaint();
    };
    // A new control's size: 2400 x 480 twips.
    m_view->resize(160, 32);
    // The label is sized directly because resizing a hidden widget does not deliver its resize
    // event at once.
    m_label.setSize(m_view->width() * PoundLabel3DXView::TwipsPerPixel,
                    m_view->height() * PoundLabel3DXView::TwipsPerPixel);
    // Initialize then lays the texts out for that size.
    m_label.Initialize();
}

PoundLabel3DXControl::~PoundLabel3DXControl()
{
    // Turning the timer off and clearing its callback first keeps a pending tick from reaching the
    // label during teardown.
    m_timer->setEnabled(false);
    m_timer->timeout = nullptr;
    m_label.looksChanged = nullptr;
    m_label.refreshNow = nullptr;
    if (m_view) {
        // After detach, the window paints only a plain button-coloured fill and ignores the mouse.
        m_view->detach();
        // Deleting the widget inside one of its own handlers would free it while Qt is still using
        // it. deleteLater waits until control returns to the event loop, and hiding and
        // unparenting keep the widget out of the host meanwhile.
        if (m_view->handlingEvent()) {
            // Destroyed from an event the window raised: let the window go afterwards.
            m_view->hide();
            m_view->setParent(nullptr);
            m_view->deleteLater();
        } else {
            delete m_view.data();
        }
    }
}

QWidget *PoundLabel3DXControl::widget() const
{
    return m_view.data();
}

void PoundLabel3DXControl::Resize()
{
    // Converts the window's pixel size to twips. Without a window, the label lays itself out again
    // with its last size.
    if (m_view)
        m_label.setSize(m_view->width() * PoundLabel3DXView::TwipsPerPixel,
                        m_view->height() * PoundLabel3DXView::TwipsPerPixel);
    else
        m_label.Resize();
}

void PoundLabel3DXControl::buildMembers()
{
    // Every accessor captures a raw pointer to m_label, which stays valid for the life of this
    // control, since the control owns the label.
    PoundLabel3DX *l = &m_label;
    auto &t = m_members;
    addShowAbout();
    t.addBoolean(
        idEnabled, QStringLiteral("Enabled"), [l] { return l->Enabled(); },
        [l](bool v) { l->setEnabled(v); });
    t.addFont(
        idFontShadow, QStringLiteral("FontShadow"), [l] { return l->FontShadow(); },
        [l](const QFont &v) { l->setFontShadow(v); });
    t.addFont(
        idFontFront, QStringLiteral("FontFront"), [l] { return l->FontFront(); },
        [l](const QFont &v) { l->setFontFront(v); });
    t.addMethod(idRefresh, QStringLiteral("Refresh"), [l] { l->Refresh(); });
    t.addString(
        idCaption, QStringLiteral("Caption"), [l] { return l->Caption(); },
        [l](const QString &v) { l->setCaption(v); });
    t.addLong(
        idAlignment, QStringLiteral("Alignment"), QStringLiteral("T_Align"),
        [l] { return l->Alignment(); }, [l](qint32 v) { l->setAlignment(v); });
    t.addColor(
        idBackColor, QStringLiteral("BackColor"), [l] { return l->BackColor(); },
        [l](OleColor v) { l->setBackColor(v); });
    t.addLong(
        idBorderStyle, QStringLiteral("BorderStyle"), QStringLiteral("T_BorderStyle"),
        [l] { return l->BorderStyle(); }, [l](qint32 v) { l->setBorderStyle(v); });

    // The same help text is reused: foreText for ForeColor and ForeColorShadow, and borderText for
    // ForeColorPound and ForeColorPoundShadow.
    const QString foreText = QStringLiteral(
        "Returns/sets the foreground color used to display text and graphics in an object.");
    const QString borderText = QStringLiteral("Returns/sets the color of an object's border.");
    t.addColor(
        idForeColor, QStringLiteral("ForeColor"), [l] { return l->ForeColor(); },
        [l](OleColor v) { l->setForeColor(v); }, foreText);
    t.addColor(
        idForeColorShadow, QStringLiteral("ForeColorShadow"), [l] { return l->ForeColorShadow(); },
        [l](OleColor v) { l->setForeColorShadow(v); }, foreText);
    t.addColor(
        idForeColorPound, QStringLiteral("ForeColorPound"), [l] { return l->ForeColorPound(); },
        [l](OleColor v) { l->setForeColorPound(v); }, borderText);
    t.addColor(
        idBackColorPound, QStringLiteral("BackColorPound"), [l] { return l->BackColorPound(); },
        [l](OleColor v) { l->setBackColorPound(v); },
        QStringLiteral(
            "Returns/sets the background color used to display text and graphics in an object."));
    t.addColor(
        idBackColorPoundShadow, QStringLiteral("BackColorPoundShadow"),
        [l] { return l->BackColorPoundShadow(); },
        [l](OleColor v) { l->setBackColorPoundShadow(v); });
    t.addColor(
        idForeColorPoundShadow, QStringLiteral("ForeColorPoundShadow"),
        [l] { return l->ForeColorPoundShadow(); },
        [l](OleColor v) { l->setForeColorPoundShadow(v); }, borderText);
    t.addLong(
        idPostion, QStringLiteral("Postion"), QStringLiteral("T_Postion"),
        [l] { return l->Postion(); }, [l](qint32 v) { l->setPostion(v); },
        QStringLiteral("Sets the 3D effect"));
    t.addLong(
        idCountBox, QStringLiteral("CountBox"), QStringLiteral("T_CountBox"),
        [l] { return l->CountBox(); }, [l](qint32 v) { l->setCountBox(v); },
        QStringLiteral("Sets the subtraction from the pounder"));
    t.addLong(
        idResetCaption, QStringLiteral("ResetCaption"), QStringLiteral("T_ResetCaption"),
        [l] { return l->ResetCaption(); }, [l](qint32 v) { l->setResetCaption(v); },
        QStringLiteral("Set the caption back to the back or fore color"));
    // Unlike the other setters, the DeLay1 setter hands the result of setDeLay1 back to the member
    // table.
    t.addLong(
        idDeLay1, QStringLiteral("DeLay1"), QStringLiteral("T_DeLay1"), [l] { return l->DeLay1(); },
        [l](qint32 v) { return l->setDeLay1(v); },
        QStringLiteral("Sets the pound effect the first time called"));
    t.addLong(
        idDeLay2, QStringLiteral("DeLay2"), QStringLiteral("T_DeLay2"), [l] { return l->DeLay2(); },
        [l](qint32 v) { l->setDeLay2(v); },
        QStringLiteral("Sets the pound effect the second time called"));
    t.addLong(
        idPndOn, QStringLiteral("PndOn"), QStringLiteral("T_switch"), [l] { return l->PndOn(); },
        [l](qint32 v) { l->setPndOn(v); }, QStringLiteral("Turns on the pound label"));

    // The argument names follow the order in which the label raises the mouse values: button,
    // shift, x, y.
    const QStringList mouseArguments = {
        QStringLiteral("Button As Integer"), QStringLiteral("Shift As Integer"),
        QStringLiteral("x As Single"), QStringLiteral("y As Single")};
    // The ids are the label's EventId values, so each event the label raises matches one of these
    // entries.
    m_events = {{PoundLabel3DX::Click, QStringLiteral("Click"), {}},
                {PoundLabel3DX::DblClick, QStringLiteral("DblClick"), {}},
                {PoundLabel3DX::MouseDown, QStringLiteral("MouseDown"), mouseArguments},
                {PoundLabel3DX::MouseMove, QStringLiteral("MouseMove"), mouseArguments},
                {PoundLabel3DX::MouseUp, QStringLiteral("MouseUp"), mouseArguments}};
}
