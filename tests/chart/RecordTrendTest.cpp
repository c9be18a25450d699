// The record view's chart set-up, its X and Y rules, and the plot image.

#include "ChartTestApp.h"
#include "RecordTrend.h"
#include "TrendScale.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RecordTrendRules, XSetup)
{
    struct Case { int shown; int max; int width; int step; };
    const Case cases[] = {{1, 6, 10, 2}, {7, 6, 10, 2}, {1000, 999, 500, 100}, {67, 66, 55, 11}};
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
        {0.0f, 150.0f, 0, 150.0f, 15.0f},   {0.0f, 150.0f, 1, 125.0f, 12.5f},
        {0.0f, 150.0f, 2, 100.0f, 10.0f},   {0.0f, 150.0f, 3, 75.0f, 7.5f},
        {0.0f, 150.0f, 4, 37.5f, 3.75f},    {0.0f, 150.0f, 5, 18.75f, 1.875f},
        {0.0f, 150.0f, 6, 9.375f, 0.9375f},
        {40.0f, 130.0f, 0, 130.0f, 9.0f},   {40.0f, 130.0f, 1, 108.33333f, 6.833333f},
        {40.0f, 130.0f, 2, 86.66666f, 4.666666f},
        {40.0f, 130.0f, 3, 65.0f, 2.5f},
        // Only the top moves, so a deep zoom can take it under the bottom.
        {40.0f, 130.0f, 4, 32.5f, -0.75f},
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

    static std::vector<int> Stamps(int n)
    {
        std::vector<int> s;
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

    // 40..130: the zooms up to 2X keep the top above the bottom.
    for (int entry = 0; entry <= 3; ++entry) {
        const int before = chart.RenderCount();
        ApplyRecordYZoom(chart, load.yMin, load.yMax, entry);
        EXPECT_EQ(chart.RenderCount(), before + 1) << entry;
        const RecordTrendYZoom z = RecordTrendYZoomOf(load.yMin, load.yMax, entry);
        EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 40.0f) << entry;
        EXPECT_FLOAT_EQ(chart.State().series[0].yMax, z.top) << entry;
        EXPECT_FLOAT_EQ(chart.State().series[0].yTickStep, z.tickStep) << entry;
        EXPECT_TRUE(chart.State().autoRedraw);
    }
    EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 65.0f);

    // A top under the bottom is no range: the chart keeps the one it had, and still
    // draws once with the step that came with it.
    const int before = chart.RenderCount();
    ApplyRecordYZoom(chart, load.yMin, load.yMax, 4);
    EXPECT_EQ(chart.RenderCount(), before + 1);
    EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 40.0f);
    EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 65.0f);
}
