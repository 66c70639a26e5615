#pragma once

#include <QString>

class Registry;

// Registering the library in the registry: each creatable class under its programmatic
// identifier and class identifier, its two interfaces and the type library, all below
// HKEY_CLASSES_ROOT.
namespace Registration {

// Writes the entries in one write of the hive: all or nothing; a failure leaves the hive
// (an earlier registration included) as it was. Kestrel::Result::Ok or
// Kestrel::Result::ClassRegistrationFailed.
qint32 registerServer(Registry &registry, const QString &libraryPath);
// Removes the entries of all the library's classes and of the type library in one write
// of the hive, all or nothing; entries that are not there are no failure.
qint32 unregisterServer(Registry &registry);

} // namespace Registration
