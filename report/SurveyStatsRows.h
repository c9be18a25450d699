#pragma once
// The rows the statistics table adds for a survey, above the figures of the readings it counts:
// that those are the readings outside exclusions, what was excluded (readings and time), and the
// residual and specific spans' own figures where marks of those kinds exist. Pure.

#include "StatsRows.h"
#include "SurveyFigures.h"

#include <vector>

std::vector<StatsRow> SurveyStatsRows(const SurveyFigures &figures, bool residualMarked, bool specificMarked);
