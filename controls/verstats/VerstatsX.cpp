/*
 * Implements the version statistics list control: it keeps the list's properties, loads and saves
 * them through the property store, and appends the rows VersionFile::read returns on each
 * DisplayVersions call. The macro-made setters store the value, ask for a redraw through
 * looksChanged, then send the site a change notice. ReadProperties and Resize only redraw. Input
 * on the list goes to the site as numbered events, and Validate reads the host's answer back by
 * reference. The path of the last DisplayVersions call is kept so that Terminate can delete that
 * file when KillFileOnUnload is set.
 */
#include "VerstatsX.h"

#include "FileLayer.h"
#include "StoreValues.h"

#include <QFile>

#include <sys/stat.h>

using namespace StoreValues;

VerstatsX::VerstatsX(Kestrel::Site &site) : m_site(site)
{
    // A new control starts in the host's ambient font and the generated band picture;
    // ReadProperties replaces both with stored values.
    m_list.font = m_site.ambientFont();
    m_list.picture = layoutPicture();
}

QImage VerstatsX::layoutPicture()
{
    // A pale band with a soft edge at the foot, tiled down the list.
    QImage picture(469, 25, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Rows 0 to 21 fade from 250 to 240 (y = 21 gives 250 - 10). Rows 22 to 24 form a darker
        // edge of 226, 230 and 234. Red is 6 and green 2 below blue, which gives the band a cool
        // tint.
        const int shade = y < 22 ? 250 - y / 2 : 226 + (y - 22) * 4;
        const QRgb c = qRgb(shade - 6, shade - 2, shade);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, c);
    }
    return picture;
}

void VerstatsX::Initialize()
{
    Resize();
}

void VerstatsX::InitProperties()
{
    // Only the kill flag is set here; the list's properties keep the List initializers and what
    // the constructor set.
    m_KillFileOnUnload = false;
}

void VerstatsX::ReadProperties(const Kestrel::PropertyBag &store)
{
    List &l = m_list;
    // These defaults mirror the ones WriteProperties passes and the List initializers, except
    // Picture, whose default here is an empty image rather than layoutPicture.
    l.backColor = readColor(store, QStringLiteral("BackColor"), OleColors::ButtonFace);
    l.foreColor = readColor(store, QStringLiteral("ForeColor"), OleColors::ButtonText);
    l.enabled = readBoolean(store, QStringLiteral("Enabled"), true);
    l.font = readFont(store, QStringLiteral("Font"), m_site.ambientFont());
    l.appearance = readLong(store, QStringLiteral("Appearance"), 1);
    l.causesValidation = readBoolean(store, QStringLiteral("CausesValidation"), true);
    l.flatScrollBar = readBoolean(store, QStringLiteral("FlatScrollBar"), false);
    l.fullRowSelect = readBoolean(store, QStringLiteral("FullRowSelect"), true);
    l.gridLines = readBoolean(store, QStringLiteral("GridLines"), true);
    l.hideColumnHeaders = readBoolean(store, QStringLiteral("HideColumnHeaders"), false);
    l.hideSelection = readBoolean(store, QStringLiteral("HideSelection"), true);
    l.hotTracking = readBoolean(store, QStringLiteral("HotTracking"), false);
    l.hoverSelection = readBoolean(store, QStringLiteral("HoverSelection"), false);
    l.mouseIcon = readPicture(store, QStringLiteral("MouseIcon"), QImage());
    l.mousePointer = readLong(store, QStringLiteral("MousePointer"), 0);
    l.multiSelect = readBoolean(store, QStringLiteral("MultiSelect"), false);
    l.picture = readPicture(store, QStringLiteral("Picture"), QImage());
    l.pictureAlignment = readLong(store, QStringLiteral("PictureAlignment"), 5);
    l.textBackground = readLong(store, QStringLiteral("TextBackground"), 0);
    l.toolTipText = readText(store, QStringLiteral("ToolTipText"), QString());
    l.whatsThisHelpID = readLong(store, QStringLiteral("WhatsThisHelpID"), 0);
    m_KillFileOnUnload = readBoolean(store, QStringLiteral("KillFileOnUnload"), false);
    // Loading redraws once at the end and sends no change notices.
    redraw();
}

void VerstatsX::WriteProperties(Kestrel::PropertyBag &store) const
{
    const List &l = m_list;
    writeColor(store, QStringLiteral("BackColor"), l.backColor, OleColors::ButtonFace);
    writeColor(store, QStringLiteral("ForeColor"), l.foreColor, OleColors::ButtonText);
    writeBoolean(store, QStringLiteral("Enabled"), l.enabled, true);
    writeFont(store, QStringLiteral("Font"), l.font, m_site.ambientFont());
    writeLong(store, QStringLiteral("Appearance"), l.appearance, 1);
    writeBoolean(store, QStringLiteral("CausesValidation"), l.causesValidation, true);
    writeBoolean(store, QStringLiteral("FlatScrollBar"), l.flatScrollBar, false);
    writeBoolean(store, QStringLiteral("FullRowSelect"), l.fullRowSelect, true);
    writeBoolean(store, QStringLiteral("GridLines"), l.gridLines, true);
    writeBoolean(store, QStringLiteral("HideColumnHeaders"), l.hideColumnHeaders, false);
    writeBoolean(store, QStringLiteral("HideSelection"), l.hideSelection, true);
    writeBoolean(store, QStringLiteral("HotTracking"), l.hotTracking, false);
    writeBoolean(store, QStringLiteral("HoverSelection"), l.hoverSelection, false);
    writePicture(store, QStringLiteral("MouseIcon"), l.mouseIcon, QImage());
    writeLong(store, QStringLiteral("MousePointer"), l.mousePointer, 0);
    writeBoolean(store, QStringLiteral("MultiSelect"), l.multiSelect, false);
    writePicture(store, QStringLiteral("Picture"), l.picture, QImage());
    writeLong(store, QStringLiteral("PictureAlignment"), l.pictureAlignment, 5);
    writeLong(store, QStringLiteral("TextBackground"), l.textBackground, 0);
    writeText(store, QStringLiteral("ToolTipText"), l.toolTipText, QString());
    writeLong(store, QStringLiteral("WhatsThisHelpID"), l.whatsThisHelpID, 0);
    writeBoolean(store, QStringLiteral("KillFileOnUnload"), m_KillFileOnUnload, false);
}

void VerstatsX::Resize()
{
    // Only a lower bound is applied: setSize(1000, 5000) leaves 5820 x 5000.
    m_width = std::max(m_width, MinimumWidth);
    m_height = std::max(m_height, MinimumHeight);
    redraw();
}

void VerstatsX::setSize(qint32 widthTwips, qint32 heightTwips)
{
    m_width = widthTwips;
    m_height = heightTwips;
    Resize();
}

void VerstatsX::Terminate()
{
    // The path is whatever the last DisplayVersions call was given, even when that call failed.
    if (m_KillFileOnUnload && !m_lastPath.isEmpty())
        removeShownFile(m_lastPath); // any failure is ignored
}

bool removeShownFile(const QString &path)
{
    struct stat info = {};
    // lstat looks at a link itself rather than its target, so deleting a link never touches the
    // file it points to.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Folders, pipes, devices and sockets return false without any attempt to remove them.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return false;
    return FileLayer::removeFile(path);
}

// Each generated setter stores the value, redraws, then notifies with the stringified name;
// setBackColor, for example, sends "BackColor".
#define VERSTATS_SETTER(Name, Type, field)                                                         \
    void VerstatsX::set##Name(Type v)                                                              \
    {                                                                                              \
        m_list.field = v;                                                                          \
        redraw();                                                                                  \
        changed(QStringLiteral(#Name));                                                            \
    }

VERSTATS_SETTER(BackColor, OleColor, backColor)
VERSTATS_SETTER(ForeColor, OleColor, foreColor)
VERSTATS_SETTER(Enabled, bool, enabled)
VERSTATS_SETTER(Font, const QFont &, font)
VERSTATS_SETTER(Appearance, qint32, appearance)
VERSTATS_SETTER(CausesValidation, bool, causesValidation)
VERSTATS_SETTER(FlatScrollBar, bool, flatScrollBar)
VERSTATS_SETTER(FullRowSelect, bool, fullRowSelect)
VERSTATS_SETTER(GridLines, bool, gridLines)
VERSTATS_SETTER(HideColumnHeaders, bool, hideColumnHeaders)
VERSTATS_SETTER(HideSelection, bool, hideSelection)
VERSTATS_SETTER(HotTracking, bool, hotTracking)
VERSTATS_SETTER(HoverSelection, bool, hoverSelection)
VERSTATS_SETTER(MouseIcon, const QImage &, mouseIcon)
VERSTATS_SETTER(MousePointer, qint32, mousePointer)
VERSTATS_SETTER(MultiSelect, bool, multiSelect)
VERSTATS_SETTER(Picture, const QImage &, picture)
VERSTATS_SETTER(PictureAlignment, qint32, pictureAlignment)
VERSTATS_SETTER(TextBackground, qint32, textBackground)
VERSTATS_SETTER(ToolTipText, const QString &, toolTipText)
VERSTATS_SETTER(WhatsThisHelpID, qint32, whatsThisHelpID)

#undef VERSTATS_SETTER

qint32 VerstatsX::setKillFileOnUnload(bool kill)
{
    // Outside user mode the call returns the error code, and the flag and notices stay untouched.
    if (!m_site.userMode())
        return Kestrel::Error::SetNotPermitted;
    m_KillFileOnUnload = kill;
    changed(QStringLiteral("KillFileOnUnload"));
    return 0;
}

qint32 VerstatsX::DisplayVersions(const QString &path)
{
    // The path is recorded before reading, so even a failed or empty-path call changes which file
    // Terminate deletes.
    m_lastPath = path;
    VersionFile::ReadOutcome outcome = VersionFile::read(path, today());
    // Rows are only ever appended. With 3 rows already shown and a file of 2, rowsAdded gets 3,
    // the index of the first new row. A failed read yields no rows, so only the result code
    // reports it.
    if (!outcome.rows.isEmpty()) {
        const int first = int(m_rows.size());
        m_rows.append(std::move(outcome.rows));
        if (rowsAdded)
            rowsAdded(first);
    }
    return outcome.result;
}

void VerstatsX::Refresh()
{
    if (refreshNow)
        refreshNow();
}

void VerstatsX::LVStat_Click()
{
    m_site.eventRaised(Click, QStringLiteral("Click"), {});
}

void VerstatsX::LVStat_DblClick()
{
    m_site.eventRaised(DblClick, QStringLiteral("DblClick"), {});
}

void VerstatsX::LVStat_KeyDown(qint16 keyCode, qint16 shift)
{
    m_site.eventRaised(KeyDown, QStringLiteral("KeyDown"),
                       {QVariant::fromValue(keyCode), QVariant::fromValue(shift)});
}

void VerstatsX::LVStat_KeyPress(qint16 keyAscii)
{
    m_site.eventRaised(KeyPress, QStringLiteral("KeyPress"), {QVariant::fromValue(keyAscii)});
}

void VerstatsX::LVStat_KeyUp(qint16 keyCode, qint16 shift)
{
    m_site.eventRaised(KeyUp, QStringLiteral("KeyUp"),
                       {QVariant::fromValue(keyCode), QVariant::fromValue(shift)});
}

void VerstatsX::LVStat_Mouse(EventId event, qint16 button, qint16 shift, float x, float y)
{
    static const QString names[] = {QStringLiteral("MouseDown"), QStringLiteral("MouseMove"),
                                    QStringLiteral("MouseUp")};
    // The guard keeps the index within names: MouseDown maps to 0 and MouseUp to 2. Any other id
    // raises nothing.
    if (event < MouseDown || event > MouseUp)
        return;
    m_site.eventRaised(event, names[event - MouseDown],
                       {QVariant::fromValue(button), QVariant::fromValue(shift), x, y});
}

bool VerstatsX::LVStat_Validate()
{
    // The flag starts false and the host may set it to true by reference to cancel; an empty list
    // afterwards counts as no cancel.
    QVariantList arguments = {false};
    m_site.eventRaisedByReference(Validate, QStringLiteral("Validate"), arguments);
    return !arguments.isEmpty() && arguments.first().toBool();
}

void VerstatsX::changed(const QString &property)
{
    m_site.propertyChanged(property);
}

void VerstatsX::redraw()
{
    // The callbacks may be unset when no view is attached, so each one is checked before it is
    // called.
    if (looksChanged)
        looksChanged();
}
