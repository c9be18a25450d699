#include "TrendHitTest.h"

#include "TrendDefaults.h"
#include "TrendScale.h"

TrendHit HitTestRecord(const TrendState& s, const TrendGeometry& g, int x)
{
    const int dx = x - g.plot.left;
    const TrendXMap map(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const int first = s.firstVisible;
    const int count = s.visibleCount;
    if (count <= 0)
        return {};

    if (map.PixelsPerUnit() >= 0.0) {
        // Columns never decrease from record to record, so the match is the last
        // record whose column is at or left of the pointer (the first record
        // when none is), provided the pointer lies inside the plot.
        if (dx < 0)
            return {};
        int low = 0;           // the answer lies in [low, high]
        int high = count - 1;
        while (low < high) {
            const int mid = low + (high - low + 1) / 2;
            if (map.Offset(first + mid) <= dx)
                low = mid;
            else
                high = mid - 1;
        }
        if (low == count - 1 && dx >= g.plotWidth)
            return {};
        return {first + low, g.plot.left + map.Offset(first + low)};
    }

    // A plot narrower than one pixel: try the records one by one.
    int left = map.Offset(first);
    for (int i = 0; i < count; ++i) {
        const int right = i + 1 < count ? map.Offset(first + i + 1) : g.plotWidth;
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
