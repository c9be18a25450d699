#pragma once
// The USB-to-serial bridge as the program uses it: open the instrument's cable, set its line,
// write one request, read one reply, close. The CH9326 chip's backend (Ch9326Bridge) implements
// it over the operating system's HID access or over a model of the chip (sim/SimChip); the
// simulated instrument's bridge (SimBridge in sim/) implements it without a chip.
//
// Calls on one handle never overlap: InstrumentLink serialises them. Handles are small
// non-negative integers; kNoHandle (-1) means none.

#include <QString>
#include <cstdint>
#include <memory>

class DeviceWatcher;
class ManualResetEvent;
class QObject;
class TraceTap;

using BridgeHandle = int;
inline constexpr BridgeHandle kNoHandle = -1;

class Bridge
{
public:
    virtual ~Bridge() = default;

    // Once at start-up, before any other call.
    virtual void Init() = 0;

    // The class of device interface whose arrival and removal concern this bridge
    // ("hidraw" for the chip).
    virtual QString DeviceInterfaceClass() const = 0;

    // A watcher for arrival and removal of this bridge's devices, not yet started.
    virtual std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) = 0;

    // The first device with these USB ids; kNoHandle when there is none or it cannot be opened.
    virtual BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) = 0;

    // Line set-up (rate index, parity, stop bits, data bits, receive interval) and time-outs in
    // milliseconds. The program relies on no result; false tells a failure for the log of tests.
    // The time-outs are the bridge's, not the handle's: a handle opened later works with the
    // ones set last (those of the connect), and before any are set with BridgeTimeOuts' values.
    virtual bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) = 0;
    virtual bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) = 0;

    // Sends the bytes; false when they could not be sent within the write time-out.
    // The event is the caller's; the bridges here do their transfers synchronously and leave it
    // as it is (so a pacing wait on it is never cut short by a transfer).
    virtual bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) = 0;

    // Reads one reply into buffer. On entry *length is the buffer's size, on return the number
    // of bytes received. expectedLength is how long the reply must be: the read ends as soon as
    // that many bytes have come (bytes already waiting behind them are taken too, so a reply
    // that is too long shows when its tail came with it; a tail still on the line is not
    // waited for), or at the read time-out with what came by then. False when nothing arrived
    // within the read time-out or the device failed.
    virtual bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                          ManualResetEvent *event) = 0;

    virtual void CloseDevice(BridgeHandle handle) = 0;

    // True for the simulated instrument: the program then says so, so that nobody takes its
    // readings for measurements.
    virtual bool IsSimulated() const { return false; }

    // A backend that talks to the operating system through HID reports puts the trace's HID
    // recorder below itself here, before its first open (TracingBridge calls it); others have
    // nothing below them to record.
    virtual void TraceReports(std::shared_ptr<const TraceTap> tap) { static_cast<void>(tap); }
};
