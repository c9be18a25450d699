#pragma once
// The CH9326 bridge: requests go out as output reports framed by Ch9326Framing, replies come
// back in input reports and are joined until they have the length the caller expects, the line
// set-up goes as the chip's set-up report. The operating system's side is a HidSystem: hidapi
// for a real cable (the default), or a model of the chip.

#include "Bridge.h"
#include "BridgeTimeOuts.h"
#include "HidPort.h"

#include <map>
#include <memory>
#include <mutex>

class Ch9326Bridge : public Bridge
{
public:
    Ch9326Bridge(); // over hidapi
    explicit Ch9326Bridge(std::unique_ptr<HidSystem> system);
    ~Ch9326Bridge() override;

    void Init() override;
    QString DeviceInterfaceClass() const override;
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;
    void TraceReports(std::shared_ptr<const TraceTap> tap) override;

private:
    HidPort *Find(BridgeHandle handle);

    std::unique_ptr<HidSystem> m_system;
    std::mutex m_mutex; // the port table and the time-outs
    std::map<BridgeHandle, std::unique_ptr<HidPort>> m_ports;
    BridgeTimeOuts m_timeOuts;
    BridgeHandle m_nextHandle = 0;
};
