#pragma once
// The simulated bridge with replies of chosen record blocks lost: the request goes out and the
// instrument answers, but the reply never arrives. Counts the requests of every block.
// Thread-safe like the bridge it wraps (the download worker reads while the test looks).

#include "DeviceWatcher.h"
#include "BridgeFactory.h"
#include "SimulatedBridge.h"

#include <map>
#include <memory>
#include <mutex>

class BlockFaultBridge : public Bridge
{
public:
    BlockFaultBridge(const SimOptions &options, SimKind kind);

    SimulatedBridge &Sim() { return *m_sim; }

    // The next `count` replies to requests of record block `block` are lost.
    void LoseReplies(int block, int count);
    // Requests of record block `block` written so far.
    int Requests(int block) const;

    void Init() override { m_sim->Init(); }
    QString DeviceInterfaceClass() const override { return m_sim->DeviceInterfaceClass(); }
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override
    {
        return m_sim->CreateDeviceWatcher(parent);
    }
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override
    {
        return m_sim->OpenDevice(vendorId, productId);
    }
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override
    {
        return m_sim->SetRate(handle, baud, parity, stopBits, dataBits, interval);
    }
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override
    {
        return m_sim->SetTimeOut(handle, writeMs, readMs);
    }
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override { m_sim->CloseDevice(handle); }
    bool IsSimulated() const override { return m_sim->IsSimulated(); }

private:
    std::unique_ptr<SimulatedBridge> m_sim;
    mutable std::mutex m_mutex;
    std::map<int, int> m_lose;     // block -> replies still to lose
    std::map<int, int> m_requests; // block -> requests written
    bool m_loseNext = false;
};
