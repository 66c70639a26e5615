#pragma once

// Stand-ins for a control's host and timer in tests.

#include "ControlTimer.h"
#include "Kestrel.h"

#include <QStringList>

// A timer the test fires tick by tick; it fires only while it would run for real.
class ManualTimer : public ControlTimer
{
public:
    void setInterval(int milliseconds) override { m_interval = milliseconds; }
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

    bool running() const { return m_enabled && m_interval > 0; }
    void fire()
    {
        if (running() && timeout)
            timeout();
    }

private:
    int m_interval = 0;
    bool m_enabled = false;
};

// A site that records change notices and events.
class RecordingSite : public Kestrel::Site
{
public:
    struct Event
    {
        qint32 id;
        QString name;
        QVariantList arguments;
    };

    QFont font = QFont(QStringLiteral("Liberation Sans"), 9);
    bool runMode = true;
    QString name = QStringLiteral("Pndlbl3DX1");
    QStringList notices;
    QList<Event> raised;

    QFont ambientFont() const override { return font; }
    bool userMode() const override { return runMode; }
    QString extenderName() const override { return name; }
    void propertyChanged(const QString &property) override { notices << property; }
    void eventRaised(qint32 id, const QString &eventName, const QVariantList &args) override
    {
        raised << Event{id, eventName, args};
    }
};

// A property store that also records every read and write the control makes.
class RecordingStore : public Kestrel::PropertyStore
{
public:
    struct Write
    {
        QString name;
        QVariant value;
        QVariant defaultValue;
    };
    mutable QStringList reads;
    QList<Write> writes;

    QVariant read(const QString &name, const QVariant &defaultValue) const override
    {
        reads << name;
        return PropertyStore::read(name, defaultValue);
    }
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue) override
    {
        writes << Write{name, value, defaultValue};
        PropertyStore::write(name, value, defaultValue);
    }
};
