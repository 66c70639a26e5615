#pragma once

#include "Kestrel.h"
#include "OleColors.h"

#include <QFont>
#include <QImage>

// Typed reading and writing of a control's values in its host's property store. A read
// returns the default when the key is absent or holds something of another kind; a
// write hands the default along, so a value equal to it is not stored.
namespace StoreValues {

bool readBoolean(const Kestrel::PropertyBag &store, const QString &key, bool defaultValue);
qint32 readLong(const Kestrel::PropertyBag &store, const QString &key, qint32 defaultValue);
OleColor readColor(const Kestrel::PropertyBag &store, const QString &key, OleColor defaultValue);
QString readText(const Kestrel::PropertyBag &store, const QString &key,
                 const QString &defaultValue);
QFont readFont(const Kestrel::PropertyBag &store, const QString &key, const QFont &defaultValue);
QImage readPicture(const Kestrel::PropertyBag &store, const QString &key,
                   const QImage &defaultValue);

void writeBoolean(Kestrel::PropertyBag &store, const QString &key, bool value, bool defaultValue);
void writeLong(Kestrel::PropertyBag &store, const QString &key, qint32 value, qint32 defaultValue);
void writeColor(Kestrel::PropertyBag &store, const QString &key, OleColor value,
                OleColor defaultValue);
void writeText(Kestrel::PropertyBag &store, const QString &key, const QString &value,
               const QString &defaultValue);
void writeFont(Kestrel::PropertyBag &store, const QString &key, const QFont &value,
               const QFont &defaultValue);
void writePicture(Kestrel::PropertyBag &store, const QString &key, const QImage &value,
                  const QImage &defaultValue);

} // namespace StoreValues
