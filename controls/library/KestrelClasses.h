#pragma once

#include "Kestrel.h"

#include <functional>

// The library's identity and its classes: names, identifiers and how to create each.
namespace KestrelClasses {

struct ClassEntry
{
    QString name;             // "PoundLabel3DX"
    QString classId;          // "{...}"
    QString interfaceId;      // default interface, "_" + name
    QString eventInterfaceId; // event interface, "__" + name
    // Creates an instance; empty while the class is not part of the library yet.
    std::function<Kestrel::Control *(Kestrel::Site *)> create;

    QString progId() const { return QStringLiteral("Kestrel.") + name; }
    bool creatable() const { return bool(create); }
};

QString libraryName();    // "Kestrel"
QString libraryVersion(); // "1.0"
QString typeLibraryId();  // "{...}"
QString localeId();       // "409", US English

const QList<ClassEntry> &classes();
// The class named by programmatic identifier (case ignored) or class identifier (with
// or without braces, case ignored); nullptr when there is none.
const ClassEntry *findClass(const QString &classIdOrProgId);
// The factory of a creatable class; nullptr for the others.
Kestrel::ClassFactory *factoryOf(const ClassEntry &entry);

} // namespace KestrelClasses
