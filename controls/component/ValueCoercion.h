#pragma once

#include "OleColors.h"

#include <QFont>
#include <QImage>
#include <QVariant>

// Turning a value a host passes into the type a property takes. Each returns 0 and sets
// out, or returns the run-time error (type mismatch, overflow) and leaves out alone.
namespace ValueCoercion {

qint32 toBoolean(const QVariant &v, bool &out);
qint32 toLong(const QVariant &v, qint32 &out);
// Any number or numeric text; infinities and NaN pass as they are.
qint32 toDouble(const QVariant &v, double &out);
qint32 toColor(const QVariant &v, OleColor &out);
qint32 toText(const QVariant &v, QString &out);
qint32 toFont(const QVariant &v, QFont &out);
qint32 toPicture(const QVariant &v, QImage &out);

} // namespace ValueCoercion
