#pragma once
// A bridge for tests: logs every call as a line of text ("Open 1A86 E010", "Write A5 00 A5",
// "Read", "Close 7") and answers reads from a script, then from a responder.

#include "Bridge.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// "A5 00 A5"
std::string Hex(std::span<const std::uint8_t> bytes);
// Builds a reply: the bytes given, then a zero last byte, as from an instrument that sends no
// sum (zero equals the sum only by chance).
Bytes ReplyOf(std::initializer_list<std::uint8_t> bytes);
// The reply with its last byte made the sum of the others, as a ZN-504 sends it.
Bytes WithSum(Bytes reply);

class ScriptedBridge : public Bridge
{
public:
    // A read's outcome: the bytes received, or nullopt for a failed read.
    using ReadResult = std::optional<Bytes>;

    std::vector<std::string> log;
    bool openSucceeds = true;
    BridgeHandle nextHandle = 7;
    std::deque<bool> writeResults;   // per write, true when empty
    std::deque<ReadResult> replies;  // per read, before the responder
    // Answers a read from the request last written; nullopt fails the read.
    std::function<ReadResult(std::span<const std::uint8_t> request)> responder;
    // Runs inside every read, before it answers (threads tests block here).
    std::function<void()> duringRead;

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

    // The lines of the log that start with prefix.
    std::vector<std::string> Lines(const std::string &prefix) const;

private:
    Bytes m_lastRequest;
};
