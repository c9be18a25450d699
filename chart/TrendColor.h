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

// The selection marker uses the series colour with the whole colour word shifted
// one bit down, the word being laid out blue-green-red (0xBBGGRR) as the colour
// values were first stored: each channel halves and takes the lowest bit of the
// next higher channel (blue over green over red) as its top bit.
constexpr TrendColor TrendShiftedColor(TrendColor c)
{
    const std::uint32_t bgr = (std::uint32_t(TrendBlue(c)) << 16) |
                              (std::uint32_t(TrendGreen(c)) << 8) | std::uint32_t(TrendRed(c));
    const std::uint32_t shifted = bgr >> 1;
    return TrendRgb(int(shifted & 0xFF), int((shifted >> 8) & 0xFF), int((shifted >> 16) & 0xFF));
}

// Focus frame: the border colour with its blue channel at full strength.
constexpr TrendColor TrendFocusColor(TrendColor border) { return border | 0xFF; }

inline QColor ToQColor(TrendColor c) { return QColor(TrendRed(c), TrendGreen(c), TrendBlue(c)); }
