// The four entry points of libKestrel.so, the only symbols the library exports.

#include "Kestrel.h"

#include "ControlBase.h"
#include "FileRegistry.h"
#include "KestrelClasses.h"
#include "Registration.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The full path of this library as it was loaded.
QString libraryPath()
{
    // This looks up the loaded file that contains DllGetClassObject, a function of this library; a
    // failed lookup or a missing file name gives an empty string.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&DllGetClassObject), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

} // namespace

qint32 DllRegisterServer()
{
    FileRegistry hive = FileRegistry::userHive();
    return Registration::registerServer(hive, libraryPath());
}

qint32 DllUnregisterServer()
{
    FileRegistry hive = FileRegistry::userHive();
    return Registration::unregisterServer(hive);
}

qint32 DllGetClassObject(const char *classIdOrProgId, Kestrel::ClassFactory **factory)
{
    // A null out-pointer is rejected first; otherwise *factory is cleared, so every later failure
    // leaves it null.
    if (!factory)
        return Kestrel::Result::InvalidPointer;
    *factory = nullptr;
    if (!classIdOrProgId)
        return Kestrel::Result::ClassNotAvailable;
    const KestrelClasses::ClassEntry *entry =
        KestrelClasses::findClass(QString::fromUtf8(classIdOrProgId));
    // Classes that are listed but have no create function are found by findClass, yet they are
    // reported as not available.
    if (!entry || !entry->creatable())
        return Kestrel::Result::ClassNotAvailable;
    *factory = KestrelClasses::factoryOf(*entry);
    return Kestrel::Result::Ok;
}

qint32 DllCanUnloadNow()
{
    // The library may be unloaded only while no control instance is alive; otherwise Result::False
    // is returned.
    return ControlBase::liveInstances() == 0 ? Kestrel::Result::Ok : Kestrel::Result::False;
}
