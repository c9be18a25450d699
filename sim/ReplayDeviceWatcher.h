#pragma once
// Arrival and removal notices of a replayed trace, with the paths the trace recorded,
// delivered through the event loop of the watcher's thread whichever thread the replay runs
// on. Must not outlive its notices.

#include "DeviceWatcher.h"

class ReplayNotices;

class ReplayDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT
public:
    ReplayDeviceWatcher(ReplayNotices &notices, QObject *parent = nullptr);
    ~ReplayDeviceWatcher() override;

    bool Start() override;

private:
    ReplayNotices &m_notices;
    bool m_started = false;
};
