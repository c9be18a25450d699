/*
 * Turns doubles and 64-bit positions into ints by limiting them first, because casting an
 * out-of-range double to int is undefined. Both maps are linear and end in TruncToPixel.
 */
#include "TrendScale.h"

#include "TrendDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>

int TruncToInt(double v)
{
    // NaN is the one value unequal to itself, and the clamp below would let it through to the
    // cast.
    if (!(v == v))
        return 0;
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    return int(std::clamp(std::trunc(v), lo, hi));
}

int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int TruncToPixel(double v)
{
    constexpr double limit = double(TrendLimits::kPixelLimit);
    return TruncToInt(std::clamp(v, -limit, limit));
}

// A width of 101 showing 50 units gives 2 pixels per unit, so pos + 50 lands on offset 100, the
// last column.
TrendXMap::TrendXMap(int plotLeft, int plotWidth, int pos, int visibleWidth)
    : m_left(plotLeft), m_pos(pos),
      m_ppu(visibleWidth > 0 ? double(plotWidth - 1) / double(visibleWidth) : 0.0)
{
}

int TrendXMap::Offset(double x) const { return TruncToPixel((x - double(m_pos)) * m_ppu); }

TrendYMap::TrendYMap(int top, int bottom, float min, float max)
    : m_top(top), m_bottom(bottom), m_min(min),
      m_ppu(max > min ? double(bottom - top - 1) / (double(max) - double(min)) : 0.0)
{
}

int TrendYMap::Row(double value) const
{
    return TruncToPixel(double(m_bottom - 1) - (value - double(m_min)) * m_ppu);
}

int TrendYMap::ClampedRow(double value) const
{
    // The inner max keeps the clamp's bounds in order when the area has no rows.
    return std::clamp(Row(value), m_top, std::max(m_top, m_bottom - 1));
}
