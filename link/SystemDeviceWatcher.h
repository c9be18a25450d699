#pragma once
// The operating system's watcher of the bridge's devices: udev's hidraw subsystem on Linux
// (SystemDeviceWatcherLinux.cpp), the device notifications of the HID interface class on
// Windows (SystemDeviceWatcherWin32.cpp); CMake builds the one of the system.

#include "DeviceWatcher.h"

#include <QString>

#include <memory>

// The class of device interface whose arrival and removal concern the chip: the udev
// subsystem, or the interface class's GUID.
QString SystemDeviceInterfaceClass();

// A watcher of that class, not yet started, living in the thread of parent.
std::unique_ptr<DeviceWatcher> CreateSystemDeviceWatcher(QObject *parent);
