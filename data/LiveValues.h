#pragma once
// What the instrument reports on a live-values request.

#include <cstdint>

struct LiveValues {
    std::uint32_t deviceTime = 0;   // instrument clock, time count
    std::uint16_t storedCount = 0;  // readings stored
    std::uint8_t statusBits = 0;    // bit 0 programmed, bit 1 holds a recording
    std::uint8_t recordingFlag = 0; // non-zero while recording
    std::uint8_t modeBits = 0;      // high nibble speed, low nibble weighting
    std::uint16_t level = 0;        // tenths of a dB
    std::uint16_t lowLimit = 0;     // tenths of a dB
    std::uint16_t highLimit = 0;    // tenths of a dB
    std::int32_t valid = 0;         // 1 once a reply was accepted; never cleared

    static constexpr std::uint8_t kHasSettings = 0x01;
    static constexpr std::uint8_t kHasRecording = 0x02;
};
