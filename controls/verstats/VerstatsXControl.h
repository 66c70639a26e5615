/*
 * Declares the host control for a VerstatsX. The member ids mix shared Kestrel ids with fixed
 * numbers. Property initialisation, reading, writing and Terminate are all forwarded unchanged to
 * the list. The control owns the list by value and refers to its view through a QPointer, which
 * becomes null if the widget is deleted elsewhere.
 */
#pragma once

#include "ControlBase.h"
#include "VerstatsX.h"

#include <QPointer>

class VerstatsXView;

// "Kestrel.VerstatsX" in a host: the list's rules and its window, with the members of
// _VerstatsX and the events of __VerstatsX.
class VerstatsXControl : public ControlBase
{
public:
    // Member ids of _VerstatsX.
    enum MemberId : qint32
    {
        // The standard members reuse Kestrel's shared ids; every other member has a fixed id.
        idShowAbout = Kestrel::MemberShowAbout,
        idBackColor = Kestrel::MemberBackColor,
        idForeColor = Kestrel::MemberForeColor,
        idEnabled = Kestrel::MemberEnabled,
        idFont = Kestrel::MemberFont,
        idRefresh = 0x60030017,
        idAppearance = 0x68030010,
        idCausesValidation = 0x6803000F,
        idFlatScrollBar = 0x6803000E,
        idFullRowSelect = 0x6803000D,
        idGridLines = 0x6803000C,
        idHideColumnHeaders = 0x6803000B,
        idHideSelection = 0x6803000A,
        idHotTracking = 0x68030009,
        idHoverSelection = 0x68030008,
        idMouseIcon = 0x68030007,
        idMousePointer = 0x68030006,
        idMultiSelect = 0x68030005,
        idPicture = Kestrel::MemberPicture,
        idPictureAlignment = 0x68030004,
        idTextBackground = 0x68030003,
        idToolTipText = 0x68030002,
        idWhatsThisHelpID = 0x68030001,
        idDisplayVersions = 0x60030025,
        idKillFileOnUnload = 0x68030000,
    };

    explicit VerstatsXControl(Kestrel::Site *site);
    ~VerstatsXControl() override;

    QWidget *widget() const override;
    // These persistence calls go straight to the list, and the view picks up any change through
    // the looksChanged callback, if the list calls it.
    void InitProperties() override { m_list.InitProperties(); }
    void ReadProperties(const Kestrel::PropertyBag &store) override
    {
        m_list.ReadProperties(store);
    }
    void WriteProperties(Kestrel::PropertyBag &store) override { m_list.WriteProperties(store); }
    void Resize() override;

    // This gives direct access to the list, bypassing the member table.
    VerstatsX &list() { return m_list; }

protected:
    void Terminate() override { m_list.Terminate(); }

private:
    void buildMembers();

    // m_list is declared before m_view. Its constructor needs site(), which ControlBase provides.
    VerstatsX m_list;
    // The QPointer becomes null if the widget is destroyed by others, and every use checks it
    // first.
    QPointer<VerstatsXView> m_view;
};
