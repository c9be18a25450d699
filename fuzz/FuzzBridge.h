#pragma once
// A bridge whose replies come from the fuzz input: each read takes a length byte, then that
// many bytes (cut to the buffer's room and to what is left). A length byte of FF, or the end of
// the input, is a read that gets nothing. Writes succeed; their requests are kept.

#include "FuzzInput.h"

#include "Bridge.h"
#include "DeviceWatcher.h"

#include <cstdint>
#include <vector>

class FuzzBridge : public Bridge
{
public:
    explicit FuzzBridge(FuzzInput &input) : m_input(input) {}

    std::vector<std::vector<std::uint8_t>> requests;

    void Init() override {}
    QString DeviceInterfaceClass() const override { return QStringLiteral("fuzz"); }
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *) override { return nullptr; }
    BridgeHandle OpenDevice(std::uint16_t, std::uint16_t) override { return 3; }
    bool SetRate(BridgeHandle, int, int, int, int, int) override { return true; }
    bool SetTimeOut(BridgeHandle, int, int) override { return true; }
    bool WriteData(BridgeHandle, const std::uint8_t *data, int length, ManualResetEvent *) override
    {
        requests.emplace_back(data, data + length);
        return true;
    }
    bool ReadData(BridgeHandle, std::uint8_t *buffer, int *length, int, ManualResetEvent *) override
    {
        const std::uint8_t want = m_input.Byte();
        if (m_input.Empty() || want == 0xFF)
            return false;
        const std::span<const std::uint8_t> bytes = m_input.Bytes(std::min<std::size_t>(want, std::size_t(*length)));
        std::copy(bytes.begin(), bytes.end(), buffer);
        *length = static_cast<int>(bytes.size());
        return !bytes.empty();
    }
    void CloseDevice(BridgeHandle) override {}

private:
    FuzzInput &m_input;
};
