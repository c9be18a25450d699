#pragma once
// Plot geometry inside the chart's client rectangle.

#include "TrendRect.h"
#include "TrendState.h"

struct TrendGeometry {
    TrendRect client;        // the whole drawing area; nothing is drawn outside it
    TrendRect plot;          // inside the border; what GetPlotRect reports
    int plotWidth = 0;
    int plotHeight = 0;      // less the scroll bar while it is needed
    TrendRect curve;         // where curves and Y labels go: the plot above the scroll bar
    bool scrollBarNeeded = false;
    int visibleSeries = 0;
};

// The scroll bar is needed while fewer X units are visible than the range spans.
bool ScrollBarNeeded(const TrendState& state);

TrendGeometry ComputeLayout(const TrendRect& client, const TrendState& state, int visibleSeries);
