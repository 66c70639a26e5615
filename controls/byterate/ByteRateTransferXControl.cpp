/*
 * Connects the meter to a host. The constructor builds the table of properties and methods,
 * creates the view window for the meter, routes the meter's two drawing callbacks to that view and
 * then runs Initialize. Each table entry pairs a member id and name with lambdas that call the
 * meter's getter or setter. The BytestoMBPM entry also checks and converts its argument before it
 * calls the meter. The destructor breaks the links between meter and view before it removes the
 * window, and it waits to delete the window if the window is in the middle of an event.
 */
#include "ByteRateTransferXControl.h"

#include "ByteRateTransferXView.h"
#include "ValueCoercion.h"

// ControlBase is built before m_meter, so site() is ready when the meter takes its site reference.
ByteRateTransferXControl::ByteRateTransferXControl(Kestrel::Site *site)
    : ControlBase(QStringLiteral("ByteRateTransferX"), site), m_meter(this->site())
{
    // The member table holds only lambdas that point into m_meter, so it can be built before the
    // view exists.
    buildMembers();
    // The view keeps a raw pointer to m_meter and reads all its state from it. sync() runs inside
    // the view's own constructor, so the window opens already showing the meter's defaults.
    m_view = new ByteRateTransferXView(&m_meter);
    // m_view is a QPointer, so it becomes null if the window is destroyed somewhere else; the
    // check stops the meter from reaching a deleted widget.
    m_meter.looksChanged = [this] {
        if (m_view)
            m_view->sync();
    };
    m_meter.refreshNow = [this] {
        if (m_view)
            m_view->refresh();
    };
    // Initialize runs last, after both callbacks are set, so any look change it announces reaches
    // the view.
    m_meter.Initialize();
}

ByteRateTransferXControl::~ByteRateTransferXControl()
{
    // The callbacks are cleared first, so meter calls made during teardown can no longer reach the
    // view.
    m_meter.looksChanged = nullptr;
    m_meter.refreshNow = nullptr;
    if (m_view) {
        // After detach the view holds no meter. Its bar paints a plain button colour and its mouse
        // handler swallows events, so a window kept alive by deleteLater never touches the meter,
        // which is destroyed with this object.
        m_view->detach();
        // Deleting a widget inside its own event filter would leave Qt unwinding through a dead
        // object. In that case the window is hidden, taken out of the host's widget tree, and left
        // for the event loop to delete after the handler returns.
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

// Returns null once the window has been destroyed.
QWidget *ByteRateTransferXControl::widget() const
{
    return m_view.data();
}

void ByteRateTransferXControl::buildMembers()
{
    // The lambdas capture only this pointer to the control's own meter, never the control itself.
    ByteRateTransferX *m = &m_meter;
    auto &t = m_members;
    // The three help texts are shared by the frame and bar colour entries and by both appearance
    // entries.
    const QString backText = QStringLiteral(
        "Returns/sets the background color used to display text and graphics in an object.");
    const QString foreText = QStringLiteral(
        "Returns/sets the foreground color used to display text and graphics in an object.");
    const QString appearanceText = QStringLiteral(
        "Returns/sets whether or not an object is painted at run time with 3-D effects.");

    addShowAbout(QStringLiteral("Show About"));
    t.addColor(
        idBackColor, QStringLiteral("BackColor"), [m] { return m->BackColor(); },
        [m](OleColor v) { m->setBackColor(v); }, backText);
    t.addColor(
        idForeColor, QStringLiteral("ForeColor"), [m] { return m->ForeColor(); },
        [m](OleColor v) { m->setForeColor(v); }, foreText);
    t.addFont(
        idFont, QStringLiteral("Font"), [m] { return m->Font(); },
        [m](const QFont &v) { m->setFont(v); }, QStringLiteral("Returns a Font object."));
    t.addLong(
        idBorderStyle, QStringLiteral("BorderStyle"), QStringLiteral("Border_Style"),
        [m] { return m->BorderStyle(); }, [m](qint32 v) { m->setBorderStyle(v); },
        QStringLiteral("Returns/sets the border style for an object."));
    t.addMethod(
        idRefresh, QStringLiteral("Refresh"), [m] { m->Refresh(); },
        QStringLiteral("Forces a complete repaint of a object."));
    // A method entry: name, return type, one declared parameter, a handler and a help text.
    t.addMethod(
        idBytestoMBPM, QStringLiteral("BytestoMBPM"), QStringLiteral("Double"),
        {QStringLiteral("ByRef Accumulated_Bytes_In_BarTimerRate As Double")},
        [m](const QVariantList &arguments) {
            // Any argument count other than exactly one is rejected before the meter is touched.
            if (arguments.size() != 1)
                return ControlErrors::raise(Kestrel::Error::WrongArguments);
            double bytes = 0;
            if (const qint32 e = ValueCoercion::toDouble(arguments.first(), bytes))
                return ControlErrors::raise(e);
            // The meter's return value is passed back to the host as the method's result.
            return ControlErrors::value(m->BytestoMBPM(bytes));
        },
        QStringLiteral("Pass a Double in bytes gatherd in barTimerRate, Double is returned zero"));
    t.addString(
        idCaption, QStringLiteral("Caption"), [m] { return m->Caption(); },
        [m](const QString &v) { m->setCaption(v); },
        QStringLiteral(
            "Returns/sets the text displayed in an object's title bar or below an object's icon."));
    t.addBoolean(
        idClipControls, QStringLiteral("ClipControls"), [m] { return m->ClipControls(); },
        [m](bool v) { m->setClipControls(v); },
        QStringLiteral("Determines whether graphics methods in Paint events repaint the entire "
                       "object or only newly exposed areas."));
    t.addBoolean(
        idEnabled, QStringLiteral("Enabled"), [m] { return m->Enabled(); },
        [m](bool v) { m->setEnabled(v); },
        QStringLiteral("Returns/sets a value that determines whether an object can respond to "
                       "user-generated events."));
    t.addPicture(
        idPicture, QStringLiteral("Picture"), [m] { return m->Picture(); },
        [m](const QImage &v) { m->setPicture(v); },
        QStringLiteral("Returns/sets a graphic to be displayed in a control."));
    t.addString(
        idToolTipText, QStringLiteral("ToolTipText"), [m] { return m->ToolTipText(); },
        [m](const QString &v) { m->setToolTipText(v); },
        QStringLiteral("Returns/sets the text displayed when the mouse is paused over the "
                       "control."));
    t.addLong(
        idWhatsThisHelpID, QStringLiteral("WhatsThisHelpID"), QStringLiteral("Long"),
        [m] { return m->WhatsThisHelpID(); }, [m](qint32 v) { m->setWhatsThisHelpID(v); },
        QStringLiteral("Returns/sets an associated context number for an object."));
    t.addLong(
        idAppearance, QStringLiteral("Appearance"), QStringLiteral("Appear_Rance"),
        [m] { return m->Appearance(); }, [m](qint32 v) { m->setAppearance(v); }, appearanceText);
    t.addColor(
        idBarBackColor, QStringLiteral("BarBackColor"), [m] { return m->BarBackColor(); },
        [m](OleColor v) { m->setBarBackColor(v); }, backText);
    t.addLong(
        idBarDrawMode, QStringLiteral("BarDrawMode"), QStringLiteral("Prog_Drawmode"),
        [m] { return m->BarDrawMode(); }, [m](qint32 v) { m->setBarDrawMode(v); },
        QStringLiteral("Sets the draw mode of the bar"));
    t.addLong(
        idBarDrawStyle, QStringLiteral("BarDrawStyle"), QStringLiteral("Prog_DrawStyle"),
        [m] { return m->BarDrawStyle(); }, [m](qint32 v) { m->setBarDrawStyle(v); },
        QStringLiteral("Sets the draw style used to display the bar"));
    t.addColor(
        idBarFillColor, QStringLiteral("BarFillColor"), [m] { return m->BarFillColor(); },
        [m](OleColor v) { m->setBarFillColor(v); },
        QStringLiteral("Returns/sets the color used to fill in shapes, circles, and boxes."));
    t.addLong(
        idBarFillStyle, QStringLiteral("BarFillStyle"), QStringLiteral("Prog_FillStyle"),
        [m] { return m->BarFillStyle(); }, [m](qint32 v) { m->setBarFillStyle(v); },
        QStringLiteral("Sets the fill style used in the bar"));
    t.addColor(
        idBarForeColor, QStringLiteral("BarForeColor"), [m] { return m->BarForeColor(); },
        [m](OleColor v) { m->setBarForeColor(v); }, foreText);
    t.addLong(
        idBarTextPostion, QStringLiteral("BarTextPostion"), QStringLiteral("Align_Scale"),
        [m] { return m->BarTextPostion(); }, [m](qint32 v) { m->setBarTextPostion(v); },
        QStringLiteral("Sets the text postion on the scale"));
    t.addLong(
        idBarTextStyle, QStringLiteral("BarTextStyle"), QStringLiteral("Rate_S_Style"),
        [m] { return m->BarTextStyle(); }, [m](qint32 v) { m->setBarTextStyle(v); },
        QStringLiteral("Sets text style of dsiplay"));
    t.addLong(
        idBarTimerRate, QStringLiteral("BarTimerRate"), QStringLiteral("tmr_Rate"),
        [m] { return m->BarTimerRate(); }, [m](qint32 v) { m->setBarTimerRate(v); },
        QStringLiteral("The number of Seconds used to accumulate the bytes passed"));
    t.addLong(
        idBarAppearance, QStringLiteral("BarAppearance"), QStringLiteral("R_Appear_Rance"),
        [m] { return m->BarAppearance(); }, [m](qint32 v) { m->setBarAppearance(v); },
        appearanceText);
    t.addColor(
        idBarTextBackColor, QStringLiteral("BarTextBackColor"),
        [m] { return m->BarTextBackColor(); }, [m](OleColor v) { m->setBarTextBackColor(v); },
        backText);
    t.addColor(
        idBarTextForeColor, QStringLiteral("BarTextForeColor"),
        [m] { return m->BarTextForeColor(); }, [m](OleColor v) { m->setBarTextForeColor(v); },
        foreText);
    // These three entries are marked as design-time-only once their getters and setters are in
    // place.
    for (const qint32 id : {idBarTextPostion, idBarTextStyle, idBarTimerRate})
        m_members.setDesignTimeOnly(id);

    // The four mouse arguments match, in order, the button, shift, x and y that the view passes to
    // partMouse.
    const QStringList mouseArguments = {
        QStringLiteral("Button As Integer"), QStringLiteral("Shift As Integer"),
        QStringLiteral("x As Single"), QStringLiteral("y As Single")};
    // The event ids are the meter's EventId values, so the id the meter raises and the name the
    // host sees stay paired.
    m_events = {{ByteRateTransferX::Click, QStringLiteral("Click"), {}},
                {ByteRateTransferX::DblClick, QStringLiteral("DblClick"), {}},
                {ByteRateTransferX::MouseDown, QStringLiteral("MouseDown"), mouseArguments},
                {ByteRateTransferX::MouseMove, QStringLiteral("MouseMove"), mouseArguments},
                {ByteRateTransferX::MouseUp, QStringLiteral("MouseUp"), mouseArguments},
                {ByteRateTransferX::Paint, QStringLiteral("Paint"), {}},
                {ByteRateTransferX::Change, QStringLiteral("Change"), {}}};
}
