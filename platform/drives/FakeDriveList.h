#pragma once

#include "Drives.h"

#include <QSet>

// Drives for tests: a table of mount entries and the devices whose removable flag is set.
class FakeDriveList : public Drives::DriveList
{
public:
    QList<Drives::MountEntry> mounts;
    QSet<QString> removableDevices;

    QList<Drives::Drive> drives() const override
    {
        return Drives::drivesOf(
            mounts, [this](const QString &device) { return removableDevices.contains(device); });
    }
};
