/*
 * Sets the application's override cursor for the busy and normal pointers, and restores it
 * afterwards, but only when the running application object is a QGuiApplication; each set is
 * undone by exactly one restore, which lets them nest.
 */
#include "BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool graphical()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void BusyPointer::show()
{
    if (graphical())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void BusyPointer::hide()
{
    if (graphical())
        QGuiApplication::restoreOverrideCursor();
}

NormalPointer::NormalPointer()
{
    if (graphical())
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalPointer::~NormalPointer()
{
    if (graphical())
        QGuiApplication::restoreOverrideCursor();
}
