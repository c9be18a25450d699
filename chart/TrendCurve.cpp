/*
 * Turns the visible records of a series into pixel points and then into a stroke ready to draw.
 * ComputeCurve maps the records and breaks them into runs at gaps; FullStroke copies the runs,
 * thinned per column when asked. A run end is the index after its last point, and the next run
 * begins there. Markers and the selected point come from the whole curve, so thinning cannot lose
 * them.
 */
#include "TrendCurve.h"

#include "TrendScale.h"

#include <algorithm>
#include <cstdlib>

std::vector<int> MarkerIndices(std::span<const QPoint> points, int radius)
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
        // Measured from the previous point, not the previous marker: at radius 3, columns 0, 2, 4,
        // 6 mark only the first. A step of 1 to 3 columns gets no marker however far it rises.
        if (dx > radius || (dx == 0 && dy > radius))
            markers.push_back(int(i));
    }
    return markers;
}

std::vector<QPoint> ColumnExtremes(std::span<const QPoint> points)
{
    std::vector<QPoint> out;
    out.reserve(points.size());
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t end = i + 1;
        std::size_t low = i;
        std::size_t high = i;
        while (end < points.size() && points[end].x() == points[i].x()) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        const std::size_t last = end - 1;
        // Indices in ascending order keep the line's path and put equal ones side by side, so
        // comparing with the one before drops repeats. Rows 5, 6, 9, 2, 4, 7 in one column keep
        // places 0, 2, 3 and 5; a lone point is kept once.
        std::size_t keep[4] = {i, std::min(low, high), std::max(low, high), last};
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1])
                out.push_back(points[keep[k]]);
        i = end;
    }
    return out;
}

bool GapInView(const TrendState& s)
{
    if (s.visibleCount <= 0)
        return false;
    // Needs the gaps in ascending order. With records 100 to 149 in view, a gap at 149 counts and
    // one at 150 does not.
    const auto gap = std::lower_bound(s.gaps.begin(), s.gaps.end(), s.firstVisible);
    return gap != s.gaps.end() && *gap < s.firstVisible + s.visibleCount;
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
    // Walks along with k, one step per gap met, so the gaps must be ascending without repeats.
    auto gap = std::lower_bound(s.gaps.begin(), s.gaps.end(), first);
    auto endRun = [&curve] {
        const std::size_t begin = curve.runEnds.empty() ? 0 : curve.runEnds.back();
        // Neighbouring gaps, or one at the edge of the view, add no empty run.
        if (curve.points.size() > begin)
            curve.runEnds.push_back(curve.points.size());
    };
    curve.points.reserve(std::size_t(s.visibleCount));
    for (int k = first; k <= last; ++k) {
        if (gap != s.gaps.end() && *gap == k) {
            endRun();
            ++gap;
            continue;
        }
        curve.points.emplace_back(xmap.Column(k), ymap.Row(s.ValueAt(series, k)));
        // Not reached for a gap, so a selected record without a reading has no point.
        if (k == s.selected)
            curve.selected = curve.points.back();
    }
    // Closes the run after the last gap: records 10 to 15 with a gap at 12 give five points and
    // run ends 2 and 5.
    endRun();

    // Every run starts its markers afresh, as a curve of its own.
    std::size_t begin = 0;
    for (std::size_t end : curve.runEnds) {
        const std::span<const QPoint> run(curve.points.data() + begin, end - begin);
        for (int index : MarkerIndices(run, s.markerRadius))
            curve.markers.push_back(int(begin) + index);
        begin = end;
    }
    return curve;
}

TrendStroke FullStroke(const TrendState& s, const TrendGeometry& g, int series, bool thin)
{
    const TrendCurve curve = ComputeCurve(s, g, series);
    TrendStroke stroke;
    // Lets a run of a single point, which has no line to draw, show as a dot.
    stroke.dots = GapInView(s);
    std::size_t begin = 0;
    for (std::size_t end : curve.runEnds) {
        const std::span<const QPoint> run(curve.points.data() + begin, end - begin);
        if (thin) {
            const std::vector<QPoint> extremes = ColumnExtremes(run);
            stroke.points.insert(stroke.points.end(), extremes.begin(), extremes.end());
        } else {
            stroke.points.insert(stroke.points.end(), run.begin(), run.end());
        }
        // Counted anew, since thinning shortens the runs.
        stroke.runEnds.push_back(stroke.points.size());
        begin = end;
    }
    // Turned into points here, because the indices count in the whole curve and not in the thinned
    // stroke.
    for (int index : curve.markers)
        stroke.markers.push_back(curve.points[std::size_t(index)]);
    stroke.selected = curve.selected;
    return stroke;
}
