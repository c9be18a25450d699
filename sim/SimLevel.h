#pragma once
// The sound level the simulated instrument hears: a slow drift with a faster swell and some
// jitter, the same for the same seed and second, so a recording can be checked against it.

#include <cstdint>

namespace SimLevel {
inline constexpr int kFloorTenths = 300;   // 30.0 dB
inline constexpr int kCeilingTenths = 1300; // 130.0 dB
} // namespace SimLevel

// Level in tenths of a dB at an instrument time count. Slow sampling smooths the jitter,
// C weighting reads a little higher than A.
std::uint16_t SimLevelAt(std::uint64_t seed, std::uint32_t second, bool slow, bool cWeighting);
