#pragma once
// What the survey report's facts and tables show of the readings themselves, taken a record at a
// time (ReportDigestBuilder): the readings counted and their earliest and latest time, the
// session's gaps as listed, where the alarm limits changed, and the table of days. Bounded by
// what is shown, not by the readings.

#include "AlarmLimits.h"
#include "ReportDayLevels.h"

#include <cstdint>
#include <optional>
#include <vector>

// A gap: when it began, and its seconds up to the next reading (none when nothing follows it).
struct ReportGap {
    std::int64_t start = 0;
    std::optional<std::int64_t> seconds;
};

struct ReportDigest {
    std::int64_t readings = 0;
    std::optional<std::int64_t> firstTime; // the earliest and the latest reading's time
    std::optional<std::int64_t> lastTime;
    // The first gaps (up to the report's listed rows), how many there are, their time (gaps in a
    // row end at the same reading and count once) and whether the last has no end.
    std::vector<ReportGap> gaps;
    std::int64_t gapCount = 0;
    std::int64_t gapSeconds = 0;
    bool gapOpen = false;
    // The limits of each reading counted by its place, and each pair's first reading's time.
    AlarmLimitSteps limits;
    std::vector<AlarmLimitChange> limitChanges;
    std::vector<ReportDayRow> days;
};
