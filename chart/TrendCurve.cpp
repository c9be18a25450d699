#include "TrendCurve.h"

#include "TrendScale.h"

#include <cstdlib>

std::vector<int> MarkerIndices(const std::vector<QPoint>& points, int radius)
{
    std::vector<int> markers;
    if (radius <= 0)
        return markers;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            markers.push_back(0);
            continue;
        }
        const long dx = std::labs(long(points[i].x()) - long(points[i - 1].x()));
        const long dy = std::labs(long(points[i].y()) - long(points[i - 1].y()));
        if (dx > radius || (dx == 0 && dy > radius))
            markers.push_back(int(i));
    }
    return markers;
}

TrendCurve ComputeCurve(const TrendState& s, const TrendGeometry& g, int series)
{
    TrendCurve curve;
    const TrendSeries& data = s.series[std::size_t(series)];
    if (!data.allocated || s.visibleCount <= 0)
        return curve;

    const TrendXMap xmap(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const TrendYMap ymap(g.curve.top, g.curve.bottom, data.yMin, data.yMax);
    const int first = s.firstVisible;
    const int last = first + s.visibleCount - 1;
    curve.points.reserve(std::size_t(s.visibleCount));
    for (int k = first; k <= last; ++k) {
        curve.points.emplace_back(xmap.Column(k), ymap.Row(data.values[std::size_t(k)]));
        if (k == s.selected)
            curve.selected = curve.points.back();
    }
    curve.markers = MarkerIndices(curve.points, s.markerRadius);
    return curve;
}
