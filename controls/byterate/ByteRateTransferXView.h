#pragma once

#include "ByteRateTransferX.h"

#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;

// Shows a ByteRateTransferX with Qt widgets that carry the parts' names: the frame
// fmRate (a group box, its caption the title), the bar surface picMBPM, the tick marks
// scln0 to scln6, the scale labels lblSC0 to lblSC6 and the rate text lblPrecise
// (labels, their captions the text). Mouse input on a part goes to the meter with the
// part's coordinates: twips, over the bar surface its scale. Always 349 x 131 pixels.
class ByteRateTransferXView : public QWidget
{
    Q_OBJECT

public:
    explicit ByteRateTransferXView(ByteRateTransferX *meter, QWidget *parent = nullptr);

    // The meter is going away: show nothing more, forward nothing more.
    void detach();
    bool handlingEvent() const { return m_handling > 0; }
    // Takes the meter's state into the widgets.
    void sync();
    // Draws again at once (later when called from the bar's own Paint event).
    void refresh();

    QWidget *barSurface() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PartRef
    {
        ByteRateTransferX::PartKind kind;
        int index;
    };
    bool partOf(QObject *o, PartRef &part) const;
    QPointF partCoordinates(const PartRef &part, QWidget *w, const QPointF &pos) const;

    ByteRateTransferX *m_meter;
    QGroupBox *m_frame = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_rate = nullptr;
    std::array<QLabel *, 7> m_scale{};
    std::array<QFrame *, 7> m_ticks{};
    QObject *m_pressed = nullptr; // the part a press began on
    bool m_doubleClicked = false;
    int m_handling = 0;
};
