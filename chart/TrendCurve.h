#pragma once
// Pixel points of one series over the visible records, which of them carry a
// marker, and where the selected record sits.

#include "TrendLayout.h"
#include "TrendState.h"
#include "TrendStroke.h"

#include <QPoint>
#include <optional>
#include <span>
#include <vector>

struct TrendCurve {
    std::vector<QPoint> points;        // one per visible record with a reading, unclipped
    std::vector<std::size_t> runEnds;  // the line breaks at records without a reading
    std::vector<int> markers;          // indices into points
    std::optional<QPoint> selected;    // the selected record's point when it is visible
};

// A marker goes on the first point and on every point more than the radius away
// horizontally from the previous point, or in the same column and more than the
// radius away vertically. No markers for radius 0.
std::vector<int> MarkerIndices(std::span<const QPoint> points, int radius);

// The same solid line with fewer points: of every run of points in one pixel
// column only the first, the lowest, the highest and the last are kept. The
// line through them covers the same pixels, since within a column a connected
// line covers exactly the span between its extremes.
std::vector<QPoint> ColumnExtremes(std::span<const QPoint> points);

// Whether a visible record has no reading.
bool GapInView(const TrendState& state);

TrendCurve ComputeCurve(const TrendState& state, const TrendGeometry& geometry, int series);

// The stroke from every visible record: each run thinned to its column extremes
// when thin is set (solid pens), whole otherwise (a dash pattern runs along every
// segment).
TrendStroke FullStroke(const TrendState& state, const TrendGeometry& geometry, int series, bool thin);
