/*
 * Runs a precise QTimer from the stored interval and enabled flag, forwarding ticks to timeout.
 */
#include "ControlTimer.h"

QtControlTimer::QtControlTimer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (timeout)
            timeout();
    });
}

void QtControlTimer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    apply();
}

void QtControlTimer::setEnabled(bool enabled)
{
    // The same flag returns early, so the running count is not restarted.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    apply();
}

void QtControlTimer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}
