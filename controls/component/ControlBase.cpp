/*
 * Dispatches property reads, writes and method calls by member id through the member table, counts
 * live instances across the library, and ends an instance through Release. Each dispatch fails
 * with a run-time error when the id has no entry or the entry lacks the needed handler.
 */
#include "ControlBase.h"

#include "ControlErrors.h"
#include "dlgAboutKestrel.h"

#include <QGuiApplication>
#include <QWidget>

#include <atomic>

namespace {
std::atomic<int> g_liveInstances{0};
}

ControlBase::ControlBase(QString className, Kestrel::Site *site)
    : m_className(std::move(className)), m_site(site ? site : &m_ownSite)
{
    m_ownSite.font = QGuiApplication::font();
    ++g_liveInstances;
}

ControlBase::~ControlBase()
{
    --g_liveInstances;
}

int ControlBase::liveInstances()
{
    return g_liveInstances;
}

Kestrel::CallResult ControlBase::getProperty(qint32 memberId)
{
    const MemberTable::Entry *e = m_members.find(memberId);
    if (!e || !e->get)
        return ControlErrors::raise(Kestrel::Error::MemberNotSupported);
    // While the site is in user mode, a design-time-only property can't be read; setProperty
    // refuses writes the same way.
    if (e->info.designTimeOnly && m_site->userMode())
        return ControlErrors::raise(Kestrel::Error::GetNotSupportedAtRunTime);
    return e->get();
}

Kestrel::CallResult ControlBase::setProperty(qint32 memberId, const QVariant &value)
{
    const MemberTable::Entry *e = m_members.find(memberId);
    if (!e || !e->put)
        return ControlErrors::raise(Kestrel::Error::MemberNotSupported);
    if (e->info.designTimeOnly && m_site->userMode())
        return ControlErrors::raise(Kestrel::Error::SetNotSupportedAtRunTime);
    return e->put(value);
}

Kestrel::CallResult ControlBase::call(qint32 memberId, const QVariantList &arguments)
{
    const MemberTable::Entry *e = m_members.find(memberId);
    if (!e || !e->call)
        return ControlErrors::raise(Kestrel::Error::MemberNotSupported);
    return e->call(arguments);
}

void ControlBase::Release()
{
    // Terminate runs before delete so a derived override is reached; called from the destructor,
    // only the base version would run.
    Terminate();
    delete this;
}

void ControlBase::ShowAbout()
{
    dlgAboutKestrel::showModal(widget());
}

void ControlBase::addShowAbout(const QString &description)
{
    m_members.addMethod(
        Kestrel::MemberShowAbout, QStringLiteral("ShowAbout"), [this] { ShowAbout(); },
        description);
}
