#pragma once

#include "Kestrel.h"

// Run-time errors of the controls, handed to the caller of a property or method.
namespace ControlErrors {

// The description of a run-time error number.
QString description(qint32 number);
// A failed call with that error.
Kestrel::CallResult raise(qint32 number);
// A successful call with its value.
inline Kestrel::CallResult value(const QVariant &v = {})
{
    return {0, {}, v};
}

} // namespace ControlErrors
