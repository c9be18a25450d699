#pragma once
// The figures a live trend shows beside its curve: Leq, Lmax, Lmin, L10 and L90 of every reading
// since the session began, and of the readings of the last hour. Pure: the statistics of the
// records (NoiseStats) over the readings alone, gaps left out, each reading counted against the
// alarm limits in force with it.

#include "NoiseStats.h"

#include <cstdint>
#include <optional>

class LiveRecords;

struct RollingFigures {
    std::optional<NoiseStats> sinceStart;
    std::optional<NoiseStats> lastHour; // readings later than an hour before now
};

inline constexpr std::int64_t kRollingHourSeconds = 3600;

// The figures at now (seconds since 1970 UTC) of readings taken every intervalSeconds.
RollingFigures ComputeRollingFigures(const LiveRecords &records, std::int64_t now, int intervalSeconds);
