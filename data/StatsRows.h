#pragma once
// The statistics table's rows for the readings a record view shows: a title and a text each,
// levels with one decimal and their unit, times as the record list shows them, the day, evening
// and night levels titled with the hours they were summed over. The report shows the same rows.

#include "NoiseStats.h"

#include <QString>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct StatsRow {
    QString title;
    QString text;
};

// Rows of stats (or one row saying there is nothing to sum up) with the alarm limits in dB.
std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit);

// The same with the limits of each reading that was summed up: while one pair holds throughout,
// the rows above with it; where the limits change, the rows name the limits rather than a level,
// and one row says that they changed and from which pair to which.
std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, std::span<const AlarmLimitStep> limits);

// "30.0 - 130.0 dB": a pair of limits as the statistics show it.
QString AlarmLimitsText(AlarmLimits limits);

// "2 d 03:04:05", or "03:04:05" below a day.
QString StatsDurationText(std::int64_t seconds);
