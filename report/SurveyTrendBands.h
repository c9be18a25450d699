#pragma once
// A survey's marks as the trend's bands, on paper and in the companion's plot, as the record view
// draws them on screen: the kinds map one to one, and exclusions come last so that they are drawn
// over the others, as they win over them. Pure.

#include "SurveyExclusion.h"
#include "TrendBands.h"

#include <QString>
#include <span>
#include <vector>

// The spans as time bands, exclusions last.
std::vector<TrendTimeBand> SurveyTrendBandsOf(std::span<const SurveySpan> spans);

// The bands of the records at times (seconds since 1970 UTC, never decreasing; a survey whose
// excluded readings were cut out keeps one gap record at the first of each run, so an exclusion
// marks that break).
std::vector<TrendPlaceBand> SurveyTrendPlacesOf(std::span<const std::int64_t> times, std::span<const SurveySpan> spans);

// The legend under a trend: the kinds among the bands, in a fixed order, or empty without bands.
QString SurveyTrendLegendOf(std::span<const TrendPlaceBand> bands);
