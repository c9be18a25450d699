/*
 * Turns the cable's plug callbacks into queued device notices; the listener number that Start()
 * takes is the one the destructor gives back.
 */
#include "SimDeviceWatcher.h"

#include "BridgeSettings.h"
#include "DevicePath.h"
#include "SimCable.h"

SimDeviceWatcher::SimDeviceWatcher(SimCable &cable, QObject *parent) : DeviceWatcher(parent), m_cable(cable) {}

SimDeviceWatcher::~SimDeviceWatcher()
{
    if (m_listener >= 0)
        m_cable.RemoveCableListener(m_listener);
}

QString SimDeviceWatcher::DevicePath()
{
    return InterfacePath(BridgeSettings::kVendorId, BridgeSettings::kProductId, QStringLiteral("SIM"));
}

bool SimDeviceWatcher::Start()
{
    // A second Start() keeps the one registration; another would double each notice and overwrite
    // the number needed to remove the first.
    if (m_listener >= 0)
        return true;
    m_listener = m_cable.AddCableListener([this](bool plugged) {
        QMetaObject::invokeMethod(
            this,
            [this, plugged] { Q_EMIT DeviceNotice(plugged ? Change::Arrival : Change::Removal, DevicePath()); },
            Qt::QueuedConnection);
    });
    return true;
}
