#pragma once
// The stroke of one series from its envelope: at most a handful of points a
// pixel column, whatever the number of readings in it. A column holding more
// readings is drawn through its first reading, its extremes and its last
// reading: within one column a connected line covers exactly the rows between
// its extremes, and the segments into the neighbouring columns start and end at
// the first and last readings, so the pixels are those of the whole line.
// Records without a reading split a column's readings into pieces of their own
// runs. The time is in proportion to the plot's width; only the markers, when
// the marker radius is set, look at every visible reading.

#include "TrendEnvelope.h"
#include "TrendLayout.h"
#include "TrendState.h"
#include "TrendStroke.h"

// More readings than this in one column are drawn through their extremes.
inline constexpr int kTrendColumnHandful = 4;

// envelope must cover the series' readings (TrendEnvelope::Covers).
TrendStroke EnvelopeStroke(const TrendState& state, const TrendGeometry& geometry, int series,
                           const TrendEnvelope& envelope);
