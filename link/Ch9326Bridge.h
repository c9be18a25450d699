#pragma once
// The CH9326 bridge over hidapi's hidraw backend. Data goes through interrupt reports framed
// by Ch9326Framing; the line set-up goes as an output report on the control pipe, which
// hidapi cannot send, so it is written with the HIDIOCSOUTPUT ioctl on the hidraw node hidapi
// found.

#include "Bridge.h"

#include <map>
#include <mutex>
#include <string>

struct hid_device_;

class Ch9326Bridge : public Bridge
{
public:
    Ch9326Bridge();
    ~Ch9326Bridge() override;

    void Init() override;
    QString DeviceInterfaceClass() const override;
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;

private:
    struct Device {
        hid_device_ *hid = nullptr;
        std::string path; // the hidraw node, e.g. /dev/hidraw3
        int writeTimeoutMs = 0;
        int readTimeoutMs = 0;
    };

    Device *Find(BridgeHandle handle);

    std::mutex m_mutex; // the device table
    std::map<BridgeHandle, Device> m_devices;
    BridgeHandle m_nextHandle = 0;
    bool m_initialised = false;
};
