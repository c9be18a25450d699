#pragma once
// The alarm limits of the readings (data's steps) as the record trend draws them (the chart's),
// for every place that draws a trend: the record view, the live trend, the report, `plot`.

#include "AlarmLimits.h"
#include "RecordTrend.h"

#include <span>
#include <vector>

std::vector<RecordTrendLimits> TrendLimitsOf(std::span<const AlarmLimitStep> steps);
