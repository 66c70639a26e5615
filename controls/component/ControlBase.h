#pragma once

#include "Kestrel.h"
#include "MemberTable.h"

// What every control instance shares: its site, its member table with dispatch by id
// (design-time-only properties included), ShowAbout, the count of live instances and
// Release.
class ControlBase : public Kestrel::Control
{
public:
    // A null site gets a stand-in: the application font, user mode, no name.
    ControlBase(QString className, Kestrel::Site *site);
    ~ControlBase() override;

    QString className() const override { return m_className; }
    QList<Kestrel::MemberInfo> members() const override { return m_members.infos(); }
    QList<Kestrel::EventInfo> events() const override { return m_events; }
    qint32 memberId(const QString &name) const override { return m_members.idOf(name); }
    Kestrel::CallResult getProperty(qint32 memberId) override;
    Kestrel::CallResult setProperty(qint32 memberId, const QVariant &value) override;
    Kestrel::CallResult call(qint32 memberId, const QVariantList &arguments = {}) override;
    void Release() override;

    Kestrel::Site &site() const { return *m_site; }

    // Instances alive in this library.
    static int liveInstances();

    // Opens a fresh about dialog modally over the instance's window.
    void ShowAbout();

protected:
    // Runs when the instance is destroyed.
    virtual void Terminate() {}
    // Adds ShowAbout (-552) to the member table.
    void addShowAbout(const QString &description = {});

    MemberTable m_members;
    QList<Kestrel::EventInfo> m_events;

private:
    QString m_className;
    Kestrel::BasicSite m_ownSite;
    Kestrel::Site *m_site;
};
