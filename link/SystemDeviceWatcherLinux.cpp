/*
 * Ties Linux to the udev watcher, giving it the same class name that SystemDeviceInterfaceClass
 * reports.
 */
#include "SystemDeviceWatcher.h"

#include "UdevDeviceWatcher.h"

QString SystemDeviceInterfaceClass() { return QStringLiteral("hidraw"); }

std::unique_ptr<DeviceWatcher> CreateSystemDeviceWatcher(QObject *parent)
{
    return std::make_unique<UdevDeviceWatcher>(SystemDeviceInterfaceClass(), parent);
}
