#include "HidReplayBridge.h"

#include "ReplayDeviceWatcher.h"

// One argument only: with the pointer and the moved owner as two, the order in which they are
// taken is unspecified, and the pointer may be read after the owner was emptied.
HidReplayBridge::HidReplayBridge(std::unique_ptr<HidReplaySystem> system) : HidReplayBridge(system.release()) {}

HidReplayBridge::HidReplayBridge(HidReplaySystem *replay)
    : Ch9326Bridge(std::unique_ptr<HidSystem>(replay)), m_replay(replay)
{
}

std::unique_ptr<DeviceWatcher> HidReplayBridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<ReplayDeviceWatcher>(m_replay->Notices(), parent);
}
