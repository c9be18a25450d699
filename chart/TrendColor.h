#pragma once
// Colours of the trend chart: 24-bit RGB values, 0xRRGGBB.

#include <QColor>
#include <cstdint>

using TrendColor = std::uint32_t;

constexpr TrendColor TrendRgb(int r, int g, int b)
{
    return (TrendColor(r & 0xFF) << 16) | (TrendColor(g & 0xFF) << 8) | TrendColor(b & 0xFF);
}

constexpr int TrendRed(TrendColor c) { return int((c >> 16) & 0xFF); }
constexpr int TrendGreen(TrendColor c) { return int((c >> 8) & 0xFF); }
constexpr int TrendBlue(TrendColor c) { return int(c & 0xFF); }

// Focus frame: the border colour with its blue channel at full strength.
constexpr TrendColor TrendFocusColor(TrendColor border) { return border | 0xFF; }

inline QColor ToQColor(TrendColor c) { return QColor(TrendRed(c), TrendGreen(c), TrendBlue(c)); }
