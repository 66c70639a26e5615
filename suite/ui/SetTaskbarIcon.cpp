/*
 * Finds the last owner in the window's chain of parents, gives it and the application the window's
 * icon or a themed stock icon, and reports success by comparing cache keys.
 */
#include "SetTaskbarIcon.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

bool SetTaskbarIcon(QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    // The last owner of the chain.
    QWidget *target = nullptr;
    // Each step moves to the owner's top-level window and then to its parent. A window with no
    // parent leaves target null, and only the application icon is set.
    for (QWidget *owner = window->parentWidget(); owner; owner = owner->window()->parentWidget())
        target = owner->window();
    QIcon icon = window->testAttribute(Qt::WA_SetWindowIcon) ? window->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"),
                                QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
    if (target)
        target->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    return QApplication::windowIcon().cacheKey() == icon.cacheKey() &&
           (!target || target->windowIcon().cacheKey() == icon.cacheKey());
}
