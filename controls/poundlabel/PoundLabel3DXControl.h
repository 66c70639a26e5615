#pragma once

#include "ControlBase.h"
#include "ControlTimer.h"
#include "PoundLabel3DX.h"

#include <QPointer>

#include <memory>

class PoundLabel3DXView;

// "Kestrel.PoundLabel3DX" in a host: the label's rules, its window and its pound timer,
// with the members of _PoundLabel3DX and the events of __PoundLabel3DX.
class PoundLabel3DXControl : public ControlBase
{
public:
    // Member ids of _PoundLabel3DX.
    enum MemberId : qint32
    {
        idShowAbout = Kestrel::MemberShowAbout,
        idEnabled = 0x68030012,
        idFontShadow = 0x68030011,
        idFontFront = 0x68030010,
        idRefresh = 0x60030017,
        idCaption = 0x6803000F,
        idAlignment = 0x6803000E,
        idBackColor = 0x6803000D,
        idBorderStyle = 0x6803000C,
        idForeColor = 0x6803000B,
        idForeColorShadow = 0x6803000A,
        idForeColorPound = 0x68030009,
        idBackColorPound = 0x68030008,
        idBackColorPoundShadow = 0x68030007,
        idForeColorPoundShadow = 0x68030006,
        idPostion = 0x68030005,
        idCountBox = 0x68030004,
        idResetCaption = 0x68030003,
        idDeLay1 = 0x68030002,
        idDeLay2 = 0x68030001,
        idPndOn = 0x68030000,
    };

    // Creates the instance (Initialize runs). A null timer gets the real one.
    explicit PoundLabel3DXControl(Kestrel::Site *site,
                                  std::unique_ptr<ControlTimer> timer = nullptr);
    ~PoundLabel3DXControl() override;

    QWidget *widget() const override;
    void InitProperties() override { m_label.InitProperties(); }
    void ReadProperties(const Kestrel::PropertyBag &store) override
    {
        m_label.ReadProperties(store);
    }
    void WriteProperties(Kestrel::PropertyBag &store) override { m_label.WriteProperties(store); }
    void Resize() override;

    PoundLabel3DX &label() { return m_label; }

private:
    void buildMembers();

    std::unique_ptr<ControlTimer> m_timer;
    PoundLabel3DX m_label;
    QPointer<PoundLabel3DXView> m_view;
};
