#pragma once
// The program's real CH9326 backend over a cable trace played back at the level of HID
// reports (HidReplaySystem): what sim-chip:replay=FILE selects. It says it is simulated, and
// its arrival and removal notices are the trace's.

#include "Ch9326Bridge.h"
#include "HidReplaySystem.h"

class HidReplayBridge : public Ch9326Bridge
{
public:
    explicit HidReplayBridge(std::unique_ptr<HidReplaySystem> system);

    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    bool IsSimulated() const override { return true; }

private:
    // Takes ownership of replay.
    explicit HidReplayBridge(HidReplaySystem *replay);

    HidReplaySystem *m_replay; // owned by the backend
};
