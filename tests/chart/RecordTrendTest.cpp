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
