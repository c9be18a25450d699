#include "TrendHitTest.h"

#include "TrendDefaults.h"
#include "TrendScale.h"

TrendHit HitTestRecord(const TrendState& s, const TrendGeometry& g, int x)
{
    const int dx = x - g.plot.left;
    const TrendXMap map(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const int first = s.firstVisible;
    int left = map.Offset(first);
    for (int i = 0; i < s.visibleCount; ++i) {
        const int right = i + 1 < s.visibleCount ? map.Offset(first + i + 1) : g.plotWidth;
        const int previousRight = i == 0 ? 0 : left;
        if (previousRight <= dx && dx < right)
            return {first + i, g.plot.left + left};
        left = right;
    }
    return {};
}

TrendRect TrackingArea(const TrendGeometry& g, bool scrollBarShown)
{
    TrendRect area{g.plot.left, g.plot.top, g.plot.right, g.plot.top + g.plotHeight};
    if (scrollBarShown)
        area.bottom -= TrendSizes::kScrollBarHeight;
    return area;
}
