#pragma once
// The simulated instrument's bridge without a chip: a request written goes to the instrument
// whole and its reply waits to be read, costing the serial line's time. The same time-out rules
// as the CH9326 backend hold: the time-outs are the bridge's (BridgeTimeOuts), and a read ends
// once the expected length has come or at the read time-out, so a reply cut short costs the
// whole time-out as it does on the cable.

#include "BridgeTimeOuts.h"
#include "SimulatedBridge.h"

#include <map>
#include <mutex>
#include <vector>

class SimBridge : public SimulatedBridge
{
public:
    // host: the PC's clock in ms since 1970 UTC (the system clock when empty).
    explicit SimBridge(const SimOptions &options, SimClock::HostMs host = {});

    void Init() override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;

private:
    bool IsOpenLocked(BridgeHandle handle) const;

    mutable std::mutex m_mutex;
    std::map<BridgeHandle, int> m_handles; // open handles, with the cable generation they were opened in
    BridgeTimeOuts m_timeOuts;
    BridgeHandle m_nextHandle = 0;
    std::vector<std::uint8_t> m_pending; // the reply waiting to be read
};
