/*
 * Stores limits as change points and answers questions about single records from them.
 * AppendLimits builds the list, starting it at 0 and adding a step only on a change; the lookups
 * rely on that ascending order and do not check it.
 */
#include "AlarmLimits.h"

#include <algorithm>

void AppendLimits(AlarmLimitSteps &steps, int record, AlarmLimits limits)
{
    if (steps.empty())
        steps.push_back({0, limits});
    else if (steps.back().limits != limits)
        steps.push_back({record, limits});
}

AlarmLimits LimitsAt(std::span<const AlarmLimitStep> steps, int record)
{
    if (steps.empty())
        return {};
    // Finds the first step past the record, so the one before it is in force: with steps at 0, 10
    // and 20, record 10 gives the step at 10.
    const auto after = std::upper_bound(steps.begin(), steps.end(), record,
                                        [](int r, const AlarmLimitStep &step) { return r < step.from; });
    return after == steps.begin() ? steps.front().limits : std::prev(after)->limits;
}

AlarmLimitSteps LimitsFrom(std::span<const AlarmLimitStep> steps, int first)
{
    AlarmLimitSteps from;
    if (steps.empty())
        return from;
    from.push_back({0, LimitsAt(steps, first)});
    // Steps at 0, 10 and 20 cut at 15 become 0 (the pair from 10) and 5 (the pair from 20).
    for (const AlarmLimitStep &step : steps)
        if (step.from > first)
            AppendLimits(from, step.from - first, step.limits);
    return from;
}

AlarmLimits LimitsSpan(std::span<const AlarmLimitStep> steps)
{
    if (steps.empty())
        return {};
    AlarmLimits span = steps.front().limits;
    for (const AlarmLimitStep &step : steps) {
        span.low = std::min(span.low, step.limits.low);
        span.high = std::max(span.high, step.limits.high);
    }
    return span;
}

AlarmLimits AlarmLimitCursor::At(int record)
{
    if (m_steps.empty())
        return {};
    while (m_next < m_steps.size() && m_steps[m_next].from <= record)
        ++m_next;
    // m_next starts at 1 and only grows, so the index is never negative.
    return m_steps[m_next - 1].limits;
}

std::vector<AlarmLimitChange> LimitChanges(std::span<const AlarmLimitStep> steps, std::span<const std::int64_t> times)
{
    std::vector<AlarmLimitChange> changes;
    for (const AlarmLimitStep &step : steps)
        if (step.from >= 0 && std::size_t(step.from) < times.size())
            changes.push_back({times[std::size_t(step.from)], step.limits});
    return changes;
}
