#include "TrendWideStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5). A centre on the
// outline counts when the outline is a right or bottom edge, as the painter
// fills (seen with odd pen widths): so a span covers centres in (low, high] and
// a column range those in (left, right].
constexpr double kCentre = 0.5;

struct Slice {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Add(double a, double b)
    {
        low = std::min(low, a);
        high = std::max(high, b);
    }
};

// Where the vertical line at x crosses the disk of radius r around c.
void AddDisk(Slice& slice, double x, double cx, double cy, double r)
{
    const double d = x - cx;
    const double h2 = r * r - d * d;
    if (h2 > 0.0) {
        const double h = std::sqrt(h2);
        slice.Add(cy - h, cy + h);
    }
}

// Where the vertical line at x crosses the points nearer than r to the segment
// a-b, which is not vertical: the disks at its ends and the band between them.
// The set is convex, so the crossing is one interval, the hull of the pieces'.
Slice SegmentSlice(double x, double ax, double ay, double bx, double by, double r)
{
    Slice slice;
    AddDisk(slice, x, ax, ay, r);
    AddDisk(slice, x, bx, by, r);
    const double dx = bx - ax;
    const double dy = by - ay;
    // Within r of the segment's line: a band of half height r * length / |dx|
    // around the line's row at x ...
    const double length2 = dx * dx + dy * dy;
    const double centre = ay + (x - ax) * dy / dx;
    const double half = r * std::sqrt(length2) / std::abs(dx);
    double low = centre - half;
    double high = centre + half;
    // ... whose foot falls on the segment: 0 <= (p - a).(b - a) <= length².
    const double along = (x - ax) * dx;
    if (dy != 0.0) {
        double atA = ay - along / dy;
        double atB = ay + (length2 - along) / dy;
        if (atA > atB)
            std::swap(atA, atB);
        low = std::max(low, atA);
        high = std::min(high, atB);
    } else if (along < 0.0 || along > length2) {
        return slice;
    }
    if (low < high)
        slice.Add(low, high);
    return slice;
}

void AddSpan(double px, double low, double high, const TrendRect& clip, std::vector<TrendSpan>& spans)
{
    const double top = std::max(std::floor(low - kCentre) + 1.0, double(clip.top));
    const double bottom = std::min(std::floor(high - kCentre) + 1.0, double(clip.bottom));
    if (top < bottom)
        spans.push_back({int(px), int(top), int(bottom)});
}

void AddSpans(double ax, double ay, double bx, double by, double r, const TrendRect& clip,
              std::vector<TrendSpan>& spans)
{
    if (ax == bx) {
        // Vertical, as most segments of a dense curve are: the ends' disks
        // stretched along it.
        const double left = std::max(std::floor(ax - r - kCentre) + 1.0, double(clip.left));
        const double right = std::min(std::floor(ax + r - kCentre) + 1.0, double(clip.right));
        const double low = std::min(ay, by);
        const double high = std::max(ay, by);
        for (double px = left; px < right; px += 1.0) {
            const double d = px + kCentre - ax;
            const double h = std::sqrt(std::max(r * r - d * d, 0.0));
            AddSpan(px, low - h, high + h, clip, spans);
        }
        return;
    }
    // Columns whose centre lies within r of the segment's X extent.
    const double left = std::max(std::floor(std::min(ax, bx) - r - kCentre) + 1.0, double(clip.left));
    const double right = std::min(std::floor(std::max(ax, bx) + r - kCentre) + 1.0, double(clip.right));
    for (double px = left; px < right; px += 1.0) {
        const Slice slice = SegmentSlice(px + kCentre, ax, ay, bx, by, r);
        if (slice.low < slice.high)
            AddSpan(px, slice.low, slice.high, clip, spans);
    }
}

} // namespace

void AppendWideStroke(std::span<const QPoint> run, int penWidth, const TrendRect& clip,
                      std::vector<TrendSpan>& spans)
{
    if (run.empty() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    const double r = std::max(penWidth, 1) / 2.0;
    if (run.size() == 1) {
        AddSpans(run[0].x(), run[0].y(), run[0].x(), run[0].y(), r, clip, spans);
        return;
    }
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        AddSpans(run[i].x(), run[i].y(), run[i + 1].x(), run[i + 1].y(), r, clip, spans);
}

std::vector<TrendRowBits> CoveredRows(std::span<const TrendSpan> spans, const TrendRect& clip)
{
    std::vector<TrendRowBits> rows;
    const int width = clip.Width();
    if (spans.empty() || width <= 0)
        return rows;
    constexpr int kTile = TrendRowBits::kColumns;
    const std::size_t tiles = std::size_t((width + kTile - 1) / kTile);
    auto tileOf = [&clip](const TrendSpan& s) { return std::size_t((s.x - clip.left) / kTile); };

    // The spans by tile, by counting.
    std::vector<std::size_t> start(tiles + 1, 0);
    for (const TrendSpan& s : spans)
        ++start[tileOf(s) + 1];
    for (std::size_t t = 1; t <= tiles; ++t)
        start[t] += start[t - 1];
    std::vector<TrendSpan> sorted(spans.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const TrendSpan& s : spans)
        sorted[next[tileOf(s)]++] = s;

    // Each tile's rows as column masks: overlapping spans fold into one bit.
    std::vector<std::uint64_t> masks;
    for (std::size_t t = 0; t < tiles; ++t) {
        if (start[t] == start[t + 1])
            continue;
        const int x0 = clip.left + int(t) * kTile;
        int top = clip.bottom;
        int bottom = clip.top;
        for (std::size_t i = start[t]; i < start[t + 1]; ++i) {
            top = std::min(top, sorted[i].top);
            bottom = std::max(bottom, sorted[i].bottom);
        }
        masks.assign(std::size_t(bottom - top), 0);
        for (std::size_t i = start[t]; i < start[t + 1]; ++i) {
            const TrendSpan& s = sorted[i];
            const std::uint64_t bit = std::uint64_t(1) << (s.x - x0);
            for (int y = s.top; y < s.bottom; ++y)
                masks[std::size_t(y - top)] |= bit;
        }
        for (int y = top; y < bottom; ++y)
            if (const std::uint64_t bits = masks[std::size_t(y - top)])
                rows.push_back({y, x0, bits});
    }
    return rows;
}
