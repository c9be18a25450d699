// Ranges and values far outside what a recording gives: every double that becomes a
// pixel or a scroll position stays defined (the sanitizer build checks the casts and
// the integer arithmetic), and what can be seen is still drawn where it belongs.

#include "ChartTestApp.h"
#include "TrendChart.h"
#include "TrendCurve.h"
#include "TrendDefaults.h"
#include "TrendScale.h"
#include "TrendScrolling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

struct ExtremeCase {
    const char* name;
    float xMin;
    float xMax;
    int visibleWidth;
    float tickStep;
    float spike;   // the value of record 25; the others are 75 on 0..150
};

const ExtremeCase kCases[] = {
    {"x far right", 3e9f, 4e9f, 50, 10.0f, 75.0f},
    {"x far left", -4e9f, -3e9f, 50, 10.0f, 75.0f},
    {"x from far left to the records", -3e9f, 100.0f, 50, 10.0f, 75.0f},
    {"x beyond float's integers", -1e38f, 1e38f, 50, 1e37f, 75.0f},
    {"value far above", 0.0f, 50.0f, 50, 10.0f, 1e30f},
    {"value far below", 0.0f, 50.0f, 50, 10.0f, -1e30f},
    {"value the largest float", 0.0f, 50.0f, 50, 10.0f, std::numeric_limits<float>::max()},
    {"value infinite", 0.0f, 50.0f, 50, 10.0f, std::numeric_limits<float>::infinity()},
    {"value not a number", 0.0f, 50.0f, 50, 10.0f, std::numeric_limits<float>::quiet_NaN()},
    {"wide range, huge value", -3e9f, 3e9f, 2000000000, 1e9f, 3e38f},
};

void Load(TrendChart& chart, const ExtremeCase& c)
{
    chart.SetClientSize(QSize(600, 400));
    chart.SetAutoRedraw(0);
    chart.SetDataSize(1, 51);
    chart.SetXRange(c.xMin, c.xMax);
    chart.SetVisibleWidth(c.visibleWidth);
    chart.SetXTickStep(c.tickStep);
    chart.SetCurrentSeries(0);
    for (int i = 0; i < 51; ++i) {
        chart.SetValue(i, i == 25 ? c.spike : 75.0f);
        chart.SetStamp(i, 1700000000 + 60 * i);
    }
    chart.SetMarkerRadius(3);
    chart.SetYRange(0, 0.0f, 150.0f);
    chart.SetTickStep(0, 15.0f);
    chart.SetAxisSeries(0, 0);
    chart.SetAxisSeries(1, 0);
    chart.SetAutoRedraw(1);
}

bool Drawable(QPoint p)
{
    return std::llabs(p.x()) <= TrendLimits::kPixelLimit && std::llabs(p.y()) <= TrendLimits::kPixelLimit;
}

} // namespace

TEST(TrendExtremeValues, EveryActionStaysDefinedAndEveryPointDrawable)
{
    EnsureChartTestApp();
    const auto expectDrawable = [](const TrendChart& chart) {
        const TrendCurve curve = ComputeCurve(chart.State(), chart.Geometry(), 0);
        for (QPoint p : curve.points)
            EXPECT_TRUE(Drawable(p)) << p.x() << "," << p.y();
        if (curve.selected) {
            EXPECT_TRUE(Drawable(*curve.selected));
        }
    };
    for (const ExtremeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TrendChart chart;
        Load(chart, c);
        expectDrawable(chart);
        const TrendRect plot = chart.GetPlotRect();
        chart.OnMouseMove(plot.left + plot.Width() / 2, plot.top + 10);
        // Selecting a record may move the Y range to it; the others keep it.
        for (int record : {0, 50, 25})
            chart.SelectRecord(record);
        expectDrawable(chart);
        for (TrendScrollAction action :
             {TrendScrollAction::LineRight, TrendScrollAction::PageRight, TrendScrollAction::LineLeft,
              TrendScrollAction::PageLeft, TrendScrollAction::ThumbTrack})
            chart.OnHScroll(action, 0x7FFF);
        chart.OnLeftDoubleClick(plot.left + plot.Width() / 2);
        chart.Redraw();
        expectDrawable(chart);
    }
}

TEST(TrendExtremeValues, ScrollingFarLeftStopsAtTheEndsOfTheRange)
{
    EnsureChartTestApp();
    TrendChart chart;
    Load(chart, kCases[1]);   // -4e9 .. -3e9: no 32-bit position reaches it
    for (int i = 0; i < 3; ++i)
        chart.OnHScroll(TrendScrollAction::PageLeft, 0);
    EXPECT_EQ(chart.State().scrollPos, std::numeric_limits<int>::min());
    for (int i = 0; i < 3; ++i)
        chart.OnHScroll(TrendScrollAction::PageRight, 0);
    EXPECT_EQ(chart.State().scrollPos, std::numeric_limits<int>::min());
}

TEST(TrendExtremeValues, ASpikeOffThePlotIsDrawnUpToItsEdge)
{
    // A value far outside the Y range runs off the plot: its line still leaves the
    // neighbouring records and reaches the plot's edge, as any steep segment does.
    EnsureChartTestApp();
    for (float spike : {1e30f, -1e30f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(spike);
        TrendChart chart;
        Load(chart, {"spike", 0.0f, 50.0f, 50, 10.0f, spike});
        const TrendGeometry& g = chart.Geometry();
        const TrendXMap map(g.plot.left, g.plotWidth, 0, 50);
        const int edge = spike > 0 ? g.curve.top : g.curve.bottom - 1;
        for (int record : {24, 26}) {   // both segments are all but vertical at the neighbours
            int red = 0;
            for (int x = map.Column(record) - 1; x <= map.Column(record) + 1; ++x)
                red += (chart.Image().pixel(x, edge) & 0xFFFFFFu) == 0xFF0000u;
            EXPECT_EQ(red, 1) << record;
        }
    }
}
