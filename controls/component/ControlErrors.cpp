/*
 * Turns run-time error numbers into fixed English descriptions and wraps them as failed call
 * results.
 */
#include "ControlErrors.h"

namespace ControlErrors {

QString description(qint32 number)
{
    using namespace Kestrel::Error;
    switch (number) {
    case Overflow:
        return QStringLiteral("Overflow");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case SetNotSupportedAtRunTime:
        return QStringLiteral("Setting not supported at run time");
    case SetNotPermitted:
        return QStringLiteral("Setting not permitted");
    case GetNotSupportedAtRunTime:
        return QStringLiteral("Reading not supported at run time");
    case MemberNotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case WrongArguments:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    // Any unlisted number, 0 included, gets the generic application-defined description.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

Kestrel::CallResult raise(qint32 number)
{
    // A failure carries the number and its description with an empty value, unlike
    // ControlErrors::value, whose number is 0.
    return {number, description(number), {}};
}

} // namespace ControlErrors
