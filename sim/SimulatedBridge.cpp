/*
 * Supplies the simulator's device class name and a watcher attached to the shared m_cable.
 */
#include "SimulatedBridge.h"

#include "SimDeviceWatcher.h"

QString SimulatedBridge::DeviceInterfaceClass() const { return QStringLiteral("orvelin-sim"); }

std::unique_ptr<DeviceWatcher> SimulatedBridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<SimDeviceWatcher>(m_cable, parent);
}
