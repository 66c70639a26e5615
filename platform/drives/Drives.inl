#pragma once

#include <QMap>

namespace Drives {

template <typename RemovableFlag>
QList<Drive> drivesOf(const QList<MountEntry> &mounts, RemovableFlag removable)
{
    QMap<QString, Drive> byRoot;
    for (const MountEntry &m : mounts) {
        if (m.root.isEmpty() || isPseudoFileSystem(m.fsType) || isKernelFolder(m.root)) {
            byRoot.remove(m.root); // a pseudo file system mounted over a drive hides it
            continue;
        }
        byRoot.insert(m.root,
                      Drive{m.root, m.fsType, kindOf(m.fsType, m.device, removable(m.device))});
    }
    return byRoot.values();
}

} // namespace Drives
