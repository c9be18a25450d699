#pragma once
// The trend chart's fixed numbers: limits, defaults, sizes and colours.

#include "TrendColor.h"

#include <array>

namespace TrendLimits {
inline constexpr int kMaxSeries = 8;
inline constexpr int kMaxPoints = 65536;
// Sessions longer than an instrument's memory (a week at one reading a second is
// 604,800, a year 31,536,000) are sized with SetLongDataSize, up to the records an
// int counts with the spare entries.
inline constexpr int kMaxLongPoints = 2'000'000'000;
inline constexpr int kSpareEntries = 2;      // every value and stamp array has two more entries
inline constexpr int kMaxMarkerRadius = 10;
inline constexpr int kMaxReadoutDecimals = 8;
inline constexpr int kMaxLabelDecimals = 5;
inline constexpr int kReadoutWidthCount = 9; // [0] the X value box, [1..8] series 0..7
inline constexpr int kNameLength = 10;
inline constexpr int kUnitLength = 8;
inline constexpr int kTimeFormatLength = 99;
inline constexpr int kTextLength = 39;       // labels and read-out texts
inline constexpr int kScrollUnits = 32767;   // scroll-bar positions are 16-bit
inline constexpr int kThumbMask = 0xFFFF;
inline constexpr int kMaxTicks = 100000;     // more ticks than this along an axis draw none
// Pixel coordinates are kept within this distance of the origin: far enough for any
// steep segment to cross the plot at the right place, near enough for the painter's
// fixed-point rasteriser and for adding a marker's radius without overflow.
inline constexpr int kPixelLimit = 1 << 22;
} // namespace TrendLimits

namespace TrendSizes {
inline constexpr int kBorderWidth = 1;
inline constexpr int kScrollBarHeight = 16;
inline constexpr int kScrollBarInitialWidth = 100;
inline constexpr int kMinPaintSize = 32;      // painting and mouse tracking need a plot this big
inline constexpr int kMarginChars = 6;        // left and right margins in label characters
inline constexpr int kTopMargin = 26;
inline constexpr int kReadoutGap = 4;         // between the read-out row and the plot border
inline constexpr int kBoxPadding = 4;         // added to every read-out box's text width
inline constexpr int kValueTextIndent = 2;
inline constexpr int kSelectionSize = 4;      // half width of the selection triangle, in rows of outline
inline constexpr int kLimitLineWidth = 2;     // one pixel of a dark colour was lost on a black plot
inline constexpr int kScrollLineDivisor = 20; // a scroll-bar arrow moves a twentieth of the width
inline constexpr int kSelectLeadDivisor = 10; // a selected record is brought a tenth inside
} // namespace TrendSizes

namespace TrendColors {
inline constexpr std::array<TrendColor, 8> kPalette = {
    TrendRgb(255, 0, 0),   TrendRgb(0, 255, 0),   TrendRgb(0, 0, 255), TrendRgb(128, 0, 0),
    TrendRgb(128, 128, 0), TrendRgb(255, 0, 255), TrendRgb(0, 128, 0), TrendRgb(0, 0, 128),
};
inline constexpr TrendColor kPlotBack = TrendRgb(255, 255, 255);
inline constexpr TrendColor kFrame = TrendRgb(192, 192, 192);
inline constexpr TrendColor kBorder = TrendRgb(0, 0, 0);
inline constexpr TrendColor kGrid = TrendRgb(192, 192, 192);
inline constexpr TrendColor kLabelText = TrendRgb(0, 0, 0);
inline constexpr TrendColor kReadoutName = TrendRgb(220, 220, 250);
inline constexpr TrendColor kReadoutValue = TrendRgb(255, 255, 255);
inline constexpr TrendColor kReadoutText = TrendRgb(0, 0, 0);
inline constexpr TrendColor kReadoutOutline = TrendRgb(0, 0, 0);
inline constexpr TrendColor kCrossHair = TrendRgb(255, 0, 255);
inline constexpr TrendColor kSelectionFill = TrendRgb(255, 255, 255);
inline constexpr TrendColor kSelectionOutline = TrendRgb(0, 0, 0);
} // namespace TrendColors

namespace TrendDefaults {
inline constexpr int kVisibleWidth = 100;
inline constexpr double kXTickStep = 10.0;
inline constexpr float kYMin = -200.0f;
inline constexpr float kYMax = 200.0f;
inline constexpr float kYTickStep = 20.0f;
inline constexpr int kReadoutWidth = 10;
inline constexpr int kFontWidth = 7;
inline constexpr int kFontHeight = 14;
inline constexpr int kFontWeight = 500;
inline constexpr const char* kFontFace = "宋体";
inline constexpr const char* kTimeFormat = "%y-%m-%d %H:%M:%S";
// The client sets the bottom margin; until it does, two label lines fit under the plot.
inline constexpr int kBottomMargin = 2 * kFontHeight + 4;
} // namespace TrendDefaults

// Pen styles as the client numbers them.
enum TrendPenStyle { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };
