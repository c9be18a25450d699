#pragma once
// Arrival and removal notices of the simulated cable, with the same path the real bridge's
// notices carry, delivered through the event loop of the watcher's thread whichever thread
// pulled or plugged the cable. Must not outlive its cable.

#include "DeviceWatcher.h"

class SimCable;

class SimDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    SimDeviceWatcher(SimCable &cable, QObject *parent = nullptr);
    ~SimDeviceWatcher() override;

    bool Start() override;

    // The interface path of the simulated bridge.
    static QString DevicePath();

private:
    SimCable &m_cable;
    int m_listener = -1;
};
