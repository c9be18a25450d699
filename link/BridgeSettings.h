#pragma once
// The numbers the program hands the bridge: which device to open and how to set its line.
// They are part of the interface between the program and the bridge chip, so they live here
// and nowhere else.

#include <cstdint>

namespace BridgeSettings {

// USB ids of the CH9326 bridge in the instrument's cable.
inline constexpr std::uint16_t kVendorId = 0x1A86;
inline constexpr std::uint16_t kProductId = 0xE010;

// Line set-up as the bridge takes it: rate index, parity, stop bits, data bits, receive interval.
// Together they mean 115200 baud, no parity, one stop bit, 8 data bits, about 3 ms of silence
// before the chip passes on what it received.
inline constexpr int kRateBaud = 13;
inline constexpr int kRateParity = 4;
inline constexpr int kRateStopBits = 1;
inline constexpr int kRateDataBits = 4;
inline constexpr int kRateInterval = 16;

// Write and read time-outs in milliseconds.
inline constexpr int kWriteTimeoutMs = 400;
inline constexpr int kReadTimeoutMs = 400;

// Every read offers a buffer of this many bytes.
inline constexpr int kReadBufferSize = 100;

} // namespace BridgeSettings
