/*
 * Adds two sine waves and a hashed jitter around 58.0 dB; it keeps no state, so seconds can be
 * asked for in any order.
 */
#include "SimLevel.h"

#include "SimRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::uint16_t SimLevelAt(std::uint64_t seed, std::uint32_t second, bool slow, bool cWeighting)
{
    constexpr double kTwoPi = 2 * std::numbers::pi;
    const double phase = static_cast<double>(seed % 1000) / 1000.0 * kTwoPi;
    const double t = second;
    double level = 580 + 110 * std::sin(kTwoPi * t / 900 + phase) + 45 * std::sin(kTwoPi * t / 131 + 2 * phase);
    // The remainder less 30 gives -30 to 30, or 3.0 dB either way; slow sampling cuts that to -10
    // to 10.
    const auto jitter = static_cast<int>(SimRandom::Mix(seed ^ (second * 0x9E3779B97F4A7C15ull)) % 61) - 30;
    level += slow ? jitter / 3 : jitter;
    if (cWeighting)
        level += 20;
    const int tenths = std::clamp(static_cast<int>(level), SimLevel::kFloorTenths, SimLevel::kCeilingTenths);
    return static_cast<std::uint16_t>(tenths);
}
