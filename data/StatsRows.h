#pragma once
// The statistics table's rows for the readings a record view shows: a title and a text each,
// levels with one decimal and their unit, times as the record list shows them, the day, evening
// and night levels titled with the hours they were summed over. The report shows the same rows.

#include "NoiseStats.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct StatsRow {
    QString title;
    QString text;
};

// Rows of stats (or one row saying there is nothing to sum up) with the alarm limits in dB.
std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit);

// "2 d 03:04:05", or "03:04:05" below a day.
QString StatsDurationText(std::int64_t seconds);
