/*
 * Presents a VerstatsX list to a host as a control whose window is a VerstatsXView. The
 * constructor registers the members and events, creates the view over the list, and connects the
 * list's three callbacks to the view's sync, rowsAdded and repaint. Each callback first checks the
 * QPointer to the view, so none runs once the view is gone. Getters read the structure that LVStat
 * returns, and setters call the list's setters. The destructor clears the callbacks, detaches the
 * view, and then deletes it now or later, depending on whether the view is still inside one of its
 * own event handlers.
 */
#include "VerstatsXControl.h"

#include "Twips.h"
#include "ValueCoercion.h"
#include "VerstatsXView.h"

// The list is built from the site that ControlBase already holds, so ControlBase must be
// constructed first. The body then runs in order: members, view, callbacks, size, and finally
// Initialize.
VerstatsXControl::VerstatsXControl(Kestrel::Site *site)
    : ControlBase(QStringLiteral("VerstatsX"), site), m_list(this->site())
{
    buildMembers();
    // The view keeps a raw pointer to m_list and reads it during its own construction, when its
    // constructor runs sync, so m_list must already exist at this point.
    m_view = new VerstatsXView(&m_list);
    // The lambdas capture this. The destructor clears them before anything else, so the list
    // cannot call back into a control that is being destroyed.
    m_list.looksChanged = [this] {
        if (m_view)
            m_view->sync();
    };
    m_list.rowsAdded = [this](int first) {
        if (m_view)
            m_view->rowsAdded(first);
    };
    m_list.refreshNow = [this] {
        if (m_view)
            m_view->repaint();
    };
    // The view has just been resized to its minimum size. The list therefore starts with that
    // size, converted from pixels to twips.
    m_list.setSize(Twips::twips(m_view->width()), Twips::twips(m_view->height()));
    // Initialize runs only after setSize, so it already sees the view's size.
    m_list.Initialize();
}

VerstatsXControl::~VerstatsXControl()
{
    // The callbacks are cleared before the view is detached or deleted. From this point, nothing
    // the list does reaches the view through them.
    m_list.looksChanged = nullptr;
    m_list.rowsAdded = nullptr;
    m_list.refreshNow = nullptr;
    if (m_view) {
        // After detach, the view's sync, rowsAdded, resizeEvent and event filter all do nothing,
        // because its control pointer is null.
        m_view->detach();
        // The control can be destroyed from inside a handler that the view's event filter is
        // running, for example during a key or mouse event. Deleting the widget then would pull it
        // out from under that running handler. Instead it is hidden and unparented at once, and
        // the event loop deletes it later.
        if (m_view->handlingEvent()) {
            m_view->hide();
            m_view->setParent(nullptr);
            m_view->deleteLater();
        } else {
            // No handler is running, so the widget can be deleted immediately.
            delete m_view.data();
        }
    }
}

// This returns null once the view has been deleted, because m_view is a QPointer.
QWidget *VerstatsXControl::widget() const
{
    return m_view.data();
}

void VerstatsXControl::Resize()
{
    // When the view exists, the list's size comes from the view's pixel size converted to twips.
    // Without a view, the list resizes by its own rules.
    if (m_view)
        m_list.setSize(Twips::twips(m_view->width()), Twips::twips(m_view->height()));
    else
        m_list.Resize();
}

// Each entry is registered with an id, a name, a getter, a setter (or a callable for methods) and
// help text. The help text given here is what the host shows for the member.
void VerstatsXControl::buildMembers()
{
    VerstatsX *l = &m_list;
    auto &t = m_members;
    // s is a reference to the list's property structure. The getters read it each time they are
    // called, so they always return the current values rather than copies taken here.
    const auto &s = m_list.LVStat();
    const QString backText = QStringLiteral(
        "Returns/sets the background color used to display text and graphics in an object.");
    const QString foreText = QStringLiteral(
        "Returns/sets the foreground color used to display text and graphics in an object.");

    addShowAbout();
    t.addColor(
        idBackColor, QStringLiteral("BackColor"), [&s] { return s.backColor; },
        [l](OleColor v) { l->setBackColor(v); }, backText);
    t.addColor(
        idForeColor, QStringLiteral("ForeColor"), [&s] { return s.foreColor; },
        [l](OleColor v) { l->setForeColor(v); }, foreText);
    t.addBoolean(
        idEnabled, QStringLiteral("Enabled"), [&s] { return s.enabled; },
        [l](bool v) { l->setEnabled(v); },
        QStringLiteral("Returns/sets a value that determines whether an object can respond to "
                       "user-generated events."));
    t.addFont(
        idFont, QStringLiteral("Font"), [&s] { return s.font; },
        [l](const QFont &v) { l->setFont(v); }, QStringLiteral("Returns a Font object."));
    t.addMethod(
        idRefresh, QStringLiteral("Refresh"), [l] { l->Refresh(); },
        QStringLiteral("Forces a complete repaint of a object."));
    t.addLong(
        idAppearance, QStringLiteral("Appearance"), QStringLiteral("Long"),
        [&s] { return s.appearance; }, [l](qint32 v) { l->setAppearance(v); },
        QStringLiteral("Returns/sets whether or not an object is painted at run time with 3-D "
                       "effects."));
    t.addBoolean(
        idCausesValidation, QStringLiteral("CausesValidation"), [&s] { return s.causesValidation; },
        [l](bool v) { l->setCausesValidation(v); },
        QStringLiteral("Returns/sets whether validation occurs on the control which lost "
                       "focus."));
    t.addBoolean(
        idFlatScrollBar, QStringLiteral("FlatScrollBar"), [&s] { return s.flatScrollBar; },
        [l](bool v) { l->setFlatScrollBar(v); },
        QStringLiteral("Returns/sets whether the scroll bars are flat."));
    t.addBoolean(
        idFullRowSelect, QStringLiteral("FullRowSelect"), [&s] { return s.fullRowSelect; },
        [l](bool v) { l->setFullRowSelect(v); },
        QStringLiteral("Returns/sets whether selecting a column highlights the entire row."));
    t.addBoolean(
        idGridLines, QStringLiteral("GridLines"), [&s] { return s.gridLines; },
        [l](bool v) { l->setGridLines(v); },
        QStringLiteral("Returns/sets whether grid lines appear between rows and columns."));
    t.addBoolean(
        idHideColumnHeaders, QStringLiteral("HideColumnHeaders"),
        [&s] { return s.hideColumnHeaders; }, [l](bool v) { l->setHideColumnHeaders(v); },
        QStringLiteral("Returns/sets whether the column headers are hidden in Report view."));
    t.addBoolean(
        idHideSelection, QStringLiteral("HideSelection"), [&s] { return s.hideSelection; },
        [l](bool v) { l->setHideSelection(v); },
        QStringLiteral("Determines whether the selected item will display as selected when "
                       "the list loses focus."));
    t.addBoolean(
        idHotTracking, QStringLiteral("HotTracking"), [&s] { return s.hotTracking; },
        [l](bool v) { l->setHotTracking(v); },
        QStringLiteral("Returns/sets whether hot tracking is enabled."));
    t.addBoolean(
        idHoverSelection, QStringLiteral("HoverSelection"), [&s] { return s.hoverSelection; },
        [l](bool v) { l->setHoverSelection(v); },
        QStringLiteral("Returns/sets whether hover selection is enabled."));
    t.addPicture(
        idMouseIcon, QStringLiteral("MouseIcon"), [&s] { return s.mouseIcon; },
        [l](const QImage &v) { l->setMouseIcon(v); },
        QStringLiteral("Returns/sets a custom mouse icon."));
    t.addLong(
        idMousePointer, QStringLiteral("MousePointer"), QStringLiteral("Long"),
        [&s] { return s.mousePointer; }, [l](qint32 v) { l->setMousePointer(v); },
        QStringLiteral("Returns/sets the type of mouse pointer displayed when over part of an "
                       "object."));
    t.addBoolean(
        idMultiSelect, QStringLiteral("MultiSelect"), [&s] { return s.multiSelect; },
        [l](bool v) { l->setMultiSelect(v); },
        QStringLiteral("Returns/sets a value indicating whether a user can make multiple "
                       "selections."));
    t.addPicture(
        idPicture, QStringLiteral("Picture"), [&s] { return s.picture; },
        [l](const QImage &v) { l->setPicture(v); },
        QStringLiteral("Returns/sets the background picture of the list."));
    t.addLong(
        idPictureAlignment, QStringLiteral("PictureAlignment"), QStringLiteral("Long"),
        [&s] { return s.pictureAlignment; }, [l](qint32 v) { l->setPictureAlignment(v); },
        QStringLiteral("Returns/sets the position of the background picture."));
    t.addLong(
        idTextBackground, QStringLiteral("TextBackground"), QStringLiteral("Long"),
        [&s] { return s.textBackground; }, [l](qint32 v) { l->setTextBackground(v); },
        QStringLiteral("Returns/sets whether the text background is transparent or uses the "
                       "background color."));
    t.addString(
        idToolTipText, QStringLiteral("ToolTipText"), [&s] { return s.toolTipText; },
        [l](const QString &v) { l->setToolTipText(v); },
        QStringLiteral("Returns/sets the text displayed when the mouse is paused over the "
                       "control."));
    t.addLong(
        idWhatsThisHelpID, QStringLiteral("WhatsThisHelpID"), QStringLiteral("Long"),
        [&s] { return s.whatsThisHelpID; }, [l](qint32 v) { l->setWhatsThisHelpID(v); },
        QStringLiteral("Returns/sets an associated context number for an object."));
    // Registered as returning Long, with a single ByRef String argument. The result is whatever
    // code the list's DisplayVersions returns, passed through as an int.
    t.addMethod(
        idDisplayVersions, QStringLiteral("DisplayVersions"), QStringLiteral("Long"),
        {QStringLiteral("ByRef path_Name As String")},
        [l](const QVariantList &arguments) {
            // Any count other than exactly one argument is rejected before any conversion is
            // attempted.
            if (arguments.size() != 1)
                return ControlErrors::raise(Kestrel::Error::WrongArguments);
            QString path;
            // toText returns 0 on success. A nonzero value is its error code, and that code is
            // raised unchanged.
            if (const qint32 e = ValueCoercion::toText(arguments.first(), path))
                return ControlErrors::raise(e);
            return ControlErrors::value(int(l->DisplayVersions(path)));
        },
        QStringLiteral("Returns a long, 0-Success, 1-FileNotFound, 2-IntenalError, "
                       "3-PassedEmptyString"));
    // Unlike the other properties, both the getter and the setter go through the list's
    // KillFileOnUnload accessors rather than through LVStat.
    t.addBoolean(
        idKillFileOnUnload, QStringLiteral("KillFileOnUnload"),
        [l] { return l->KillFileOnUnload(); }, [l](bool v) { return l->setKillFileOnUnload(v); },
        QStringLiteral("(Read only at design time) True to kill the file on Unload"));

    // KeyDown and KeyUp share one argument list, and the three mouse events share another.
    const QStringList keyArguments = {QStringLiteral("KeyCode As Integer"),
                                      QStringLiteral("Shift As Integer")};
    const QStringList mouseArguments = {
        QStringLiteral("Button As Integer"), QStringLiteral("Shift As Integer"),
        QStringLiteral("x As Single"), QStringLiteral("y As Single")};
    // Each event pairs the list's event id with the name and the argument declarations that the
    // host sees.
    m_events = {{VerstatsX::Click, QStringLiteral("Click"), {}},
                {VerstatsX::DblClick, QStringLiteral("DblClick"), {}},
                {VerstatsX::KeyDown, QStringLiteral("KeyDown"), keyArguments},
                {VerstatsX::KeyPress, QStringLiteral("KeyPress"), {"KeyAscii As Integer"}},
                {VerstatsX::KeyUp, QStringLiteral("KeyUp"), keyArguments},
                {VerstatsX::MouseDown, QStringLiteral("MouseDown"), mouseArguments},
                {VerstatsX::MouseMove, QStringLiteral("MouseMove"), mouseArguments},
                {VerstatsX::MouseUp, QStringLiteral("MouseUp"), mouseArguments},
                {VerstatsX::Validate, QStringLiteral("Validate"), {"Cancel As Boolean"}}};
}
