#pragma once

#include <QLibrary>
#include <QString>
#include <QVariant>

#include <memory>

class QWidget;
namespace Kestrel {
class Control;
class BasicSite;
class PropertyStore;
} // namespace Kestrel

// A PoundLabel3DX from the control library libKestrel.so, created through the library's
// factory by its programmatic identifier and kept in a window. Its design values live
// in the window's property store. When the library cannot be loaded the window gets a
// plain label that shows the captions.
class HostedPoundLabel
{
public:
    HostedPoundLabel(const QString &libraryPath, QWidget *parent, const QString &name);
    ~HostedPoundLabel();

    // The design values, read into the instance once they are set.
    Kestrel::PropertyStore &designValues() { return *m_store; }
    void applyDesignValues();

    QWidget *widget() const { return m_widget; }
    bool isHosted() const { return m_control != nullptr; }

    void set(const QString &property, const QVariant &value);
    QVariant get(const QString &property) const;

private:
    QLibrary m_library;
    std::unique_ptr<Kestrel::BasicSite> m_site;
    std::unique_ptr<Kestrel::PropertyStore> m_store;
    Kestrel::Control *m_control = nullptr;
    QWidget *m_widget = nullptr;
};
