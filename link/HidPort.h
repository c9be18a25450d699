#pragma once
// What the CH9326 backend asks of the operating system, and nothing more: find and open the
// chip by its USB ids, write an output report, wait for an input report, send the report that
// sets the line, and the clock its time-outs are measured on. HidapiSystem does it with hidapi
// and hidraw; the simulator puts a model of the chip behind the same calls.
//
// Reports are the chip's 32 bytes, without a report number in front.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class HidPort
{
public:
    virtual ~HidPort() = default;

    // Sends one output report on the interrupt pipe. Returns within timeoutMs; false when the
    // report was not taken by then or the device failed.
    virtual bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) = 0;

    // Waits up to timeoutMs (0: only looks) for one input report and copies it into report.
    // Its length; 0 when none came; -1 when the device has failed or gone. Nothing is read while
    // a write that outlived its time-out is still under way.
    virtual int ReadReport(std::span<std::uint8_t> report, int timeoutMs) = 0;

    // When a write given up at its time-out went out after all: when it did (NowMs), once. A
    // reply to it may still come; until this is taken, further writes are refused.
    virtual std::optional<std::int64_t> TakeLateWrite() = 0;

    // Sends the line set-up report on the control pipe; false when it could not be sent.
    virtual bool SendSetupReport(std::span<const std::uint8_t> report) = 0;
};

class HidSystem
{
public:
    virtual ~HidSystem() = default;

    // Once before the first Open; false when the system's HID access cannot be used.
    virtual bool Init() = 0;

    // The first device with these ids that can be opened; nullptr when there is none.
    virtual std::unique_ptr<HidPort> Open(std::uint16_t vendorId, std::uint16_t productId) = 0;

    // Milliseconds on a steady clock; reads and writes count their time-outs on it.
    virtual std::int64_t NowMs() const = 0;
};
