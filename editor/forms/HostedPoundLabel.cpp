/*
 * Loads the control library, asks its DllGetClassObject entry for a factory under the programmatic
 * identifier, and creates a control bound to a site carrying the name and the parent's font. When
 * a control exists, property reads and writes go to it. Otherwise a centred, word-wrapped QLabel
 * stands in: only "Caption" has any effect, other names are ignored on set and read back as an
 * invalid QVariant.
 */
#include "HostedPoundLabel.h"

#include "Kestrel.h"

#include <QLabel>

HostedPoundLabel::HostedPoundLabel(const QString &libraryPath, QWidget *parent, const QString &name)
    : m_library(libraryPath), m_site(std::make_unique<Kestrel::BasicSite>()),
      m_store(std::make_unique<Kestrel::PropertyStore>())
{
    m_site->name = name;
    m_site->font = parent->font();
    Kestrel::ClassFactory *factory = nullptr;
    if (m_library.load()) {
        const auto getClassObject = reinterpret_cast<Kestrel::DllGetClassObjectFunction>(
            m_library.resolve("DllGetClassObject"));
        // A missing entry point or any result other than Ok leaves m_control null, and the
        // fallback label is made instead.
        if (getClassObject &&
            getClassObject("Kestrel.PoundLabel3DX", &factory) == Kestrel::Result::Ok)
            m_control = factory->CreateInstance(m_site.get());
    }
    if (m_control) {
        m_widget = m_control->widget();
        m_widget->setParent(parent);
        m_control->InitProperties();
    } else {
        auto *fallback = new QLabel(parent);
        fallback->setAlignment(Qt::AlignCenter);
        fallback->setWordWrap(true);
        m_widget = fallback;
    }
    m_widget->setObjectName(name);
}

HostedPoundLabel::~HostedPoundLabel()
{
    // The control came from the factory, so it is released through its own Release rather than
    // deleted.
    if (m_control)
        m_control->Release();
}

void HostedPoundLabel::applyDesignValues()
{
    if (m_control) {
        m_control->ReadProperties(*m_store);
        m_control->Resize();
    }
}

void HostedPoundLabel::set(const QString &property, const QVariant &value)
{
    if (m_control) {
        Kestrel::setPropertyByName(*m_control, property, value);
    } else if (property == QLatin1String("Caption")) {
        static_cast<QLabel *>(m_widget)->setText(value.toString());
    }
}

QVariant HostedPoundLabel::get(const QString &property) const
{
    if (m_control)
        return Kestrel::propertyByName(*m_control, property).value;
    if (property == QLatin1String("Caption"))
        return static_cast<QLabel *>(m_widget)->text();
    return {};
}
