#pragma once

#include <QTimer>

#include <functional>

// A control's timer: while enabled with an interval above 0 it calls timeout every
// interval milliseconds; an interval of 0 keeps it quiet. Setting the interval starts
// the count again. Tests drive a fake one tick by tick.
class ControlTimer
{
public:
    virtual ~ControlTimer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;

    std::function<void()> timeout;
};

// The real timer, on the host's event loop.
class QtControlTimer : public ControlTimer
{
public:
    QtControlTimer();
    void setInterval(int milliseconds) override;
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }

private:
    void apply();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};
