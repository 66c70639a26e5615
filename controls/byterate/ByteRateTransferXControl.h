/*
 * Registers the meter with a host as a ControlBase. The control owns the meter by value and
 * reaches its window through a guarded pointer. The host's lifecycle calls (property defaults,
 * property load and save, and resize) go straight to the meter. The member ids below are the keys
 * of the table that buildMembers fills.
 */
#pragma once

#include "ByteRateTransferX.h"
#include "ControlBase.h"

#include <QPointer>

class ByteRateTransferXView;

// "Kestrel.ByteRateTransferX" in a host: the meter's rules and its window, with the
// members of _ByteRateTransferX and the events of __ByteRateTransferX.
class ByteRateTransferXControl : public ControlBase
{
public:
    // Member ids of _ByteRateTransferX.
    enum MemberId : qint32
    {
        // Show About and Font take the shared ids from Kestrel; every other member has its own
        // fixed id.
        idShowAbout = Kestrel::MemberShowAbout,
        idBackColor = 0x68030015,
        idForeColor = 0x68030014,
        idFont = Kestrel::MemberFont,
        idBorderStyle = 0x68030013,
        idRefresh = 0x60030018,
        idBytestoMBPM = 0x6003002F,
        idCaption = 0x68030012,
        idClipControls = 0x68030011,
        idEnabled = 0x68030010,
        idPicture = 0x6803000F,
        idToolTipText = 0x6803000E,
        idWhatsThisHelpID = 0x6803000D,
        idAppearance = 0x6803000C,
        idBarBackColor = 0x6803000B,
        idBarDrawMode = 0x6803000A,
        idBarDrawStyle = 0x68030009,
        idBarFillColor = 0x68030008,
        idBarFillStyle = 0x68030007,
        idBarForeColor = 0x68030006,
        idBarTextPostion = 0x68030005,
        idBarTextStyle = 0x68030004,
        idBarTimerRate = 0x68030003,
        idBarAppearance = 0x68030002,
        idBarTextBackColor = 0x68030001,
        idBarTextForeColor = 0x68030000,
    };

    // Creates the instance (Initialize runs).
    explicit ByteRateTransferXControl(Kestrel::Site *site);
    ~ByteRateTransferXControl() override;

    QWidget *widget() const override;
    void InitProperties() override { m_meter.InitProperties(); }
    void ReadProperties(const Kestrel::PropertyBag &store) override
    {
        m_meter.ReadProperties(store);
    }
    void WriteProperties(Kestrel::PropertyBag &store) override { m_meter.WriteProperties(store); }
    void Resize() override { m_meter.Resize(); }

    ByteRateTransferX &meter() { return m_meter; }

private:
    void buildMembers();

    // Declared as a member so it lives as long as the control; the view and the member lambdas
    // both point at it.
    ByteRateTransferX m_meter;
    // Turns null by itself if the window is destroyed, which the callbacks and widget() depend on.
    QPointer<ByteRateTransferXView> m_view;
};
