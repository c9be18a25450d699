#include "TrendEnvelopeCurve.h"

#include "TrendCurve.h"
#include "TrendScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace {

class StrokeBuilder {
public:
    explicit StrokeBuilder(TrendStroke& stroke) : m_stroke(stroke) {}

    void Add(QPoint p)
    {
        m_stroke.points.push_back(p);
        m_open = true;
    }
    void EndRun()
    {
        if (m_open)
            m_stroke.runEnds.push_back(m_stroke.points.size());
        m_open = false;
    }

private:
    TrendStroke& m_stroke;
    bool m_open = false;
};

// The last record in [k, end] in the same pixel column as k. The column's end is
// guessed from the scale and then checked: columns never decrease from record to
// record, so a gallop and a halving find it when the guess is off.
int LastInColumn(const TrendXMap& xmap, int pos, int k, int end)
{
    const int column = xmap.Offset(k);
    long long low = k;   // in the column
    const double ppu = xmap.PixelsPerUnit();
    if (ppu > 0.0) {
        // The first record past the column lies at or after pos + (column + 1) / ppu.
        const double next = std::ceil(double(pos) + double(column + 1) / ppu);
        if (next - 1.0 > double(k) && next - 1.0 <= double(end) &&
            xmap.Offset(next - 1.0) == column)
            low = (long long)(next - 1.0);
    }
    long long step = 1;
    while (low + step <= end && xmap.Offset(double(low + step)) == column) {
        low += step;
        step *= 2;
    }
    long long high = std::min<long long>(low + step, (long long)end + 1);   // past the column
    while (high - low > 1) {
        const long long mid = low + (high - low) / 2;
        if (xmap.Offset(double(mid)) == column)
            low = mid;
        else
            high = mid;
    }
    return int(low);
}

void AddMarkers(const TrendState& s, const TrendXMap& xmap, const TrendYMap& ymap, const TrendValues& values,
                TrendStroke& stroke)
{
    // The rule of MarkerIndices, run by run, without keeping every point.
    const int r = s.markerRadius;
    const int first = s.firstVisible;
    const int last = first + s.visibleCount - 1;
    auto gap = std::lower_bound(s.gaps.begin(), s.gaps.end(), first);
    bool havePrevious = false;
    QPoint previous;
    for (int k = first; k <= last; ++k) {
        if (gap != s.gaps.end() && *gap == k) {
            havePrevious = false;
            ++gap;
            continue;
        }
        const QPoint p(xmap.Column(k), ymap.Row(values[std::size_t(k)]));
        bool marked = !havePrevious;
        if (havePrevious) {
            const long dx = std::labs(long(p.x()) - long(previous.x()));
            const long dy = std::labs(long(p.y()) - long(previous.y()));
            marked = dx > r || (dx == 0 && dy > r);
        }
        // A circle drawn twice at one place changes nothing.
        if (marked && (stroke.markers.empty() || stroke.markers.back() != p))
            stroke.markers.push_back(p);
        previous = p;
        havePrevious = true;
    }
}

} // namespace

TrendStroke EnvelopeStroke(const TrendState& s, const TrendGeometry& g, int series, const TrendEnvelope& envelope)
{
    TrendStroke stroke;
    const TrendSeries& data = s.series[std::size_t(series)];
    // Nothing shows in an empty curve area, and a plot narrower than a pixel has
    // no columns to walk.
    if (!data.allocated || s.visibleCount <= 0 || g.curve.Width() <= 0 || g.curve.Height() <= 0)
        return stroke;

    const TrendXMap xmap(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const TrendYMap ymap(g.curve.top, g.curve.bottom, data.yMin, data.yMax);
    const TrendValues values = s.Values(series);
    const int first = s.firstVisible;
    const int last = first + s.visibleCount - 1;
    auto gap = std::lower_bound(s.gaps.begin(), s.gaps.end(), first);
    stroke.dots = GapInView(s);

    StrokeBuilder line(stroke);
    int k = first;
    while (k <= last) {
        if (gap != s.gaps.end() && *gap == k) {
            line.EndRun();
            ++gap;
            ++k;
            continue;
        }
        // The readings from k on in k's column, up to the next record without one.
        const int end = gap != s.gaps.end() && *gap <= last ? *gap - 1 : last;
        const int e = LastInColumn(xmap, s.scrollPos, k, end);
        const int x = xmap.Column(k);
        if (e - k < kTrendColumnHandful) {
            for (int j = k; j <= e; ++j)
                line.Add({x, ymap.Row(values[std::size_t(j)])});
        } else {
            const TrendExtent extent = envelope.Extent(values, k, e);
            const int rowFirst = ymap.Row(values[std::size_t(k)]);
            const int rowLast = ymap.Row(values[std::size_t(e)]);
            const int a = ymap.Row(extent.high);
            const int b = ymap.Row(extent.low);
            const int top = std::min(a, b);
            const int bottom = std::max(a, b);
            // Through the nearer extreme first: the rows covered are the same.
            const bool topFirst = std::abs(rowFirst - top) <= std::abs(rowFirst - bottom);
            line.Add({x, rowFirst});
            line.Add({x, topFirst ? top : bottom});
            line.Add({x, topFirst ? bottom : top});
            line.Add({x, rowLast});
        }
        k = e + 1;
    }
    line.EndRun();

    if (s.markerRadius > 0)
        AddMarkers(s, xmap, ymap, values, stroke);
    if (s.selected >= first && s.selected <= last &&
        !std::binary_search(s.gaps.begin(), s.gaps.end(), s.selected))
        stroke.selected = QPoint(xmap.Column(s.selected), ymap.Row(values[std::size_t(s.selected)]));
    return stroke;
}
