#pragma once

#include "Kestrel.h"
#include "OleColors.h"
#include "VersionFile.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// The version statistics list: a program's version history in four columns (version,
// date, remark, status icon), read from a scrambled version statistics file by
// DisplayVersions. Each call appends rows; the list is emptied only when the control
// goes. With KillFileOnUnload the file last shown is deleted when the control goes.
//
// This class holds the rules, the list's properties and its rows; VerstatsXView shows
// them in the list LVStat and hands it the keys and the mouse; VerstatsXControl puts the
// list in a host. Sizes are twips.
class VerstatsX
{
public:
    static constexpr qint32 MinimumWidth = 5820;
    static constexpr qint32 MinimumHeight = 2040;

    // The properties of the list LVStat, with their layout values.
    struct List
    {
        OleColor backColor = OleColors::ButtonFace;
        OleColor foreColor = OleColors::ButtonText;
        bool enabled = true;
        QFont font;
        qint32 appearance = 1;
        bool causesValidation = true;
        bool flatScrollBar = false;
        bool fullRowSelect = true;
        bool gridLines = true;
        bool hideColumnHeaders = false;
        bool hideSelection = true;
        bool hotTracking = false;
        bool hoverSelection = false;
        QImage mouseIcon;
        qint32 mousePointer = 0;
        bool multiSelect = false;
        QImage picture;
        qint32 pictureAlignment = 5; // tiled
        qint32 textBackground = 0;   // transparent
        QString toolTipText;
        qint32 whatsThisHelpID = 0;
    };

    // Event ids, in the order of the event interface __VerstatsX.
    enum EventId : qint32
    {
        Click = 1,
        DblClick = 2,
        KeyDown = 3,
        KeyPress = 4,
        KeyUp = 5,
        MouseDown = 6,
        MouseMove = 7,
        MouseUp = 8,
        Validate = 9
    };

    explicit VerstatsX(Kestrel::Site &site);

    // Lifecycle (no change notices).
    void Initialize();
    void InitProperties();
    void ReadProperties(const Kestrel::PropertyBag &store);
    void WriteProperties(Kestrel::PropertyBag &store) const;
    // Lays the list out over the whole control, at least 5820 x 2040.
    void Resize();
    void setSize(qint32 widthTwips, qint32 heightTwips);
    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }
    // Deletes the file last shown when KillFileOnUnload is set.
    void Terminate();

    // The list's properties: a write sets the list's property, then sends the change
    // notice.
    const List &LVStat() const { return m_list; }
    void setBackColor(OleColor v);
    void setForeColor(OleColor v);
    void setEnabled(bool v);
    void setFont(const QFont &v);
    void setAppearance(qint32 v);
    void setCausesValidation(bool v);
    void setFlatScrollBar(bool v);
    void setFullRowSelect(bool v);
    void setGridLines(bool v);
    void setHideColumnHeaders(bool v);
    void setHideSelection(bool v);
    void setHotTracking(bool v);
    void setHoverSelection(bool v);
    void setMouseIcon(const QImage &v);
    void setMousePointer(qint32 v);
    void setMultiSelect(bool v);
    void setPicture(const QImage &v);
    void setPictureAlignment(qint32 v);
    void setTextBackground(qint32 v);
    void setToolTipText(const QString &v);
    void setWhatsThisHelpID(qint32 v);

    bool KillFileOnUnload() const { return m_KillFileOnUnload; }
    // Only while the host runs: on a design surface 387 and nothing changes.
    qint32 setKillFileOnUnload(bool kill);

    // Reads the version statistics file at path and appends its rows: 0 read to its end,
    // 1 no file or folder of that name, 2 the file could not be read, 3 empty path.
    qint32 DisplayVersions(const QString &path);
    QString lastPath() const { return m_lastPath; }
    const QList<VersionFile::Row> &rows() const { return m_rows; }

    void Refresh();

    // Input on the list (keys with the usual key codes; mouse in the list's twips).
    void LVStat_Click();
    void LVStat_DblClick();
    void LVStat_KeyDown(qint16 keyCode, qint16 shift);
    void LVStat_KeyPress(qint16 keyAscii);
    void LVStat_KeyUp(qint16 keyCode, qint16 shift);
    void LVStat_Mouse(EventId event, qint16 button, qint16 shift, float x, float y);
    // The list is about to lose the focus: true when the host cancels (focus stays).
    bool LVStat_Validate();

    // The date of the fallback row; tests set it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // The look changed, rows were added (from the first new one), draw at once.
    std::function<void()> looksChanged;
    std::function<void(int first)> rowsAdded;
    std::function<void()> refreshNow;

    // The list's background picture of a new control: 469 x 25 pixels, tiled.
    static QImage layoutPicture();

private:
    void changed(const QString &property);
    void redraw();

    Kestrel::Site &m_site;
    List m_list;
    qint32 m_width = MinimumWidth;
    qint32 m_height = MinimumHeight;
    bool m_KillFileOnUnload = false;
    QString m_lastPath;
    QList<VersionFile::Row> m_rows;
};

// Deletes exactly the file at path, taken literally: a regular file, or a link itself
// (never its target); never a folder or anything else. True when something was deleted.
bool removeShownFile(const QString &path);
