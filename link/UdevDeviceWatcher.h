#pragma once
// Arrival and removal of hidraw devices, from the udev monitor, delivered through the Qt event
// loop of the thread the watcher lives in.

#include "DeviceWatcher.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

class UdevDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    // subsystem: the udev subsystem to watch, "hidraw" for the bridge.
    explicit UdevDeviceWatcher(const QString &subsystem, QObject *parent = nullptr);
    ~UdevDeviceWatcher() override;

    bool Start() override;

private:
    void OnReadable();

    QString m_subsystem;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
