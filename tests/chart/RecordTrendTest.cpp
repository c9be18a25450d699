// The record view's chart set-up, its X and Y rules, and the plot image.

#include "ChartTestApp.h"
#include "FontFromDesc.h"
#include "RecordTrend.h"
#include "TrendDefaults.h"
#include "TrendLayout.h"
#include "TrendScale.h"
#include "TrendScrolling.h"
#include "TrendSource.h"
#include "TrendTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(RecordTrendRules, XSetup)
{
    struct Case { int shown; int max; int width; int step; };
    const Case cases[] = {
        {1, 6, 10, 2}, {7, 6, 10, 2}, {1000, 999, 500, 100}, {67, 66, 55, 11},
        // (m + 5) / 6 rounds up where m / 6 would round down: 19 / 6 is 3.2, 13 / 6 is 2.2.
        {20, 19, 20, 4}, {14, 13, 15, 3},
        // The last counts under the cap of 100.
        {595, 594, 495, 99}, {596, 595, 500, 100},
    };
    for (const Case& c : cases) {
        const RecordTrendX x = RecordTrendXSetup(c.shown);
        EXPECT_EQ(x.max, c.max) << c.shown;
        EXPECT_EQ(x.visibleWidth, c.width) << c.shown;
        EXPECT_EQ(x.tickStep, c.step) << c.shown;
    }
}

TEST(RecordTrendRules, YRange)
{
    struct Case { float smallest; float largest; float low; float high; float bottom; float top; };
    const Case cases[] = {
        {52.4f, 65.3f, 60.0f, 80.0f, 40.0f, 80.0f},
        {70.0f, 70.0f, 0.0f, 0.0f, 0.0f, 70.0f},   // 60..70, then down to the low limit
        {70.0f, 70.0f, 30.0f, 130.0f, 30.0f, 130.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        const RecordTrendY y = RecordTrendYRange(c.smallest, c.largest, c.low, c.high);
        EXPECT_FLOAT_EQ(y.bottom, c.bottom) << c.smallest << ".." << c.largest;
        EXPECT_FLOAT_EQ(y.top, c.top) << c.smallest << ".." << c.largest;
    }
    EXPECT_FLOAT_EQ(RecordTrendYStep(40.0f, 130.0f, 5), 18.0f);
    EXPECT_FLOAT_EQ(RecordTrendYStep(30.0f, 250.0f, 5), 40.0f);   // 44 cut to a multiple of 5
    EXPECT_FLOAT_EQ(RecordTrendYStep(40.0f, 65.0f, 10), 2.5f);
}

TEST(RecordTrendRules, XZoom)
{
    struct Case { int base; int entry; int width; int step; };
    const Case cases[] = {
        {10, 0, 100, 17}, {10, 1, 50, 8}, {10, 2, 20, 3}, {10, 3, 10, 2},
        {10, 4, 5, 1},    {10, 5, 2, 1},  {10, 6, 1, 1},
        // Half of 5 is 2.5: shown as 2, with the step of 2.5 (0.92 rounds to 0, raised to 1).
        {5, 0, 50, 8},    {5, 1, 25, 4},  {5, 2, 10, 2},  {5, 3, 5, 1},
        {5, 4, 2, 1},     {5, 5, 1, 1},   {5, 6, 1, 1},   // 0.5 raised to 1
        {500, 0, 5000, 833}, {500, 1, 2500, 417}, {500, 2, 1000, 167}, {500, 3, 500, 83},
        {500, 4, 250, 42},   {500, 5, 100, 17},   {500, 6, 50, 8},
        {55, 4, 27, 5},   {55, 6, 5, 1},
        // Entries off the list restore.
        {10, -1, 10, 2},  {10, 7, 10, 2},
    };
    for (const Case& c : cases) {
        const RecordTrendXZoom z = RecordTrendXZoomOf(c.base, c.entry);
        EXPECT_EQ(z.visibleWidth, c.width) << c.base << " entry " << c.entry;
        EXPECT_EQ(z.tickStep, c.step) << c.base << " entry " << c.entry;
    }
}

TEST(RecordTrendRules, YZoom)
{
    struct Case { float yMin; float yMax; int entry; float top; float step; };
    const Case cases[] = {
        // From 0 the span is the top: the top divided by the factor.
        {0.0f, 150.0f, 0, 150.0f, 15.0f},   {0.0f, 150.0f, 1, 125.0f, 12.5f},
        {0.0f, 150.0f, 2, 100.0f, 10.0f},   {0.0f, 150.0f, 3, 75.0f, 7.5f},
        {0.0f, 150.0f, 4, 37.5f, 3.75f},    {0.0f, 150.0f, 5, 18.75f, 1.875f},
        {0.0f, 150.0f, 6, 9.375f, 0.9375f},
        // From 40 the span above the bottom shrinks, so every zoom keeps a range: 2X of
        // 40..130 is 40..85 (dividing the top would give 40..65, and 40..32.5 at 4X).
        {40.0f, 130.0f, 0, 130.0f, 9.0f},   {40.0f, 130.0f, 1, 115.0f, 7.5f},
        {40.0f, 130.0f, 2, 100.0f, 6.0f},   {40.0f, 130.0f, 3, 85.0f, 4.5f},
        {40.0f, 130.0f, 4, 62.5f, 2.25f},   {40.0f, 130.0f, 5, 51.25f, 1.125f},
        {40.0f, 130.0f, 6, 45.625f, 0.5625f},
        // A recording of 40..80, which dividing the top emptied at 2X and turned over beyond.
        {40.0f, 80.0f, 3, 60.0f, 2.0f},     {40.0f, 80.0f, 6, 42.5f, 0.25f},
        {40.0f, 130.0f, -1, 130.0f, 9.0f},  {40.0f, 130.0f, 7, 130.0f, 9.0f},
    };
    for (const Case& c : cases) {
        const RecordTrendYZoom z = RecordTrendYZoomOf(c.yMin, c.yMax, c.entry);
        EXPECT_FLOAT_EQ(z.bottom, c.yMin) << c.yMin << ".." << c.yMax << " entry " << c.entry;
        EXPECT_FLOAT_EQ(z.top, c.top) << c.yMin << ".." << c.yMax << " entry " << c.entry;
        EXPECT_FLOAT_EQ(z.tickStep, c.step) << c.yMin << ".." << c.yMax << " entry " << c.entry;
    }
}

namespace {

class RecordTrendChart : public ::testing::Test {
protected:
    void SetUp() override { EnsureChartTestApp(); }

    static std::vector<std::int64_t> Stamps(int n)
    {
        std::vector<std::int64_t> s;
        for (int i = 0; i < n; ++i)
            s.push_back(1700000000 + 60 * i);
        return s;
    }
};

} // namespace

TEST_F(RecordTrendChart, SetUpLabelsSeriesZeroOnBothSidesAndDrawsOnce)
{
    TrendChart chart;
    chart.SetClientSize(QSize(700, 400));
    const int before = chart.RenderCount();
    SetUpRecordTrend(chart);
    EXPECT_EQ(chart.RenderCount(), before + 1);
    const TrendState& s = chart.State();
    EXPECT_EQ(s.pointCount, 0);
    EXPECT_EQ(s.axisSeries, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(s.margins.bottom, 32);
    EXPECT_EQ(s.readoutWidths[0], 18);
    EXPECT_EQ(s.readoutWidths[1], 10);
    EXPECT_EQ(s.timeFormat, QStringLiteral("%d/%m/%y %H:%M:%S"));
    EXPECT_EQ(s.plotBack, TrendRgb(0, 0, 0));
    EXPECT_EQ(s.series[0].color, TrendRgb(128, 128, 0));
    EXPECT_EQ(s.series[0].penWidth, 2);
    EXPECT_EQ(s.series[0].readoutDecimals, 1);
    EXPECT_FLOAT_EQ(s.series[0].yMax, 150.0f);
    EXPECT_FLOAT_EQ(s.series[0].yTickStep, 15.0f);
    EXPECT_EQ(s.series[0].name, QStringLiteral("Noise"));
}

TEST_F(RecordTrendChart, PlotsOver300PixelsHighGetTenDivisions)
{
    // Levels 50..130 with limits 40 and 140 dB give the range 40..140.
    const std::vector<float> levels = {50.0f, 90.0f, 130.0f};
    struct Case { int height; int plot; float step; };
    for (const Case c : {Case{360, 300, 20.0f}, Case{361, 301, 10.0f}}) {
        TrendChart chart;
        chart.SetClientSize(QSize(700, c.height));
        SetUpRecordTrend(chart);
        const int before = chart.RenderCount();
        LoadRecordTrend(chart, levels, Stamps(3), 400, 1400);
        EXPECT_EQ(chart.RenderCount(), before + 1);   // one load, one render
        EXPECT_EQ(chart.GetPlotRect().Height(), c.plot);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 40.0f);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 140.0f);
        EXPECT_FLOAT_EQ(chart.State().series[0].yTickStep, c.step) << c.height;
        EXPECT_FLOAT_EQ(chart.State().xMax, 6.0f);
        EXPECT_EQ(chart.State().visibleWidth, 10);
    }
}

TEST_F(RecordTrendChart, ImageShowsCurveAndAlarmLinesOnBlack)
{
    // Seven records fit the visible width: no scroll bar under the curves.
    const std::vector<float> levels(7, 70.0f);
    const QImage image = RenderRecordTrend(levels, Stamps(7), 300, 1300, QSize(800, 500));
    ASSERT_EQ(image.size(), QSize(800, 500));
    // Y range 30..130 (the limits) on the curve area 27..(500 - 32 - 1).
    const TrendYMap y(27, 467, 30.0f, 130.0f);
    const int x = 43 + 201;   // off the dotted grid
    const auto at = [&](int px, int py) { return TrendColor(image.pixel(px, py)) & 0xFFFFFFu; };
    EXPECT_EQ(at(x, y.Row(70.0)), TrendRgb(128, 128, 0));
    EXPECT_EQ(at(x, y.Row(70.0) + 8), TrendRgb(0, 0, 0));
    EXPECT_EQ(at(43, y.Row(30.0)), TrendRgb(110, 20, 100));   // dashed: starts with a dash
    int high = 0;
    for (int px = 43; px < 800 - 43; ++px)
        high += at(px, y.Row(130.0)) == TrendRgb(220, 20, 100);
    EXPECT_GT(high, 100);

    const QImage empty = RenderRecordTrend({}, {}, 300, 1300, QSize(800, 500));
    EXPECT_EQ(TrendColor(empty.pixel(x, y.Row(70.0))) & 0xFFFFFFu, TrendRgb(0, 0, 0));
}

// A session whose limits changed at its fourth reading: both lines step there, from 30/130 dB
// to 40/50 dB, and rise or fall to the new level at that record.
TEST_F(RecordTrendChart, LimitLinesStepWhereTheLimitsChanged)
{
    const std::vector<float> levels(7, 70.0f);
    const RecordTrendLimits limits[] = {{0, 300, 1300}, {3, 400, 500}};
    const QImage image = RenderRecordTrend(levels, Stamps(7), limits, QSize(800, 500), RecordTrendSpan::All, {});
    // The Y range takes in both pairs: 30..130 on the curve area 27..(500 - 32 - 1); record 3
    // of 0..6 is in the middle of the plot.
    const TrendYMap y(27, 467, 30.0f, 130.0f);
    const auto at = [&](int px, int py) { return TrendColor(image.pixel(px, py)) & 0xFFFFFFu; };
    const auto count = [&](double level, TrendColor color, int from, int to) {
        int n = 0;
        for (int px = from; px < to; ++px)
            n += at(px, y.Row(level)) == color;
        return n;
    };
    const TrendColor low = TrendRgb(110, 20, 100), high = TrendRgb(220, 20, 100);
    const int left = 43, middle = 400, right = 800 - 43;
    EXPECT_GT(count(130.0, high, left, middle - 10), 100);
    EXPECT_EQ(count(130.0, high, middle + 10, right), 0);
    EXPECT_EQ(count(50.0, high, left, middle - 10), 0);
    EXPECT_GT(count(50.0, high, middle + 10, right), 100);
    EXPECT_GT(count(30.0, low, left, middle - 10), 100);
    EXPECT_EQ(count(30.0, low, middle + 10, right), 0);
    EXPECT_GT(count(40.0, low, middle + 10, right), 100);
    // The high line falls from 130 to 50 dB in one column at the change.
    int riser = 0;
    for (int px = middle - 10; px < middle + 10; ++px) {
        int rows = 0;
        for (int py = y.Row(120.0); py < y.Row(60.0); ++py)
            rows += at(px, py) == high;
        riser = std::max(riser, rows);
    }
    EXPECT_GE(riser, (y.Row(60.0) - y.Row(120.0)) / 2); // a dash-dot-dot line: half its pixels or more

    // One pair: the straight lines of a recording, right across.
    const RecordTrendLimits one[] = {{0, 300, 1300}};
    const QImage straight = RenderRecordTrend(levels, Stamps(7), one, QSize(800, 500), RecordTrendSpan::All, {});
    EXPECT_EQ(straight, RenderRecordTrend(levels, Stamps(7), 300, 1300, QSize(800, 500), RecordTrendSpan::All));
}

TEST_F(RecordTrendChart, LoadReturnsTheRangeAndWidthTheChartGot)
{
    struct Case { std::vector<float> levels; std::uint16_t low; std::uint16_t high; float yMin; float yMax; int base; };
    const Case cases[] = {
        {{70.0f}, 0, 0, 0.0f, 70.0f, 10},
        {{52.4f, 65.3f, 58.0f}, 600, 800, 40.0f, 80.0f, 10},
        {std::vector<float>(1000, 70.0f), 300, 1300, 30.0f, 130.0f, 500},
    };
    for (const Case& c : cases) {
        TrendChart chart;
        chart.SetClientSize(QSize(700, 500));
        SetUpRecordTrend(chart);
        const int n = int(c.levels.size());
        const RecordTrendLoad load = LoadRecordTrend(chart, c.levels, Stamps(n), c.low, c.high);
        EXPECT_FLOAT_EQ(load.yMin, c.yMin) << n;
        EXPECT_FLOAT_EQ(load.yMax, c.yMax) << n;
        EXPECT_EQ(load.visibleWidthBase, c.base) << n;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, load.yMin) << n;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, load.yMax) << n;
        EXPECT_EQ(chart.State().visibleWidth, load.visibleWidthBase) << n;
    }

    TrendChart chart;
    SetUpRecordTrend(chart);
    const RecordTrendLoad none = LoadRecordTrend(chart, {}, {}, 600, 800);
    EXPECT_FLOAT_EQ(none.yMin, 0.0f);
    EXPECT_FLOAT_EQ(none.yMax, 0.0f);
    EXPECT_EQ(none.visibleWidthBase, 0);
}

// A session's records without a reading break the curve: no line into or out of them, and the
// marks are the chart's own after the load.
TEST_F(RecordTrendChart, ASessionsGapsBreakTheCurve)
{
    const std::vector<float> levels(7, 70.0f);
    const std::vector<int> gaps = {3};
    TrendChart chart;
    chart.SetClientSize(QSize(800, 500));
    SetUpRecordTrend(chart);
    LoadRecordTrend(chart, levels, Stamps(7), 300, 1300, gaps);
    EXPECT_EQ(chart.State().gaps, gaps);

    const QImage image = RenderRecordTrend(levels, Stamps(7), 300, 1300, QSize(800, 500), RecordTrendSpan::All, gaps);
    const QImage whole = RenderRecordTrend(levels, Stamps(7), 300, 1300, QSize(800, 500), RecordTrendSpan::All);
    // All seven records across the plot: X 0..6.
    const TrendXMap x(chart.Geometry().plot.left, chart.Geometry().plotWidth, 0, 6);
    const TrendYMap y(27, 467, 30.0f, 130.0f);
    const auto curve = [&](const QImage &im, double record) {
        return (TrendColor(im.pixel(x.Column(record), y.Row(70.0))) & 0xFFFFFFu) == TrendRgb(128, 128, 0);
    };
    for (const double record : {0.5, 1.5, 4.5, 5.5}) {
        EXPECT_TRUE(curve(image, record)) << record;
        EXPECT_TRUE(curve(whole, record)) << record;
    }
    for (const double record : {2.5, 3.5}) {
        EXPECT_FALSE(curve(image, record)) << record;
        EXPECT_TRUE(curve(whole, record)) << record;
    }
}

TEST_F(RecordTrendChart, ZoomsDrawOnceAndLeaveTheChartAsComputed)
{
    const std::vector<float> levels(1000, 70.0f);
    TrendChart chart;
    chart.SetClientSize(QSize(700, 500));
    SetUpRecordTrend(chart);
    const RecordTrendLoad load = LoadRecordTrend(chart, levels, Stamps(1000), 400, 1300);

    for (int entry = 0; entry < 7; ++entry) {
        const int before = chart.RenderCount();
        ApplyRecordXZoom(chart, load.visibleWidthBase, entry);
        EXPECT_EQ(chart.RenderCount(), before + 1) << entry;
        const RecordTrendXZoom z = RecordTrendXZoomOf(load.visibleWidthBase, entry);
        EXPECT_EQ(chart.State().visibleWidth, z.visibleWidth) << entry;
        EXPECT_FLOAT_EQ(chart.State().xTickStep, float(z.tickStep)) << entry;
        EXPECT_TRUE(chart.State().autoRedraw);
    }

    // 40..130: every entry gives the chart a range it takes, ticks and all.
    for (int entry = 0; entry < 7; ++entry) {
        const int before = chart.RenderCount();
        ApplyRecordYZoom(chart, load.yMin, load.yMax, entry);
        EXPECT_EQ(chart.RenderCount(), before + 1) << entry;
        const RecordTrendYZoom z = RecordTrendYZoomOf(load.yMin, load.yMax, entry);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 40.0f) << entry;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, z.top) << entry;
        EXPECT_FLOAT_EQ(chart.State().series[0].yTickStep, z.tickStep) << entry;
        EXPECT_TRUE(chart.State().autoRedraw);
    }
    EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 45.625f);
}

// Restore(1x) gives back the axis of the load: its tick rule at the chart's height now, not a
// tenth of the range (20..130 read 20, 31, 42 ... 130 where the load showed 20, 40 ... 120).
TEST_F(RecordTrendChart, YRestoreGivesTheTicksOfTheLoadAtTheHeightNow)
{
    const std::vector<float> levels = {50.0f, 90.0f, 110.0f};
    struct Case { int height; float step; };
    const Case cases[] = {{360, 20.0f}, {361, 11.0f}, {200, 20.0f}, {900, 11.0f}};
    for (const Case& c : cases) {
        TrendChart chart;
        chart.SetClientSize(QSize(700, c.height));
        SetUpRecordTrend(chart);
        const RecordTrendLoad load = LoadRecordTrend(chart, levels, Stamps(3), 200, 1300);
        ASSERT_FLOAT_EQ(load.yMin, 20.0f);
        ASSERT_FLOAT_EQ(load.yMax, 130.0f);
        const float loaded = chart.State().series[0].yTickStep;
        EXPECT_FLOAT_EQ(loaded, c.step) << c.height;
        ApplyRecordYZoom(chart, load.yMin, load.yMax, 3);
        const int before = chart.RenderCount();
        ApplyRecordYZoom(chart, load.yMin, load.yMax, kRecordYZoomRestore);
        EXPECT_EQ(chart.RenderCount(), before + 1);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 20.0f) << c.height;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 130.0f) << c.height;
        EXPECT_FLOAT_EQ(chart.State().series[0].yTickStep, loaded) << c.height;
    }
}

TEST_F(RecordTrendChart, TheYAxisAfterALayoutChangeKeepsTheChosenZoom)
{
    // Levels 50..130 with limits 40 and 140 dB give the range 40..140. Restore gives the plot's
    // divisions (5 up to 300 pixels high, else 10); a zoom keeps its own range and step.
    const std::vector<float> levels = {50.0f, 90.0f, 130.0f};
    struct Case { int entry; int height; float top; float step; };
    const Case cases[] = {
        {0, 360, 140.0f, 20.0f},  {0, 361, 140.0f, 10.0f},
        {3, 360, 90.0f, 5.0f},    {3, 361, 90.0f, 5.0f},
        {6, 361, 46.25f, 0.625f},
        // Outside the list (no entry chosen): as Restore.
        {-1, 361, 140.0f, 10.0f}, {7, 360, 140.0f, 20.0f},
    };
    for (const Case& c : cases) {
        TrendChart chart;
        chart.SetClientSize(QSize(700, 500));
        SetUpRecordTrend(chart);
        const RecordTrendLoad load = LoadRecordTrend(chart, levels, Stamps(3), 400, 1400);
        ApplyRecordYZoom(chart, load.yMin, load.yMax, c.entry);
        // The new size, then the axis again in one batch.
        chart.SetAutoRedraw(0);
        chart.SetClientSize(QSize(700, c.height));
        ApplyRecordYAxis(chart, load.yMin, load.yMax, c.entry);
        const int before = chart.RenderCount();
        chart.SetAutoRedraw(1);
        EXPECT_EQ(chart.RenderCount(), before + 1);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 40.0f) << c.entry << " at " << c.height;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, c.top) << c.entry << " at " << c.height;
        EXPECT_FLOAT_EQ(chart.State().series[0].yTickStep, c.step) << c.entry << " at " << c.height;
    }
}

namespace {

// The boxes of the time labels that are drawn with text, left to right.
std::vector<TrendRect> DrawnLabelBoxes(const TrendXAxis& axis)
{
    std::vector<TrendRect> boxes;
    for (const TrendXLabel& label : axis.labels)
        if (label.drawn && !label.text.isEmpty())
            boxes.push_back(label.box);
    return boxes;
}

// Every drawn label inside the chart's width and clear of the one before.
::testing::AssertionResult LabelsApartAndInside(const std::vector<TrendRect>& boxes, int width)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].left < 0 || boxes[i].right > width)
            return ::testing::AssertionFailure() << "label " << i << " at " << boxes[i].left << ".."
                                                 << boxes[i].right << " leaves the chart";
        if (i > 0 && boxes[i].left <= boxes[i - 1].right)
            return ::testing::AssertionFailure() << "label " << i << " at " << boxes[i].left
                                                 << " runs into the one ending at " << boxes[i - 1].right;
    }
    return ::testing::AssertionSuccess();
}

// The whole recording across the plot, as plot --all shows it.
void ShowWholeTrend(TrendChart& chart)
{
    const int width = std::max(TruncToInt(chart.State().xMax - chart.State().xMin), 1);
    chart.SetAutoRedraw(0);
    chart.SetVisibleWidth(width);
    chart.SetXTickStep(float(std::max(TruncToInt(float(width) / 6.0f + 0.5f), 1)));
    chart.SetAutoRedraw(1);
}

} // namespace

TEST_F(RecordTrendChart, TimeLabelsStayApartAndOnTheChartFrom200To1900Pixels)
{
    // Every X zoom of the record view, and the whole recording, on its first screen and its
    // last; every chart width from 200 to 1900 pixels.
    constexpr int kXZoomEntries = 7, kWhole = kXZoomEntries;
    for (const int count : {1, 3, 20, 1000}) {
        const std::vector<float> levels(std::size_t(count), 60.0f);
        for (int zoom = 0; zoom <= kWhole; ++zoom) {
            for (const bool lastScreen : {false, true}) {
                TrendChart chart;
                chart.SetClientSize(QSize(700, 400));
                SetUpRecordTrend(chart);
                const RecordTrendLoad load = LoadRecordTrend(chart, levels, Stamps(count), 300, 1000);
                if (zoom == kWhole)
                    ShowWholeTrend(chart);
                else
                    ApplyRecordXZoom(chart, load.visibleWidthBase, zoom);
                if (lastScreen)
                    chart.OnHScroll(TrendScrollAction::ToRight, 0);
                for (int width = 200; width <= 1900; ++width) {
                    const TrendGeometry geometry = ComputeLayout({0, 0, width, 400}, chart.State(), 1);
                    const TrendXAxis axis = ComputeXAxis(chart.State(), geometry);
                    ASSERT_TRUE(LabelsApartAndInside(DrawnLabelBoxes(axis), width))
                        << count << " readings, zoom " << zoom << (lastScreen ? ", last screen" : "") << ", "
                        << width << " pixels";
                }
            }
        }
    }
}

TEST_F(RecordTrendChart, ThePlotsTimeLabelsAreDrawnWhereTheAxisPutsThem)
{
    // The picture the companion writes, in the label face it draws with: ink under the plot
    // only inside the drawn labels' boxes, and every drawn label inked, at widths from 200 to
    // 1900 pixels.
    struct StandIns {
        StandIns() { InstallFontStandIns(); }
        ~StandIns() { QFont::removeSubstitutions(QString::fromUtf8(TrendDefaults::kFontFace)); }
    } standIns;
    const QRgb frame = qRgb(192, 192, 192);
    for (const int count : {3, 20, 1000}) {
        const std::vector<float> levels(std::size_t(count), 60.0f);
        for (const RecordTrendSpan span : {RecordTrendSpan::FirstScreen, RecordTrendSpan::All}) {
            for (int width = 200; width <= 1900; width += 100) {
                const QSize size(width, 300);
                const QImage image = RenderRecordTrend(levels, Stamps(count), 300, 1000, size, span);
                TrendChart chart;
                SetUpRecordTrend(chart);
                chart.SetClientSize(size);
                LoadRecordTrend(chart, levels, Stamps(count), 300, 1000);
                if (span == RecordTrendSpan::All)
                    ShowWholeTrend(chart);
                ASSERT_EQ(chart.Image(), image) << count << " readings at " << width;
                const std::vector<TrendRect> boxes = DrawnLabelBoxes(ComputeXAxis(chart.State(), chart.Geometry()));
                ASSERT_FALSE(boxes.empty());
                EXPECT_TRUE(LabelsApartAndInside(boxes, width)) << count << " readings at " << width;
                std::vector<int> inkInBox(boxes.size(), 0);
                int stray = 0;
                for (int y = chart.GetPlotRect().bottom + 2; y < size.height(); ++y)
                    for (int x = 0; x < width; ++x) {
                        // The labels' black, smoothed into the grey (the lowest Y labels, in the
                        // curve's olive, reach a few rows down into this strip).
                        const QRgb p = image.pixel(x, y);
                        if (p == frame || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                            continue;
                        std::size_t i = 0;
                        while (i < boxes.size() && !boxes[i].Contains(x, y))
                            ++i;
                        if (i < boxes.size())
                            ++inkInBox[i];
                        else
                            ++stray;
                    }
                EXPECT_EQ(stray, 0) << count << " readings at " << width;
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    EXPECT_GT(inkInBox[i], 0) << "label " << i << ", " << count << " readings at " << width;
            }
        }
    }
}

namespace {

// A year's worth of records without holding them: every level 60 dB, a second apart, and
// the extremes of any run given at once (so a load keeps no envelope of its own).
class LevelSource : public TrendSource
{
public:
    float Value(int, int) const override { return 60.0f; }
    std::int64_t Stamp(int record) const override { return 1700000000 + record; }
    bool GivesExtents() const override { return true; }
    TrendExtent Extent(int, int, int) const override
    {
        TrendExtent e;
        e.Add(60.0f);
        return e;
    }
};

} // namespace

// Past 2^24 records a float no longer counts every record: the range, the limit steps and the
// ticks are held in doubles, so the last record stays inside and every place is exact.
TEST_F(RecordTrendChart, PlacesPast2To24RecordsAreExact)
{
    // 2^24 + 5 is the last record: odd, so a float rounds it to 2^24 + 4; and as a width it is
    // 6n + 3, whose sixth rounds up to n + 1 where the rounded width's rounds down to n.
    struct Case { int count; int limitAt; };
    const Case cases[] = {{(1 << 24) + 2, (1 << 24) + 1}, {(1 << 24) + 6, (1 << 24) + 5}, {(1 << 25) + 4, (1 << 25) + 3}};
    const LevelSource source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const double last = double(c.count - 1);
        const RecordTrendLimits limits[] = {{0, 300, 1300}, {c.limitAt, 400, 500}};
        TrendChart chart;
        SetUpRecordTrend(chart);
        chart.SetClientSize(QSize(700, 300));
        LoadRecordTrend(chart, source, c.count, 60.0f, 60.0f, limits, {});
        const TrendState& s = chart.State();
        ASSERT_EQ(s.pointCount, c.count);
        EXPECT_EQ(s.xMin, 0.0);
        EXPECT_EQ(s.xMax, last); // the last record inside the range
        ASSERT_EQ(s.series[0].limitSteps.size(), 2u);
        EXPECT_EQ(s.series[0].limitSteps[1].x, double(c.limitAt));
        EXPECT_EQ(s.xTickStep, 100.0);

        chart.SetAutoRedraw(0);
        WidenToWholeTrend(chart);
        chart.SetAutoRedraw(1);
        EXPECT_EQ(s.visibleWidth, c.count - 1);
        const std::int64_t width = c.count - 1;
        const double step = double((width + 3) / 6); // six ticks across, to the nearest record
        EXPECT_EQ(s.xTickStep, step);
        const TrendXAxis axis = ComputeXAxis(s, chart.Geometry());
        ASSERT_EQ(axis.ticks.size(), 6u);
        for (std::size_t i = 0; i < axis.ticks.size(); ++i)
            EXPECT_EQ(axis.ticks[i].value, double(i) * step) << i;
        ASSERT_FALSE(axis.labels.empty());
        EXPECT_EQ(axis.labels.back().value, 6.0 * step); // one tick past the end, for its label
        const TrendXMap map(chart.Geometry().plot.left, chart.Geometry().plotWidth, s.scrollPos, s.visibleWidth);
        EXPECT_EQ(map.Column(last), chart.Geometry().plot.left + chart.Geometry().plotWidth - 1);
    }
}
