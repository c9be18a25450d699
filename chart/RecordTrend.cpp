#include "RecordTrend.h"

#include "TrendDefaults.h"
#include "TrendScale.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

RecordTrendX RecordTrendXSetup(int shownCount)
{
    // At least seven records' worth of X, six ticks across, five per visible width.
    RecordTrendX x;
    x.max = std::max(shownCount - 1, 6);
    const int w = std::clamp((x.max + 5) / 6, 2, 100);
    x.visibleWidth = 5 * w;
    x.tickStep = w;
    return x;
}

RecordTrendY RecordTrendYRange(float smallest, float largest, float low, float high)
{
    // Whole tens around the levels, in single precision and truncating toward zero.
    RecordTrendY y;
    y.top = float(int(largest + 9.9f) / 10 * 10);
    y.bottom = float(int(smallest - 9.9f) / 10 * 10);
    if (y.top - y.bottom <= 10.0f)
        y.top = y.bottom + 10.0f;
    if (high > y.top)
        y.top = high;
    if (low < y.bottom)
        y.bottom = low;
    return y;
}

float RecordTrendYStep(float min, float max, int divisions)
{
    const int n = std::max(divisions, 1);
    float step = (max - min) / float(n);
    if (step > 20.0f)
        step = float(TruncToInt(step / float(n)) * n);
    return step;
}

void SetUpRecordTrend(TrendChart& chart)
{
    using namespace RecordTrendLook;
    chart.SetAutoRedraw(0);
    chart.SetDataSize(1, 1);
    chart.SetXRange(0.0, 1.0);
    chart.SetVisibleWidth(1);
    chart.SetXTickStep(1.0 / 6.0);
    chart.SetNames(-1, QString(), std::nullopt);
    chart.SetFont(TrendDefaults::kFontWidth, TrendDefaults::kFontHeight);
    const std::array<int, 2> widths = {kXReadoutWidth, kValueReadoutWidth};
    chart.SetReadoutWidths(widths);
    chart.SetTimeFormat(QString::fromLatin1(kTimeFormat));
    chart.SetBottomMargin(TrendDefaults::kBottomMargin); // two lines of X labels
    chart.SetReadoutDecimals(-1, 0);
    chart.SetBackColor(kBack);
    chart.SetCurrentSeries(0);
    chart.SetPen(kCurveWidth, kPenSolid);
    chart.SetNames(0, QString::fromLatin1(kName), QString::fromLatin1(kUnit));
    chart.SetSeriesColor(0, kCurve);
    chart.SetReadoutDecimals(0, 1);
    chart.SetLabelDecimals(0, 0);
    chart.SetYRange(0, kYMin, kYMax);
    chart.SetTickStep(0, kYTickStep);
    chart.SetMarkerRadius(0);
    chart.SetDataSize(1, 0);
    chart.SetAxisSeries(0, 0);
    chart.SetAxisSeries(1, 0);
    chart.SetAutoRedraw(1);
}

void ApplyRecordYTicks(TrendChart& chart, float yMin, float yMax)
{
    const int divisions =
        chart.GetPlotRect().Height() <= RecordTrendLook::kSmallPlotHeight ? 5 : 10;
    chart.SetBackColor(RecordTrendLook::kBack);
    chart.SetCurrentSeries(0);
    chart.SetYRange(0, yMin, yMax);
    chart.SetTickStep(0, RecordTrendYStep(yMin, yMax, divisions));
}

namespace {

// The limit lines: straight at one pair, stepping where the pairs change.
void SetRecordLimitLines(TrendChart& chart, std::span<const RecordTrendLimits> limits)
{
    using namespace RecordTrendLook;
    const auto dB = [](std::uint16_t tenths) { return float(tenths) / 10.0f; };
    const RecordTrendLimits first = limits.empty() ? RecordTrendLimits{} : limits.front();
    chart.SetLimitLines(0, {dB(first.low), dB(first.high)}, {kLowAlarm, kHighAlarm}, {kLowAlarmStyle, kHighAlarmStyle});
    std::vector<TrendLimitStep> steps;
    if (limits.size() > 1) {
        steps.reserve(limits.size());
        for (const RecordTrendLimits& step : limits)
            steps.push_back({double(step.from), {dB(step.low), dB(step.high)}});
    }
    chart.SetLimitSteps(0, std::move(steps));
    chart.EnableLimitLines(0, 1, 1);
}

RecordTrendLoad SetUpLoadedTrend(TrendChart& chart, int count, float smallest, float largest,
                                 std::span<const RecordTrendLimits> limits, std::span<const int> gaps);

// The load without switching the redraw: the caller brackets it.
RecordTrendLoad LoadRecordTrendBatch(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                     std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                     TrendStampClock clock)
{
    chart.SetStampClock(clock);
    // Recordings stay within an instrument's memory; monitoring sessions run longer.
    const int count = int(std::min({levels.size(), stamps.size(),
                                    std::size_t(TrendLimits::kMaxLongPoints)}));
    chart.SetLongDataSize(1, count);
    if (count == 0)
        return {};
    float smallest = levels[0];
    float largest = levels[0];
    for (int j = 0; j < count; ++j) {
        chart.SetCurrentSeries(0);
        chart.SetValue(j, levels[std::size_t(j)]);
        chart.SetStamp(j, stamps[std::size_t(j)]);
        smallest = std::min(smallest, levels[std::size_t(j)]);
        largest = std::max(largest, levels[std::size_t(j)]);
    }
    return SetUpLoadedTrend(chart, count, smallest, largest, limits, gaps);
}

// What follows the values: X set-up, gaps, limit lines and the Y range, in the caller's batch.
RecordTrendLoad SetUpLoadedTrend(TrendChart& chart, int count, float smallest, float largest,
                                 std::span<const RecordTrendLimits> limits, std::span<const int> gaps)
{
    // The range takes in every pair in force.
    std::uint16_t alarmLow = limits.empty() ? 0 : limits.front().low;
    std::uint16_t alarmHigh = limits.empty() ? 0 : limits.front().high;
    for (const RecordTrendLimits& step : limits) {
        alarmLow = std::min(alarmLow, step.low);
        alarmHigh = std::max(alarmHigh, step.high);
    }
    const float low = float(alarmLow) / 10.0f;
    const float high = float(alarmHigh) / 10.0f;

    // X in doubles: past 2^24 records a float would round the last one out of the range.
    const RecordTrendX x = RecordTrendXSetup(count);
    chart.SetXRange(0.0, double(x.max));
    chart.SetVisibleWidth(x.visibleWidth);
    chart.SetXTickStep(double(x.tickStep));

    // Sizing cleared the marks; a gap's value is its neighbour's copy and leaves the range alone.
    for (const int gap : gaps)
        chart.SetGap(gap, true);
    const RecordTrendY y = RecordTrendYRange(smallest, largest, low, high);

    SetRecordLimitLines(chart, limits);
    ApplyRecordYTicks(chart, y.bottom, y.top);
    return {y.bottom, y.top, x.visibleWidth};
}

} // namespace

void WidenToWholeTrend(TrendChart& chart)
{
    // The X range runs from 0 to the last reading (at least 6): a visible width of that span
    // shows both ends.
    const int width = std::max(TruncToInt(chart.State().xMax - chart.State().xMin), 1);
    chart.SetVisibleWidth(width);
    chart.SetXTickStep(double(std::max(TruncToInt(double(width) / 6.0 + 0.5), 1)));
}

namespace {

// The load and, for the whole trend, the widening, without switching the redraw.
RecordTrendLoad LoadSpannedBatch(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                 std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                 RecordTrendSpan span, TrendStampClock clock)
{
    RecordTrendLoad load = LoadRecordTrendBatch(chart, levels, stamps, limits, gaps, clock);
    if (span == RecordTrendSpan::All && chart.State().pointCount > 0) {
        WidenToWholeTrend(chart);
        load.visibleWidthBase = chart.State().visibleWidth;
    }
    return load;
}

// The same with the records lent by a source.
RecordTrendLoad LoadSpannedBatch(TrendChart& chart, const TrendSource& source, int count, float smallest,
                                 float largest, std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                 RecordTrendSpan span, TrendStampClock clock)
{
    chart.SetStampClock(clock);
    chart.SetDataSource(&source, 1, count);
    if (count <= 0)
        return {};
    RecordTrendLoad load = SetUpLoadedTrend(chart, count, smallest, largest, limits, gaps);
    if (span == RecordTrendSpan::All && chart.State().pointCount > 0) {
        WidenToWholeTrend(chart);
        load.visibleWidthBase = chart.State().visibleWidth;
    }
    return load;
}

// Paper's look and one draw onto the painter of a chart loaded in the caller's batch.
void PaintLoadedTrend(QPainter& painter, TrendChart& chart, TrendColor plotBack)
{
    chart.SetBackColor(plotBack);
    // Dark labels on a white frame, and room below the plot for half the lowest Y label.
    const int gap = TrendDefaults::kFontHeight / 2 + 1;
    chart.SetBottomMargin(TrendDefaults::kBottomMargin + gap);
    chart.SetPaperLook({RecordTrendLook::kPaperText, plotBack, gap});
    chart.Layout();
    chart.RenderWithoutReadout(painter);
}

} // namespace

RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::uint16_t alarmLow, std::uint16_t alarmHigh, std::span<const int> gaps,
                                TrendStampClock clock)
{
    return LoadRecordTrend(chart, levels, stamps, alarmLow, alarmHigh, gaps, RecordTrendSpan::FirstScreen, clock);
}

RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::uint16_t alarmLow, std::uint16_t alarmHigh, std::span<const int> gaps,
                                RecordTrendSpan span, TrendStampClock clock)
{
    const RecordTrendLimits limits[] = {{0, alarmLow, alarmHigh}};
    return LoadRecordTrend(chart, levels, stamps, limits, gaps, span, clock);
}

RecordTrendLoad LoadRecordTrend(TrendChart& chart, std::span<const float> levels, std::span<const std::int64_t> stamps,
                                std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                RecordTrendSpan span, TrendStampClock clock)
{
    // One render: the load and the widening in one batch.
    chart.SetAutoRedraw(0);
    const RecordTrendLoad load = LoadSpannedBatch(chart, levels, stamps, limits, gaps, span, clock);
    chart.SetAutoRedraw(1);
    return load;
}

RecordTrendLoad LoadRecordTrend(TrendChart& chart, const TrendSource& source, int count, float smallest, float largest,
                                std::span<const RecordTrendLimits> limits, std::span<const int> gaps,
                                TrendStampClock clock)
{
    chart.SetAutoRedraw(0);
    chart.SetStampClock(clock);
    chart.SetDataSource(&source, 1, count);
    const RecordTrendLoad load = count > 0 ? SetUpLoadedTrend(chart, count, smallest, largest, limits, gaps)
                                           : RecordTrendLoad{};
    chart.SetAutoRedraw(1);
    return load;
}

RecordTrendXZoom RecordTrendXZoomOf(int visibleWidthBase, int entry)
{
    // Zooming in divides rather than multiplies by a fraction, so that a base the
    // factor divides gives the whole width and not one a hair below it.
    const double base = visibleWidthBase;
    double width = base;
    switch (entry) {
    case 0: width = base * 10.0; break;
    case 1: width = base * 5.0; break;
    case 2: width = base * 2.0; break;
    case 4: width = base / 2.0; break;
    case 5: width = base / 5.0; break;
    case 6: width = base / 10.0; break;
    default: break;
    }
    width = std::max(width, 1.0);
    // The tick step comes from the width before truncation: six ticks across it.
    RecordTrendXZoom zoom;
    zoom.visibleWidth = int(width);
    zoom.tickStep = std::max(int(width / 6.0 + 0.5), 1);
    return zoom;
}

RecordTrendYZoom RecordTrendYZoomOf(float yMin, float yMax, int entry)
{
    static constexpr std::array<float, 7> kDivisors = {1.0f, 1.2f, 1.5f, 2.0f, 4.0f, 8.0f, 16.0f};
    const float divisor = entry >= 0 && entry < int(kDivisors.size()) ? kDivisors[std::size_t(entry)] : 1.0f;
    // Zooming keeps the bottom of the loaded range and shrinks the span above it. Recordings
    // seldom start at 0 dB: dividing the top itself would put it at or under the bottom of a
    // range such as 40..80. On a range from 0 both come to the same.
    RecordTrendYZoom zoom;
    zoom.bottom = yMin;
    zoom.top = yMin + (yMax - yMin) / divisor;
    zoom.tickStep = (zoom.top - zoom.bottom) / 10.0f;
    return zoom;
}

void ApplyRecordXZoom(TrendChart& chart, int visibleWidthBase, int entry)
{
    const RecordTrendXZoom zoom = RecordTrendXZoomOf(visibleWidthBase, entry);
    chart.SetAutoRedraw(0);
    chart.SetVisibleWidth(zoom.visibleWidth);
    chart.SetXTickStep(double(zoom.tickStep));
    chart.SetAutoRedraw(1);
}

namespace {

void SetYZoom(TrendChart& chart, const RecordTrendYZoom& zoom)
{
    chart.SetCurrentSeries(0);
    chart.SetYRange(0, zoom.bottom, zoom.top);
    chart.SetTickStep(0, zoom.tickStep);
}

} // namespace

void ApplyRecordYZoom(TrendChart& chart, float yMin, float yMax, int entry)
{
    // Restore gives back the axis the load made, ticks and all, at the chart's height now.
    chart.SetAutoRedraw(0);
    ApplyRecordYAxis(chart, yMin, yMax, entry);
    chart.SetAutoRedraw(1);
}

void ApplyRecordYAxis(TrendChart& chart, float yMin, float yMax, int yZoomEntry)
{
    const bool zoomed = yZoomEntry > kRecordYZoomRestore && yZoomEntry < int(std::size(kRecordYZoomEntries));
    if (zoomed)
        SetYZoom(chart, RecordTrendYZoomOf(yMin, yMax, yZoomEntry));
    else
        ApplyRecordYTicks(chart, yMin, yMax);
}

QImage RenderRecordTrend(std::span<const float> levels, std::span<const std::int64_t> stamps,
                         std::uint16_t alarmLow, std::uint16_t alarmHigh, QSize size, RecordTrendSpan span,
                         std::span<const int> gaps, TrendStampClock clock)
{
    const RecordTrendLimits limits[] = {{0, alarmLow, alarmHigh}};
    return RenderRecordTrend(levels, stamps, limits, size, span, gaps, clock);
}

QImage RenderRecordTrend(std::span<const float> levels, std::span<const std::int64_t> stamps,
                         std::span<const RecordTrendLimits> limits, QSize size, RecordTrendSpan span,
                         std::span<const int> gaps, TrendStampClock clock, std::span<const TrendPlaceBand> bands)
{
    TrendChart chart;
    // Set up before it has a size, so that nothing is drawn for the set-up; the
    // size comes before the load, whose Y ticks follow the plot's height.
    SetUpRecordTrend(chart);
    chart.SetClientSize(size);
    chart.SetAutoRedraw(0);
    chart.SetBands({bands.begin(), bands.end()});
    LoadSpannedBatch(chart, levels, stamps, limits, gaps, span, clock);
    chart.SetAutoRedraw(1);
    return chart.Image();
}

void PaintRecordTrend(QPainter& painter, std::span<const float> levels, std::span<const std::int64_t> stamps,
                      std::uint16_t alarmLow, std::uint16_t alarmHigh, QSize size, TrendColor plotBack,
                      std::span<const int> gaps, TrendStampClock clock)
{
    const RecordTrendLimits limits[] = {{0, alarmLow, alarmHigh}};
    PaintRecordTrend(painter, levels, stamps, limits, size, plotBack, gaps, clock);
}

void PaintRecordTrend(QPainter& painter, std::span<const float> levels, std::span<const std::int64_t> stamps,
                      std::span<const RecordTrendLimits> limits, QSize size, TrendColor plotBack,
                      std::span<const int> gaps, TrendStampClock clock, std::span<const TrendPlaceBand> bands)
{
    TrendChart chart;
    SetUpRecordTrend(chart);
    chart.SetClientSize(size);
    // Nothing more goes into the chart's own image: laid out once, drawn once onto the painter.
    chart.SetAutoRedraw(0);
    chart.SetBands({bands.begin(), bands.end()});
    LoadSpannedBatch(chart, levels, stamps, limits, gaps, RecordTrendSpan::All, clock);
    PaintLoadedTrend(painter, chart, plotBack);
}

QImage RenderRecordTrend(const TrendSource& source, int count, float smallest, float largest,
                         std::span<const RecordTrendLimits> limits, QSize size, RecordTrendSpan span,
                         std::span<const int> gaps, TrendStampClock clock,
                         std::span<const TrendPlaceBand> bands)
{
    TrendChart chart;
    SetUpRecordTrend(chart);
    chart.SetClientSize(size);
    chart.SetAutoRedraw(0);
    chart.SetBands({bands.begin(), bands.end()});
    LoadSpannedBatch(chart, source, count, smallest, largest, limits, gaps, span, clock);
    chart.SetAutoRedraw(1);
    return chart.Image();
}

void PaintRecordTrend(QPainter& painter, const TrendSource& source, int count, float smallest, float largest,
                      std::span<const RecordTrendLimits> limits, QSize size, TrendColor plotBack,
                      std::span<const int> gaps, TrendStampClock clock, std::span<const TrendPlaceBand> bands)
{
    TrendChart chart;
    SetUpRecordTrend(chart);
    chart.SetClientSize(size);
    chart.SetAutoRedraw(0);
    chart.SetBands({bands.begin(), bands.end()});
    LoadSpannedBatch(chart, source, count, smallest, largest, limits, gaps, RecordTrendSpan::All, clock);
    PaintLoadedTrend(painter, chart, plotBack);
}
