#pragma once
// Arrival and removal notices of the simulated cable, with the same path the real bridge's
// notices carry, delivered through the event loop of the watcher's thread whichever thread
// pulled or plugged the cable. Must not outlive its bridge.

#include "DeviceWatcher.h"

class SimBridge;

class SimDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    SimDeviceWatcher(SimBridge &bridge, QObject *parent = nullptr);
    ~SimDeviceWatcher() override;

    bool Start() override;

    // The interface path of the simulated bridge.
    static QString DevicePath();

private:
    SimBridge &m_bridge;
    int m_listener = -1;
};
