#pragma once
// One accepted live-values reply as a monitoring session keeps it.

#include "LiveValues.h"

#include <cstdint>

struct MonitorReading {
    std::int64_t pcMs = 0;          // the PC's clock when it came, ms since 1970 UTC
    std::uint32_t deviceTime = 0;   // the instrument's clock (time count)
    std::uint16_t level = 0;        // tenths of a dB
    std::uint8_t weighting = 0;     // 0 = A, 1 = C
    std::uint8_t speed = 0;         // 0 = Fast, 1 = Slow
    std::uint16_t lowLimit = 0;     // alarm limits in force, tenths of a dB
    std::uint16_t highLimit = 0;
};

// The reading of live values that came at pcMs: speed and weighting from the mode bits (high
// and low four bits, each taken modulo 2, as the meter reads them).
MonitorReading MonitorReadingOf(const LiveValues &live, std::int64_t pcMs);
