// The chart's operations with their redraws, selection scrolling, scroll-bar
// steps, mouse tracking and double-click selection, on a chart without a window.

#include "ChartTestApp.h"
#include "TrendChart.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so no scroll position, selection or render count
// carries over between tests. Within a test the same chart is loaded again, and expectations on
// frames compare RenderCount with a count taken just before the step.
class TrendChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureChartTestApp();
        // The pixel figures in the tests rest on this size: with the default font the plot spans
        // columns 43 to 557 and rows 27 to 367.
        chart.SetClientSize(QSize(600, 400));
    }

    // n records valued 50 + index % 50, X range 0..n-1, the given width; both
    // axes label series 0, whose range is 0..150.
    void Load(int n, int width)
    {
        // Redraws stay off until every setting is in, so no frame is drawn from a half-loaded
        // chart.
        chart.SetAutoRedraw(0);
        chart.SetDataSize(1, n);
        chart.SetXRange(0.0f, float(n - 1));
        chart.SetVisibleWidth(width);
        // SetValue takes no series argument and writes to the current series, so the series is
        // chosen before the loop.
        chart.SetCurrentSeries(0);
        for (int i = 0; i < n; ++i) {
            chart.SetValue(i, 50.0f + float(i % 50));
            chart.SetStamp(i, 1700000000 + 60 * i);
        }
        chart.SetYRange(0, 0.0f, 150.0f);
        chart.SetTickStep(0, 15.0f);
        chart.SetAxisSeries(0, 0);
        chart.SetAxisSeries(1, 0);
        chart.SetAutoRedraw(1);
    }

    TrendChart chart;
};

} // namespace

// A record out of view is brought in a tenth of the visible width, here 5 of 50, from the edge it
// was beyond. From position 100, record 30 gives 30 - 5 = 25 and record 180 gives 180 - 50 + 5 =
// 135, while record 120 is already in view and leaves 100.
TEST_F(TrendChartTest, SelectRecordScrollsTheRecordATenthInside)
{
    struct Case { int record; int pos; };
    for (const Case c : {Case{30, 25}, Case{180, 135}, Case{120, 100}}) {
        Load(200, 50);
        chart.OnHScroll(TrendScrollAction::ThumbTrack, 100);
        ASSERT_EQ(chart.State().scrollPos, 100);
        // SelectRecord returns the previous selection, so clearing it here fixes the -1 expected
        // from the next call.
        chart.SelectRecord(-1);
        EXPECT_EQ(chart.SelectRecord(c.record), -1);
        EXPECT_EQ(chart.State().selected, c.record);
        EXPECT_EQ(chart.State().scrollPos, c.pos) << c.record;
        EXPECT_EQ(chart.ScrollBarState().Pos(), c.pos) << c.record;
        EXPECT_EQ(chart.State().firstVisible, c.pos) << c.record;
        EXPECT_EQ(chart.State().cursorRecord, c.record);
    }
}

TEST_F(TrendChartTest, SelectRecordClampsTheIndex)
{
    Load(200, 50);
    chart.SelectRecord(150);
    const int pos = chart.State().scrollPos;
    // Any negative index clears the selection without scrolling; the returned 150 is the record
    // selected before.
    EXPECT_EQ(chart.SelectRecord(-7), 150);
    EXPECT_EQ(chart.State().selected, -1);
    EXPECT_EQ(chart.State().scrollPos, pos);
    chart.SelectRecord(5000);
    EXPECT_EQ(chart.State().selected, 199);

    // With no records there is no last index to clamp to, so the selection stays -1.
    Load(0, 50);
    chart.SelectRecord(3);
    EXPECT_EQ(chart.State().selected, -1);
}

TEST_F(TrendChartTest, SelectingAValueOffTheCurveAreaCentresItKeepingTheSpan)
{
    Load(200, 50);
    chart.SetYRange(0, 0.0f, 40.0f);   // all values (50..99) lie above
    chart.SelectRecord(10);            // value 60
    const TrendSeries& s = chart.State().series[0];
    EXPECT_FLOAT_EQ(s.yMax - s.yMin, 40.0f);
    const TrendRect area = chart.Geometry().curve;
    // Value 60 in the middle of a span of 40 puts the range at about 40 to 80. Rows are whole
    // pixels, hence the tolerance of one.
    EXPECT_NEAR(chart.ValueToY(0, 10), (area.top + area.bottom) / 2, 1);

    const float min = s.yMin;
    chart.SelectRecord(11);            // value 61 is now in range: no shift
    EXPECT_FLOAT_EQ(chart.State().series[0].yMin, min);
}

TEST_F(TrendChartTest, BatchedChangesRenderOnce)
{
    Load(200, 50);
    const int before = chart.RenderCount();
    // SetAutoRedraw returns the previous setting. Turning it off draws nothing; turning it on
    // again draws the one frame that covers all five changes.
    EXPECT_EQ(chart.SetAutoRedraw(0), 1);
    EXPECT_EQ(chart.RenderCount(), before);
    chart.SetXRange(0.0f, 150.0f);
    chart.SetVisibleWidth(20);
    chart.SetYRange(0, 10.0f, 90.0f);
    chart.SetMarkerRadius(3);
    chart.SelectRecord(7);
    EXPECT_EQ(chart.RenderCount(), before);
    EXPECT_EQ(chart.SetAutoRedraw(1), 0);
    EXPECT_EQ(chart.RenderCount(), before + 1);
}

TEST_F(TrendChartTest, EachAppliedChangeRendersAndUnchangedValuesDoNot)
{
    Load(200, 50);
    int count = chart.RenderCount();
    chart.SetBackColor(TrendRgb(1, 2, 3));
    EXPECT_EQ(chart.RenderCount(), ++count);
    chart.SetBackColor(TrendRgb(1, 2, 3));
    // Radius 0, series 0 on axis 1 and the series' own colour are already in force, so these calls
    // change nothing.
    chart.SetMarkerRadius(0);
    chart.SetAxisSeries(1, 0);
    chart.SetSeriesColor(0, chart.State().series[0].color);
    chart.SetYRange(0, 5.0f, 5.0f);    // ignored
    chart.SetTickStep(3, 1.0f);        // bad index
    chart.SetDataSize(1, 10);          // data operations never render
    chart.SetValue(0, 1.0f);
    EXPECT_EQ(chart.RenderCount(), count);
    chart.SetReadoutDecimals(7, 2);    // applies even with a bad index
    EXPECT_EQ(chart.RenderCount(), ++count);
}

TEST_F(TrendChartTest, ScalesAndValueRowsFollowTheLastLayout)
{
    Load(601, 500);
    const TrendRect plot = chart.GetPlotRect();
    EXPECT_EQ(plot, (TrendRect{43, 27, 557, 367}));
    // The plot is 557 - 43 = 514 columns wide, and its 513 steps from first to last column cover
    // 500 units.
    EXPECT_DOUBLE_EQ(chart.XPixelsPerUnit(), 513.0 / 500.0);
    // The curve area ends above the scroll bar.
    EXPECT_DOUBLE_EQ(chart.YPixelsPerUnit(0), (324.0 - 1.0) / 150.0);
    EXPECT_DOUBLE_EQ(chart.YPixelsPerUnit(1), 0.0);
    chart.SetCurrentSeries(0);
    chart.SetValue(3, 1000.0f);
    EXPECT_EQ(chart.ValueToY(0, 3), 27);            // limited to the curve area
    EXPECT_EQ(chart.ValueToY(0, 601), -1);
    EXPECT_EQ(chart.ValueToY(2, 3), -1);
}

// The side margin is six character widths: 6 * 10 = 60, and for a font 16 high without a width, 6
// * 8 = 48. The plot starts one pixel further in.
TEST_F(TrendChartTest, SideMarginsFollowTheLabelFont)
{
    Load(200, 50);
    chart.SetFont(10, 20);
    // A changed colour forces a frame, so the margins are read after a layout with the new font.
    // The second colour must differ from this one to do the same.
    chart.SetBackColor(TrendRgb(9, 9, 9));
    EXPECT_EQ(chart.State().margins.left, 60);
    EXPECT_EQ(chart.GetPlotRect().left, 61);
    EXPECT_EQ(chart.GetPlotRect().right, 600 - 61);
    chart.SetFont(0, 16);              // no width: half the height
    chart.SetBackColor(TrendRgb(0, 0, 0));
    EXPECT_EQ(chart.State().margins.left, 48);
}

TEST_F(TrendChartTest, ScrollStepsThatMoveNothingDoNotRender)
{
    Load(601, 500);
    chart.OnHScroll(TrendScrollAction::PageRight, 0);
    // The range 0 to 600 less the visible 500 leaves 100 as the last position, so LineRight has
    // nowhere to go.
    EXPECT_EQ(chart.State().scrollPos, 100);
    const int count = chart.RenderCount();
    chart.OnHScroll(TrendScrollAction::LineRight, 0);
    chart.OnHScroll(TrendScrollAction::ToLeft, 0);
    EXPECT_EQ(chart.RenderCount(), count);
    // Landing on 75 also shows that ToLeft left the position at 100, since a line step here is 25.
    chart.OnHScroll(TrendScrollAction::LineLeft, 0);
    EXPECT_EQ(chart.State().scrollPos, 75);
    EXPECT_EQ(chart.RenderCount(), count + 1);
}

TEST_F(TrendChartTest, TrackingMovesTheCrossHairWithoutRendering)
{
    Load(200, 50);
    const TrendRect plot = chart.GetPlotRect();
    const int count = chart.RenderCount();
    const int y = plot.top + 20;
    ASSERT_TRUE(chart.OnMouseMove(plot.left + 60, y));
    const QPoint first = chart.CrossHair();
    EXPECT_EQ(chart.State().cursorRecord, chart.HitTestRecord(plot.left + 60));
    // The cross-hair snaps to the record's column instead of following the mouse: at 10.26 pixels
    // a record, 60 pixels lie within record 5, whose column is 51 pixels in.
    EXPECT_EQ(first.x(), plot.left + int(5 * chart.XPixelsPerUnit()));
    chart.OnMouseMove(plot.left + 300, y);
    EXPECT_NE(chart.CrossHair().x(), first.x());
    EXPECT_EQ(chart.Readout().x.valueText.isEmpty(), false);
    chart.OnMouseMove(plot.left + 300, plot.bottom + 5);   // below the plot
    EXPECT_EQ(chart.CrossHair(), QPoint(-1, -1));
    EXPECT_EQ(chart.RenderCount(), count);
}

TEST_F(TrendChartTest, RowsJustAboveTheScrollBarTrackNothing)
{
    Load(601, 500);
    ASSERT_TRUE(chart.ScrollBarState().Shown());
    const TrendRect plot = chart.GetPlotRect();
    // The bar starts 16 rows above the plot's bottom and the dead band 32 rows above it, so 33 is
    // the first row up that still tracks.
    chart.OnMouseMove(plot.left + 100, plot.bottom - 33);
    EXPECT_NE(chart.CrossHair().x(), -1);
    chart.OnMouseMove(plot.left + 100, plot.bottom - 20);   // in the 16 rows above the bar
    EXPECT_EQ(chart.CrossHair(), QPoint(-1, -1));
}

TEST_F(TrendChartTest, MouseIsIgnoredOnATinyOrEmptyPlot)
{
    Load(200, 50);
    chart.SetClientSize(QSize(100, 80));   // plot 14 x 20
    EXPECT_FALSE(chart.OnMouseMove(50, 40));
    EXPECT_FALSE(chart.CanPaint());
    chart.SetClientSize(QSize(600, 400));
    EXPECT_TRUE(chart.CanPaint());
    Load(0, 50);
    EXPECT_FALSE(chart.OnMouseMove(100, 100));
}

TEST_F(TrendChartTest, DoubleClickSelectsOncePerDistinctRecord)
{
    Load(200, 50);
    const TrendRect plot = chart.GetPlotRect();
    int count = chart.RenderCount();
    chart.OnLeftDoubleClick(plot.left + 2);   // left of record 1's column: record 0
    EXPECT_EQ(chart.LastDoubleClick(), std::make_pair(-1, 0));
    EXPECT_EQ(chart.State().selected, 0);
    EXPECT_EQ(chart.RenderCount(), ++count);

    chart.SelectRecord(40);
    count = chart.RenderCount();
    // The click is compared with the last double-click, not with the selection, so selecting
    // record 40 in between does not make it count as new.
    chart.OnLeftDoubleClick(plot.left + 2);   // same pair: nothing, selection stays
    EXPECT_EQ(chart.State().selected, 40);
    EXPECT_EQ(chart.RenderCount(), count);

    chart.OnLeftDoubleClick(plot.left - 5);   // outside: record -1 clears the selection
    EXPECT_EQ(chart.LastDoubleClick(), std::make_pair(-1, -1));
    EXPECT_EQ(chart.State().selected, -1);
}

// Even 120 by 90 leaves a plot of only 34 by 30, too small to paint, yet each non-empty size still
// renders one frame.
TEST_F(TrendChartTest, WindowsSmallerThanTheMarginsStillRender)
{
    Load(200, 50);
    chart.SetMarkerRadius(4);
    chart.SelectRecord(10);
    for (QSize size : {QSize(1, 1), QSize(10, 10), QSize(60, 40), QSize(120, 90), QSize(0, 0)}) {
        const int count = chart.RenderCount();
        chart.SetClientSize(size);
        EXPECT_EQ(chart.RenderCount(), count + (size.isEmpty() ? 0 : 1)) << size.width();
        EXPECT_FALSE(chart.CanPaint()) << size.width();
        // No result is checked here: both calls only have to get through a plot with little or no
        // area.
        chart.TrackMouse(5, 5);
        chart.OnLeftDoubleClick(3);
    }
}
