// Records without a reading: how they are marked and cleared, and what the chart
// shows for them: a break in the curve, a dot for a reading left alone between
// two of them, an empty read-out, no selection mark and no Y shift.

#include "ChartTestApp.h"
#include "RecordTrend.h"
#include "TrendChart.h"
#include "TrendModel.h"
#include "TrendScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TrendColor kRed = TrendRgb(255, 0, 0);

TrendColor At(const QImage& image, int x, int y) { return TrendColor(image.pixel(x, y)) & 0xFFFFFFu; }

class TrendGapChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureChartTestApp();
        chart.SetClientSize(QSize(600, 400));
    }

    // 51 records at 75 on 0..150 across the plot, about 11 pixels apart; the
    // records in gaps are marked, and their stored values put far away.
    void Load(const std::vector<int>& gaps)
    {
        chart.SetAutoRedraw(0);
        chart.SetDataSize(1, 51);
        chart.SetXRange(0.0f, 50.0f);
        chart.SetVisibleWidth(50);
        chart.SetCurrentSeries(0);
        chart.SetPen(2, kPenSolid);
        for (int i = 0; i < 51; ++i) {
            chart.SetValue(i, 75.0f);
            chart.SetStamp(i, 1700000000 + 60 * i);
        }
        for (int gap : gaps) {
            chart.SetValue(gap, 140.0f);
            chart.SetGap(gap, true);
        }
        chart.SetNames(0, QStringLiteral("Noise"), QStringLiteral("dB"));
        chart.SetYRange(0, 0.0f, 150.0f);
        chart.SetAxisSeries(0, 0);
        chart.SetAxisSeries(1, 0);
        chart.SetAutoRedraw(1);
    }

    int Column(int record) const
    {
        const TrendRect p = chart.GetPlotRect();
        return TrendXMap(p.left, p.Width(), chart.State().scrollPos, chart.State().visibleWidth).Column(record);
    }
    int Row(float value) const
    {
        const TrendRect c = chart.Geometry().curve;
        return TrendYMap(c.top, c.bottom, chart.State().series[0].yMin, chart.State().series[0].yMax).Row(value);
    }
    // Red pixels on the row of 75 from column a to column b, both included.
    int RedOnTheLine(int a, int b) const
    {
        int n = 0;
        for (int x = a; x <= b; ++x)
            n += At(chart.Image(), x, Row(75.0f)) == kRed;
        return n;
    }

    TrendChart chart;
};

} // namespace

TEST(TrendGapModel, MarksAreBoundedOrderedAndClearedBySizing)
{
    TrendModel m;
    m.SetGap(0, true);   // nothing sized, nothing to mark
    EXPECT_TRUE(m.State().gaps.empty());
    ASSERT_EQ(m.SetDataSize(1, 10), 1);
    for (int index : {5, 3, 11, 5, 12, -1})
        m.SetGap(index, true);   // 11 is the last spare entry; 12 and -1 lie outside
    EXPECT_EQ(m.State().gaps, (std::vector<int>{3, 5, 11}));
    m.SetGap(3, false);
    m.SetGap(4, false);
    EXPECT_EQ(m.State().gaps, (std::vector<int>{5, 11}));
    EXPECT_TRUE(m.IsGap(5));
    EXPECT_FALSE(m.IsGap(4));
    ASSERT_EQ(m.SetDataSize(1, 10), 1);
    EXPECT_TRUE(m.State().gaps.empty());
}

TEST(TrendGapModel, AGapIsReadWhereGetValueReads)
{
    TrendModel m;
    ASSERT_EQ(m.SetDataSize(1, 100), 1);
    m.SetGap(40, true);
    m.SetXRange(0.0f, 99.0f);
    m.SetVisibleWidth(10);
    m.SetScrollPos(40);
    m.UpdateVisibleRecords();
    EXPECT_TRUE(m.IsVisibleGap(40));
    EXPECT_TRUE(m.IsVisibleGap(12));   // left of the visible records: the first visible one
    EXPECT_FALSE(m.IsVisibleGap(41));
    EXPECT_FALSE(m.IsVisibleGap(-1));
}

TEST(TrendGapModel, LongSessionsAreSizedBeyondTheInstrumentsRecords)
{
    TrendModel m;
    ASSERT_EQ(m.SetLongDataSize(1, 604800), 1);
    EXPECT_EQ(m.State().pointCount, 604800);
    EXPECT_EQ(m.State().stamps.size(), 604802u);
    ASSERT_EQ(m.SetDataSize(1, 604800), 1);   // the instrument's sizing keeps its cap
    EXPECT_EQ(m.State().pointCount, 65536);
    EXPECT_EQ(m.SetLongDataSize(0, 10), 0);
}

TEST_F(TrendGapChart, TheCurveBreaksAtAGapAndDoesNotDrawItsValue)
{
    Load({});
    ASSERT_EQ(RedOnTheLine(Column(24) + 2, Column(26) - 2), Column(26) - Column(24) - 3);
    Load({25});
    EXPECT_EQ(RedOnTheLine(Column(24) + 2, Column(26) - 2), 0);
    EXPECT_NE(At(chart.Image(), Column(25), Row(140.0f)), kRed);
    EXPECT_NE(At(chart.Image(), Column(25) + 1, Row(140.0f)), kRed);
    // The runs on either side still reach their last and first readings.
    EXPECT_EQ(At(chart.Image(), Column(24), Row(75.0f)), kRed);
    EXPECT_EQ(At(chart.Image(), Column(26), Row(75.0f)), kRed);
}

TEST_F(TrendGapChart, AReadingBetweenTwoGapsIsADot)
{
    Load({30, 32});
    EXPECT_EQ(At(chart.Image(), Column(31), Row(75.0f)), kRed);
    EXPECT_EQ(RedOnTheLine(Column(31) - 4, Column(31) + 4), 2);   // a two-pixel pen's dot
    EXPECT_EQ(RedOnTheLine(Column(29) + 2, Column(31) - 2), 0);
}

TEST_F(TrendGapChart, ReadoutIsEmptyAndSelectionLeavesTheRangeAtAGap)
{
    Load({25});
    const TrendRect p = chart.GetPlotRect();
    chart.TrackMouse(Column(25) + 1, p.top + 40);
    ASSERT_EQ(chart.State().cursorRecord, 25);
    EXPECT_TRUE(chart.Readout().series[0].valueText.isEmpty());
    chart.TrackMouse(Column(26) + 1, p.top + 40);
    EXPECT_EQ(chart.Readout().series[0].valueText, QStringLiteral("75 dB"));

    chart.SetCurrentSeries(0);
    chart.SetValue(25, 400.0f);   // off the Y range: a reading there would move it
    chart.SelectRecord(25);
    EXPECT_FLOAT_EQ(chart.State().series[0].yMin, 0.0f);
    EXPECT_FLOAT_EQ(chart.State().series[0].yMax, 150.0f);
    EXPECT_EQ(chart.State().selected, 25);
    int marked = 0;
    for (int y = p.top; y < p.bottom; ++y)
        marked += At(chart.Image(), Column(25), y) == TrendColors::kSelectionOutline; // on a white plot
    EXPECT_EQ(marked, 0);
}

TEST(TrendGapRecordTrend, ALoadKeepsEveryReadingOfALongSession)
{
    EnsureChartTestApp();
    TrendChart chart;
    chart.SetClientSize(QSize(800, 400));
    SetUpRecordTrend(chart);
    const int n = 100000;   // beyond the instrument's 65536 records
    std::vector<float> levels(std::size_t(n), 60.0f);
    std::vector<std::int64_t> stamps(std::size_t(n), 1700000000);
    levels.back() = 90.0f;
    LoadRecordTrend(chart, levels, stamps, 600, 850);
    EXPECT_EQ(chart.State().pointCount, n);
    EXPECT_FLOAT_EQ(chart.State().xMax, float(n - 1));
    EXPECT_FLOAT_EQ(chart.State().series[0].values[std::size_t(n - 1)], 90.0f);
}
