#pragma once
// One event of a cable trace: a call the program made on the bridge, a device notice, or a
// HID report call below the CH9326 backend. Which fields mean something depends on the kind;
// TraceFormat writes and reads them as one line each (docs/cable-traces.md).

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum class TraceKind {
    Open,     // OpenDevice: ids, the handle it gave (-1: none)
    Close,    // CloseDevice: handle
    Rate,     // SetRate: handle, the five arguments, result
    TimeOut,  // SetTimeOut: handle, write and read time-outs, result
    Write,    // WriteData: handle, bytes, result
    Read,     // ReadData: handle, buffer size, expected length, result, the bytes received
    Notice,   // the device watcher: arrival or removal, the interface path
    HidOpen,  // HidSystem::Open: ids, result
    HidWrite, // HidPort::WriteReport: time-out, report, result
    HidRead,  // HidPort::ReadReport: time-out, length returned (-1 gone, 0 none), report
    HidSetup, // HidPort::SendSetupReport: report, result
    HidLate,  // HidPort::TakeLateWrite that told of a late write: how long ago it went out
    End,      // the last line: why the trace ended
};

struct TraceEvent {
    TraceKind kind = TraceKind::End;
    std::int64_t timeUs = 0;     // when the call returned, microseconds since the trace began
    std::int64_t durationUs = 0; // how long the call took
    int handle = -1;             // bridge handle (Open: the handle given)
    bool ok = false;             // the call's result
    std::uint16_t vendorId = 0;  // Open, HidOpen
    std::uint16_t productId = 0;
    std::array<int, 5> rate{};   // Rate: rate index, parity, stop bits, data bits, interval
    int writeMs = 0;             // TimeOut
    int readMs = 0;              // TimeOut
    int timeoutMs = 0;           // HidWrite, HidRead
    int bufferSize = 0;          // Read: *length on entry
    int expected = 0;            // Read: the reply length asked for
    int result = 0;              // HidRead: length returned; HidLate: milliseconds ago
    bool arrival = false;        // Notice: arrival, else removal
    QString text;                // Notice: the path; End: the reason
    std::vector<std::uint8_t> bytes;

    bool IsHid() const
    {
        return kind == TraceKind::HidOpen || kind == TraceKind::HidWrite || kind == TraceKind::HidRead ||
               kind == TraceKind::HidSetup || kind == TraceKind::HidLate;
    }
};
