#pragma once
// The alarm limits in force with each record. A recording has one pair for all its readings; a
// monitoring session keeps the pair the instrument reported with each reading, and the user may
// change them while it runs. A run of records shares one pair, so the limits are kept as the
// records where a pair starts rather than as a pair a record: a week's session at one second
// changes them a few times at most.

#include <cstdint>
#include <span>
#include <vector>

struct AlarmLimits {
    std::uint16_t low = 0; // tenths of a dB, as the instrument sends them
    std::uint16_t high = 0;
    bool operator==(const AlarmLimits &) const = default;
    float LowDb() const { return float(low) / 10.0f; }
    float HighDb() const { return float(high) / 10.0f; }
};

// The limits from record `from` on, up to the next step's record.
struct AlarmLimitStep {
    int from = 0;
    AlarmLimits limits;
    bool operator==(const AlarmLimitStep &) const = default;
};

// Steps in order of their records; the first starts at record 0 (earlier records, had there
// been any, would take it too). Empty: no limits are known.
using AlarmLimitSteps = std::vector<AlarmLimitStep>;

// One pair for every record.
inline AlarmLimitSteps SteadyLimits(AlarmLimits limits) { return {{0, limits}}; }

// Appends the limits of the next record, at place `record` (places only grow), as a step of
// its own only where they differ from the last step's; the first step starts at 0.
void AppendLimits(AlarmLimitSteps &steps, int record, AlarmLimits limits);

// The limits of a record: those of the last step that starts at or before it (the first step's
// for one before all); a default pair when there are no steps.
AlarmLimits LimitsAt(std::span<const AlarmLimitStep> steps, int record);

// The steps of the records from `first` on, their places counted from it: a run cut off the
// front of the records keeps the limits in force with each of its records.
AlarmLimitSteps LimitsFrom(std::span<const AlarmLimitStep> steps, int first);

// Whether the limits change anywhere among the records.
inline bool LimitsChange(std::span<const AlarmLimitStep> steps) { return steps.size() > 1; }

// The lowest low and the highest high limit of all steps (a default pair when there are none).
AlarmLimits LimitsSpan(std::span<const AlarmLimitStep> steps);

// Walks the steps along records that come in order, in constant time a record.
class AlarmLimitCursor
{
public:
    explicit AlarmLimitCursor(std::span<const AlarmLimitStep> steps) : m_steps(steps) {}
    // The limits of a record no earlier than the one asked before.
    AlarmLimits At(int record);

private:
    std::span<const AlarmLimitStep> m_steps;
    std::size_t m_next = 1; // the first step not yet reached
};

// Where a pair of limits came into force: the time of its first record.
struct AlarmLimitChange {
    std::int64_t time = 0; // seconds since 1970 UTC
    AlarmLimits limits;
};

// The pairs in force in turn, the first at the first record; times[i] is the time of record i.
// Steps at records past the times are left out.
std::vector<AlarmLimitChange> LimitChanges(std::span<const AlarmLimitStep> steps, std::span<const std::int64_t> times);
