/*
 * Copies each alarm limit step, in order, into the trend's own type; no steps give an empty list.
 */
#include "TrendLimits.h"

std::vector<RecordTrendLimits> TrendLimitsOf(std::span<const AlarmLimitStep> steps)
{
    std::vector<RecordTrendLimits> limits;
    limits.reserve(steps.size());
    for (const AlarmLimitStep &step : steps)
        limits.push_back({step.from, step.limits.low, step.limits.high});
    return limits;
}
