#include "HidReplayBridge.h"

#include "ReplayDeviceWatcher.h"

HidReplayBridge::HidReplayBridge(std::unique_ptr<HidReplaySystem> system) : HidReplayBridge(system.get(), std::move(system)) {}

HidReplayBridge::HidReplayBridge(HidReplaySystem *replay, std::unique_ptr<HidSystem> system)
    : Ch9326Bridge(std::move(system)), m_replay(replay)
{
}

std::unique_ptr<DeviceWatcher> HidReplayBridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<ReplayDeviceWatcher>(m_replay->Notices(), parent);
}
