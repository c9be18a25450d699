/*
 * Turns the client rectangle and the margins into the plot geometry and takes the scroll bar's
 * height off the parts that must stay clear of it.
 */
#include "TrendLayout.h"

bool ScrollBarNeeded(const TrendState& state)
{
    // With X from 0 to 1000, a visible width of 200 needs the bar and 1000 does not.
    return state.visibleWidth > 0 && state.pointCount > 0 &&
           double(state.visibleWidth) < double(state.xMax) - double(state.xMin);
}

TrendGeometry ComputeLayout(const TrendRect& client, const TrendState& state, int visibleSeries)
{
    const int b = TrendSizes::kBorderWidth;
    TrendGeometry g;
    g.client = client;
    g.plot = {client.left + state.margins.left + b, client.top + state.margins.top + b,
              client.right - state.margins.right - b, client.bottom - state.margins.bottom - b};
    g.plotWidth = g.plot.Width();
    g.plotHeight = g.plot.Height();
    g.visibleSeries = visibleSeries;
    g.scrollBarNeeded = ScrollBarNeeded(state);
    g.curve = g.plot;
    if (g.scrollBarNeeded) {
        // Only plotHeight and curve shrink; plot keeps its full height.
        g.plotHeight -= TrendSizes::kScrollBarHeight;
        g.curve.bottom -= TrendSizes::kScrollBarHeight;
    }
    return g;
}
