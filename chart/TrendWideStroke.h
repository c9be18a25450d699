#pragma once
// The pixels of a wide solid line with round caps and joins, worked out column
// by column instead of by the painter's stroker. The stroker turns every joint
// of a long curve into a polygon with arcs and fills the lot; at a few thousand
// points a frame that alone takes tens of milliseconds. Here each segment adds,
// for every pixel column it reaches, the rows whose pixel centres lie nearer
// than half the pen width to it: the pixels the raster engine fills for that
// pen, short of the odd pixel where it flattens its arcs.

#include "TrendRect.h"

#include <QPoint>
#include <cstdint>
#include <span>
#include <vector>

// Rows top .. bottom - 1 of pixel column x.
struct TrendSpan {
    int x = 0;
    int top = 0;
    int bottom = 0;
};

// Appends the spans one run of a polyline covers within clip, for a pen of the
// given width (a dot for a run of one point). Spans may overlap.
void AppendWideStroke(std::span<const QPoint> run, int penWidth, const TrendRect& clip,
                      std::vector<TrendSpan>& spans);

// Up to 64 neighbouring pixels of one row: bit b stands for column x0 + b.
struct TrendRowBits {
    static constexpr int kColumns = 64;
    int y = 0;
    int x0 = 0;
    std::uint64_t bits = 0;
};

// The pixels of spans lying within clip, each once, row by row in tiles of 64
// columns. Set in this order, an image is written a cache line at a time;
// column by column, every row of a tall span would fall into the same few cache
// sets and evict the last.
std::vector<TrendRowBits> CoveredRows(std::span<const TrendSpan> spans, const TrendRect& clip);
