#pragma once
// The simulated instrument reached the way a real cable reaches it: the program's own CH9326
// backend (Ch9326Bridge) over a model of the chip (SimChip), so its report framing, reply
// assembly and time-outs run as they do with the instrument plugged in.

#include "Ch9326Bridge.h"
#include "SimChip.h"
#include "SimulatedBridge.h"

class SimChipBridge : public SimulatedBridge
{
public:
    // host: the PC's clock in ms since 1970 UTC (the system clock when empty).
    explicit SimChipBridge(const SimOptions &options, SimClock::HostMs host = {});

    SimChip &Chip() { return *m_chip; }

    void Init() override { m_backend->Init(); }
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override
    {
        return m_backend->OpenDevice(vendorId, productId);
    }
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override
    {
        return m_backend->SetRate(handle, baud, parity, stopBits, dataBits, interval);
    }
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override
    {
        return m_backend->SetTimeOut(handle, writeMs, readMs);
    }
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override
    {
        return m_backend->WriteData(handle, data, length, event);
    }
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override
    {
        return m_backend->ReadData(handle, buffer, length, expectedLength, event);
    }
    void CloseDevice(BridgeHandle handle) override { m_backend->CloseDevice(handle); }
    void TraceReports(std::shared_ptr<const TraceTap> tap) override { m_backend->TraceReports(std::move(tap)); }

private:
    SimChip *m_chip = nullptr;                // owned by the backend
    std::unique_ptr<Ch9326Bridge> m_backend;  // destroyed before the cable it uses
};
