/*
 * Derives the bar scale from the lowest and highest Leq and maps levels onto it.
 */
#include "HourlyLeqScale.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kStepDb = 10.0;
} // namespace

double HourlyLeqScale::Share(double level) const
{
    // The all-zero scale of an empty span gives 0 here instead of dividing by zero.
    return top > bottom ? std::clamp((level - bottom) / (top - bottom), 0.0, 1.0) : 0.0;
}

HourlyLeqScale HourlyLeqScaleOf(std::span<const HourlyLeq> hours)
{
    if (hours.empty())
        return {};
    const auto [low, high] = std::minmax_element(hours.begin(), hours.end(),
                                                 [](const HourlyLeq &a, const HourlyLeq &b) { return a.leq < b.leq; });
    // Hours from 43 to 67.2 dB give 30 to 70; a quietest hour of exactly 40 also starts at 30.
    return {std::floor(low->leq / kStepDb) * kStepDb - kStepDb, std::ceil(high->leq / kStepDb) * kStepDb};
}
