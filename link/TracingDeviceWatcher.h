#pragma once
// The device watcher of a traced bridge: passes on the notices of the watcher it wraps, and
// writes each into the trace being recorded, if any. Notices come on the watcher's thread
// (the user-interface thread), while a download worker may be writing bridge calls: the
// recorder takes both.

#include "DeviceWatcher.h"
#include "TraceTap.h"

#include <memory>

class TracingDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    TracingDeviceWatcher(std::unique_ptr<DeviceWatcher> inner, std::shared_ptr<const TraceTap> tap,
                         QObject *parent = nullptr);
    ~TracingDeviceWatcher() override;

    bool Start() override;

private:
    void Pass(DeviceWatcher::Change change, const QString &path);

    std::unique_ptr<DeviceWatcher> m_inner;
    std::shared_ptr<const TraceTap> m_tap;
};
