#pragma once
// The trend as the record view shows it: its set-up of the chart, the load of a
// whole record set (no date bounds), and the same picture rendered straight
// into an image, for the command line.

#include "TrendChart.h"
#include "TrendColor.h"

#include <QImage>
#include <QSize>

class QPainter;
#include <cstdint>
#include <span>

namespace RecordTrendLook {
inline constexpr TrendColor kCurve = TrendRgb(128, 128, 0);
inline constexpr TrendColor kLowAlarm = TrendRgb(110, 20, 100);
inline constexpr TrendColor kHighAlarm = TrendRgb(220, 20, 100);
inline constexpr int kLowAlarmStyle = kPenDash;
inline constexpr int kHighAlarmStyle = kPenDashDotDot;
inline constexpr TrendColor kBack = TrendRgb(0, 0, 0);
inline constexpr int kCurveWidth = 2;
inline constexpr const char* kTimeFormat = "%d/%m/%y %H:%M:%S";
inline constexpr const char* kName = "Noise";
inline constexpr const char* kUnit = "dB";
inline constexpr int kXReadoutWidth = 18;
inline constexpr int kValueReadoutWidth = 10;
inline constexpr float kYMin = 0.0f;
inline constexpr float kYMax = 150.0f;
inline constexpr float kYTickStep = 15.0f;
inline constexpr int kSmallPlotHeight = 300;   // plots up to this high get 5 Y divisions, else 10
inline constexpr TrendColor kPaperText = TrendRgb(0, 0, 0);              // every label, on paper
} // namespace RecordTrendLook

// X set-up for shownCount records: range 0..max, visible width and tick step.
struct RecordTrendX {
    int max = 0;
    int visibleWidth = 0;
    int tickStep = 0;
};
RecordTrendX RecordTrendXSetup(int shownCount);

// Y range from the smallest and largest level, widened to the alarm limits (dB).
struct RecordTrendY {
    float bottom = 0.0f;
    float top = 0.0f;
};
RecordTrendY RecordTrendYRange(float smallest, float largest, float low, float high);

// Y tick step for a range cut into the given number of divisions.
float RecordTrendYStep(float min, float max, int divisions);

// The record view's one-time set-up of its chart: fonts, formats, read-out,
// colours and an empty series 0 labelled on both sides.
void SetUpRecordTrend(TrendChart& chart);

// Y range and ticks: 5 divisions on a plot up to 300 pixels high, else 10.
void ApplyRecordYTicks(TrendChart& chart, float yMin, float yMax);

// What a load leaves the record view to zoom from: the Y range it chose and the
// visible width it started with. All zero when nothing was loaded.
struct RecordTrendLoad {
    float yMin = 0.0f;
    float yMax = 0.0f;
    int visibleWidthBase = 0;
};

// The alarm limits from record `from` on (a place among the loaded readings), in tenths of a dB
// as the record header holds them. A recording has one pair; a session's may change.
struct RecordTrendLimits {
    int from = 0;
    std::uint16_t low = 0;
    std::uint16_t high = 0;
};

// Loads the given readings (those a date filter kept): levels in dB, stamps in
// seconds as the chart counts them, alarm limits in tenths of a dB as the record
// header holds them, and the records that hold no reading (a session's gaps, in
// order; the curve breaks there). Leaves auto redraw on, so the chart draws once.
// The stamps are read on clock.
RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::uint16_t alarmLow, std::uint16_t alarmHigh, std::span<const int> gaps = {},
                                TrendStampClock clock = TrendStampClock::Local);

// How much of the readings a trend shows: the record view's first screen, or every reading
// across the plot.
enum class RecordTrendSpan { FirstScreen, All };

// LoadRecordTrend with every loaded record across the plot when span is All (a live trend's
// window), in the same one batch.
RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::uint16_t alarmLow, std::uint16_t alarmHigh, std::span<const int> gaps,
                                RecordTrendSpan span, TrendStampClock clock = TrendStampClock::Local);

// The same with the limits of each reading, in order of their records, the first from record 0:
// with one pair the limit lines are straight, as a recording's; where they change, the lines step
// there. The Y range takes in every pair.
RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                RecordTrendSpan span, TrendStampClock clock = TrendStampClock::Local);

// The record view's first screen of count readings lent by source (series 0's values and the
// stamps), which the chart keeps no copy of: only its envelope. smallest and largest are the
// levels' extremes (gaps left out), for the Y range. One batch, drawn once.
RecordTrendLoad LoadRecordTrend(TrendChart& chart, const TrendSource& source, int count, float smallest, float largest,
                                std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                TrendStampClock clock = TrendStampClock::Local);

// Entries of the X zoom list, in order, and of the Y zoom list.
inline constexpr const char* kRecordXZoomEntries[] = {"Zoom Out 10X", "Zoom Out 5X", "Zoom Out 2X", "Restore(1x)",
                                                      "Zoom In 2X",   "Zoom In 5X",  "Zoom In 10X"};
inline constexpr int kRecordXZoomRestore = 3;
inline constexpr const char* kRecordYZoomEntries[] = {"Restore(1x)", "Zoom In 1.2X", "Zoom In 1.5X", "Zoom In 2X",
                                                      "Zoom In 4X",  "Zoom In 8X",   "Zoom In 16X"};
inline constexpr int kRecordYZoomRestore = 0;

// X zoom entry (0..6) applied to a visible width base: the visible width
// (base × 10, 5, 2, 1, 0.5, ÷5, ÷10, at least 1, truncated) and its tick step
// (width / 6 rounded, at least 1). An entry outside 0..6 restores (× 1).
struct RecordTrendXZoom {
    int visibleWidth = 1;
    int tickStep = 1;
};
RecordTrendXZoom RecordTrendXZoomOf(int visibleWidthBase, int entry);

// Y zoom entry (0..6): the bottom stays and the span above it shrinks (top =
// Y minimum + (Y maximum - Y minimum) ÷ 1, 1.2, 1.5, 2, 4, 8, 16); the tick step
// is a tenth of the new span. An entry outside 0..6 restores.
struct RecordTrendYZoom {
    float bottom = 0.0f;
    float top = 0.0f;
    float tickStep = 0.0f;
};
RecordTrendYZoom RecordTrendYZoomOf(float yMin, float yMax, int entry);

// The zooms applied to the chart as one batch (one render). The Y list's "Restore(1x)" is the
// loaded axis as ApplyRecordYAxis gives it, not a tenth of the range.
void ApplyRecordXZoom(TrendChart& chart, int visibleWidthBase, int entry);
void ApplyRecordYZoom(TrendChart& chart, float yMin, float yMax, int entry);

// The Y axis again after the plot's size or the panes' arrangement changed: the
// entry chosen in the Y zoom list, so that a zoom outlives the change, or with
// "Restore(1x)" the loaded range in 5 or 10 divisions by the plot's height
// (ApplyRecordYTicks). Inside the caller's batch: the redraw is not switched.
void ApplyRecordYAxis(TrendChart& chart, float yMin, float yMax, int yZoomEntry);

// The record view's trend of these readings, rendered at the given size. Needs a
// QGuiApplication (for the fonts).
QImage RenderRecordTrend(std::span<const float> levels, std::span<const std::int64_t> stamps,
                         std::uint16_t alarmLow, std::uint16_t alarmHigh, QSize size,
                         RecordTrendSpan span = RecordTrendSpan::FirstScreen, std::span<const int> gaps = {},
                         TrendStampClock clock = TrendStampClock::Local);
QImage RenderRecordTrend(std::span<const float> levels, std::span<const std::int64_t> stamps,
                         std::span<const RecordTrendLimits> limits, QSize size, RecordTrendSpan span,
                         std::span<const int> gaps, TrendStampClock clock = TrendStampClock::Local,
                         std::span<const TrendPlaceBand> bands = {});

// The X axis widened so that every reading of the chart is in view.
void WidenToWholeTrend(TrendChart& chart);

// The record view's trend of these readings with every reading across the plot, laid out at
// size (the chart's pixels) and painted onto any painter: a PDF page or a printer, scaled as the
// painter's transform says. The plot's background is plotBack, and so is the frame around it;
// the labels are dark and the X labels stand half a line lower, clear of the lowest Y label; there
// is no read-out row. The curve breaks at the gaps (places that hold no reading), as the record
// view's does. A survey's bands (TrendPlaceBandsOf) lie behind the curve, as on screen.
void PaintRecordTrend(QPainter& painter, std::span<const float> levels, std::span<const std::int64_t> stamps,
                      std::uint16_t alarmLow, std::uint16_t alarmHigh, QSize size, TrendColor plotBack,
                      std::span<const int> gaps = {}, TrendStampClock clock = TrendStampClock::Local);
void PaintRecordTrend(QPainter& painter, std::span<const float> levels, std::span<const std::int64_t> stamps,
                      std::span<const RecordTrendLimits> limits, QSize size, TrendColor plotBack,
                      std::span<const int> gaps, TrendStampClock clock = TrendStampClock::Local,
                      std::span<const TrendPlaceBand> bands = {});

// The same two drawn from count records lent by source (see LoadRecordTrend with a source),
// smallest and largest being their levels' extremes: a client that streams a year's session
// lends only what the frame reads (TrendGatheredSource).
QImage RenderRecordTrend(const TrendSource& source, int count, float smallest, float largest,
                         std::span<const RecordTrendLimits> limits, QSize size, RecordTrendSpan span,
                         std::span<const int> gaps, TrendStampClock clock,
                         std::span<const TrendPlaceBand> bands = {});
void PaintRecordTrend(QPainter& painter, const TrendSource& source, int count, float smallest, float largest,
                      std::span<const RecordTrendLimits> limits, QSize size, TrendColor plotBack,
                      std::span<const int> gaps, TrendStampClock clock, std::span<const TrendPlaceBand> bands = {});
