// The chart's state operations: sizing, refusals, clamps, record access and the
// visible records.

#include "TrendModel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The check is an EXPECT because gtest's ASSERT macros return without a value and so can't be used
// in a function that returns a model. A failure marks the calling test but doesn't stop it.
TrendModel Sized(int series, int points)
{
    TrendModel m;
    EXPECT_EQ(m.SetDataSize(series, points), 1);
    return m;
}

// A model of n records whose value is 10 * index, scrolled to pos with width w.
TrendModel Scrolled(int n, int pos, int w)
{
    TrendModel m = Sized(1, n);
    // SetValue writes to the current series, so it has to be selected before the loop.
    m.SetCurrentSeries(0);
    for (int i = 0; i < n; ++i) {
        m.SetValue(i, 10.0f * float(i));
        m.SetStamp(i, 1000 + i);
    }
    m.SetXRange(0.0f, float(n - 1));
    m.SetVisibleWidth(w);
    m.SetScrollPos(pos);
    m.UpdateVisibleRecords();
    return m;
}

} // namespace

TEST(TrendModelSizing, RefusesBadCountsAndChangesNothing)
{
    struct Case { int series; int points; };
    // Each refused pair meets a freshly built model, so one case can't hide the damage done by
    // another.
    for (const Case c : {Case{0, 10}, Case{9, 10}, Case{-1, 10}, Case{1, -1}}) {
        TrendModel m = Sized(2, 50);
        m.SetCurrentSeries(1);
        m.SetValue(3, 7.5f);
        EXPECT_EQ(m.SetDataSize(c.series, c.points), 0) << c.series << "," << c.points;
        EXPECT_EQ(m.State().seriesCount, 2);
        EXPECT_EQ(m.State().pointCount, 50);
        // 50 records plus the two spare entries.
        EXPECT_EQ(m.State().stamps.size(), 52u);
        EXPECT_FLOAT_EQ(m.State().series[1].values[3], 7.5f);
    }
}

TEST(TrendModelSizing, CapsAt65536RecordsWithTwoSpareEntries)
{
    // Too many records are cut to the limit rather than refused: Sized() still expects a result of
    // 1.
    TrendModel m = Sized(1, 70000);
    EXPECT_EQ(m.State().pointCount, 65536);
    EXPECT_EQ(m.State().capacity, 65536);
    EXPECT_EQ(m.State().stamps.size(), 65538u);
    EXPECT_EQ(m.State().series[0].values.size(), 65538u);
}

TEST(TrendModelSizing, KeepsValuesOnlyWhenCapacityIsUnchangedAndAlwaysClearsStamps)
{
    TrendModel m = Sized(2, 20);
    m.SetCurrentSeries(1);
    m.SetValue(5, 42.0f);
    m.SetStamp(5, 99);
    // The capacity stays 20, so adding a third series leaves the values of series 1 in place,
    // while the stamps are zeroed all the same.
    ASSERT_EQ(m.SetDataSize(3, 20), 1);
    EXPECT_FLOAT_EQ(m.State().series[1].values[5], 42.0f);
    EXPECT_EQ(m.State().stamps[5], 0);
    EXPECT_TRUE(m.State().series[2].visible);

    // Going from three series to one releases the slots above the new count, values included.
    ASSERT_EQ(m.SetDataSize(1, 30), 1);
    EXPECT_EQ(m.State().seriesCount, 1);
    EXPECT_FALSE(m.State().series[1].allocated);
    EXPECT_TRUE(m.State().series[1].values.empty());
    EXPECT_FALSE(m.State().series[2].allocated);
    EXPECT_EQ(m.State().selected, -1);
}

TEST(TrendModelSizing, WritesAreBoundedByCapacityPlusTwo)
{
    TrendModel none;
    none.SetValue(0, 1.0f);   // before sizing there is nothing to write to
    none.SetStamp(0, 1);
    EXPECT_TRUE(none.State().stamps.empty());

    TrendModel m = Sized(1, 10);
    m.SetCurrentSeries(0);
    // Ten records use entries 0 to 9, and the spare ones are 10 and 11. Index 11 is therefore the
    // last that is stored; 12 and -1 are ignored and the arrays don't grow.
    m.SetValue(11, 3.0f);
    m.SetStamp(11, 33);
    m.SetValue(12, 4.0f);
    m.SetStamp(-1, 5);
    EXPECT_FLOAT_EQ(m.State().series[0].values[11], 3.0f);
    EXPECT_EQ(m.State().stamps[11], 33);
    EXPECT_EQ(m.State().series[0].values.size(), 12u);
}

TEST(TrendModelSizing, ShrinkingKeepsTheStaleVisibleWindowInsideTheNewArrays)
{
    TrendModel m = Scrolled(1000, 400, 100);
    ASSERT_EQ(m.State().firstVisible, 400);
    // The window was records 400 to 500. Without a new UpdateVisibleRecords() the resize itself
    // cuts it to 400 to 419, so that reads through the window stay inside the shorter arrays.
    ASSERT_EQ(m.SetDataSize(1, 420), 1);
    EXPECT_EQ(m.State().firstVisible + m.State().visibleCount, 420);
    // Record 400 no longer exists at all, so the count drops to 0 and GetValue() answers 0 without
    // touching the values.
    ASSERT_EQ(m.SetDataSize(1, 5), 1);
    EXPECT_EQ(m.State().visibleCount, 0);
    EXPECT_FLOAT_EQ(m.GetValue(0, 450), 0.0f);
}

TEST(TrendModelSettings, IgnoresEmptyOrReversedRanges)
{
    TrendModel m = Sized(1, 10);
    // A refused range leaves the old one in force, here the initial -200 to 200.
    EXPECT_FALSE(m.SetYRange(0, 5.0f, 5.0f));
    EXPECT_FALSE(m.SetYRange(1, 0.0f, 5.0f));   // series 1 is not allocated
    EXPECT_FLOAT_EQ(m.State().series[0].yMin, -200.0f);
    EXPECT_FLOAT_EQ(m.State().series[0].yMax, 200.0f);
    EXPECT_FALSE(m.SetXRange(3.0f, 1.0f));
    EXPECT_FLOAT_EQ(m.State().xMin, 0.0f);
    EXPECT_FLOAT_EQ(m.State().xMax, 0.0f);
    EXPECT_TRUE(m.SetXRange(1.0f, 3.0f));
}

TEST(TrendModelSettings, ClampsRadiusDecimalsAndSides)
{
    TrendModel m = Sized(1, 10);
    // The setter returns the previous radius. The second call gets 10 back, the clamped value that
    // was stored, not the 25 that was asked for.
    EXPECT_EQ(m.SetMarkerRadius(25), 0);
    EXPECT_EQ(m.State().markerRadius, 10);
    EXPECT_EQ(m.SetMarkerRadius(-4), 10);
    EXPECT_EQ(m.State().markerRadius, 0);

    // The two decimal settings have different upper limits, 8 for the read-out and 5 for the
    // labels.
    m.SetReadoutDecimals(0, 12);
    EXPECT_EQ(m.State().series[0].readoutDecimals, 8);
    m.SetLabelDecimals(0, -3);
    EXPECT_EQ(m.State().series[0].labelDecimals, 0);
    m.SetLabelDecimals(0, 9);
    EXPECT_EQ(m.State().series[0].labelDecimals, 5);
    m.SetReadoutDecimals(3, 4);   // beyond the series count: nothing stored
    EXPECT_EQ(m.State().series[3].readoutDecimals, 0);

    // The result is the series the side had before, -1 meaning none.
    EXPECT_EQ(m.SetAxisSeries(5, 0), -1);    // side 5 is the right side
    EXPECT_EQ(m.State().axisSeries[1], 0);
    EXPECT_EQ(m.SetAxisSeries(-2, 0), -1);   // side -2 is the left side
    EXPECT_EQ(m.State().axisSeries[0], 0);
    // The visible width is the divisor of the column scale, so it may not become 0.
    m.SetVisibleWidth(0);
    EXPECT_EQ(m.State().visibleWidth, 1);
}

TEST(TrendModelSettings, BadIndicesGiveTheDocumentedResults)
{
    TrendModel m = Sized(1, 10);
    EXPECT_EQ(m.SetCurrentSeries(0), 0);
    EXPECT_EQ(m.SetCurrentSeries(5), 0);   // not allocated: selects series 0
    EXPECT_EQ(m.State().currentSeries, 0);
    // -1 reports an unallocated series; otherwise the previous step comes back, here the initial
    // 20.
    EXPECT_FLOAT_EQ(m.SetTickStep(1, 5.0f), -1.0f);
    EXPECT_FLOAT_EQ(m.SetTickStep(0, 5.0f), 20.0f);
    // Index 8 is past the last slot and gives 0. Colours can be set ahead of allocation, so slot 6
    // returns its initial colour.
    EXPECT_EQ(m.SetSeriesColor(8, TrendRgb(1, 2, 3)), 0u);
    EXPECT_EQ(m.SetSeriesColor(6, TrendRgb(1, 2, 3)), TrendRgb(0, 128, 0));   // slot not yet allocated
    EXPECT_EQ(m.SetSeriesVisible(2, 1), 0);
    // The 1 is the previous visibility, whereas the 0 above comes from a series that isn't
    // allocated.
    EXPECT_EQ(m.SetSeriesVisible(0, 0), 1);
    EXPECT_EQ(m.VisibleSeriesCount(), 0);
    EXPECT_FALSE(m.EnableLimitLines(1, 1, 1));
}

TEST(TrendModelSettings, NamesAreCutAndMissingTextsLeftAlone)
{
    TrendModel m = Sized(2, 10);
    // Names are cut to 10 characters and units to 8, so "decibels" just fits.
    EXPECT_TRUE(m.SetNames(0, QStringLiteral("Noise level A"), QStringLiteral("decibels")));
    EXPECT_EQ(m.State().series[0].name, QStringLiteral("Noise leve"));
    EXPECT_EQ(m.State().series[0].unit, QStringLiteral("decibels"));
    // nullopt means "leave as it is", which differs from passing an empty text.
    EXPECT_TRUE(m.SetNames(0, std::nullopt, QStringLiteral("dB(A) peak")));
    EXPECT_EQ(m.State().series[0].name, QStringLiteral("Noise leve"));
    EXPECT_EQ(m.State().series[0].unit, QStringLiteral("dB(A) pe"));
    // Index -1 addresses the X axis instead of a series.
    EXPECT_TRUE(m.SetNames(-1, QStringLiteral("Time"), QStringLiteral("s")));
    EXPECT_EQ(m.State().xName, QStringLiteral("Time"));
    EXPECT_FALSE(m.SetNames(2, QStringLiteral("x"), std::nullopt));

    m.SetTimeFormat(QString(120, QLatin1Char('%')));
    EXPECT_EQ(m.State().timeFormat.size(), 99);
}

TEST(TrendModelSettings, ReadoutWidthsCopyAtMostNine)
{
    TrendModel m;
    const std::array<int, 2> two = {18, 10};
    m.SetReadoutWidths(two);
    EXPECT_EQ(m.State().readoutWidths[0], 18);
    EXPECT_EQ(m.State().readoutWidths[1], 10);
    // Two widths were passed, so the third entry keeps its initial 10.
    EXPECT_EQ(m.State().readoutWidths[2], 10);
    const std::vector<int> twelve(12, 3);
    m.SetReadoutWidths(twelve);
    EXPECT_EQ(m.State().readoutWidths[8], 3);
}

TEST(TrendModelVisible, BothEndsAreInclusive)
{
    // The expected window is pos to pos + width cut to the records 0 to n - 1. For pos -10 and
    // width 50 that is -10 to 40, cut to 0 to 40: 41 records.
    struct Case { int n; int pos; int width; int first; int count; };
    const Case cases[] = {
        {200, 100, 50, 100, 51},   // width + 1 records
        {200, 170, 50, 170, 30},   // cut at the last record
        {200, -10, 50, 0, 41},     // range starting left of record 0
        {10, 0, 100, 0, 10},
    };
    for (const Case& c : cases) {
        const TrendModel m = Scrolled(c.n, c.pos, c.width);
        EXPECT_EQ(m.State().firstVisible, c.first) << c.n << "/" << c.pos;
        EXPECT_EQ(m.State().visibleCount, c.count) << c.n << "/" << c.pos;
    }
}

TEST(TrendModelVisible, NoVisibleRecordKeepsTheFirstAndReadsZero)
{
    TrendModel m = Scrolled(200, 100, 50);
    m.SetScrollPos(300);
    m.UpdateVisibleRecords();
    EXPECT_EQ(m.State().visibleCount, 0);
    // The first record is left over from the earlier window, so visibleCount is what tells whether
    // anything is visible.
    EXPECT_EQ(m.State().firstVisible, 100);
    EXPECT_FLOAT_EQ(m.GetValue(0, 120), 0.0f);
    EXPECT_EQ(m.GetVisibleStamp(120), 0);
}

TEST(TrendModelVisible, RecordAccessIsClampedIntoTheVisibleRecords)
{
    const TrendModel m = Scrolled(200, 100, 50);
    EXPECT_FLOAT_EQ(m.GetValue(0, 20), 1000.0f);    // left of the window: first visible
    EXPECT_FLOAT_EQ(m.GetValue(0, 190), 1500.0f);   // right of it: last visible
    EXPECT_FLOAT_EQ(m.GetValue(0, 120), 1200.0f);
    // A negative record gives 0 here, while GetVisibleStamp() below clamps -5 to the first visible
    // record.
    EXPECT_FLOAT_EQ(m.GetValue(0, -1), 0.0f);
    EXPECT_FLOAT_EQ(m.GetValue(8, 120), 0.0f);
    EXPECT_FLOAT_EQ(m.GetValue(1, 120), 0.0f);      // no values in slot 1
    EXPECT_EQ(m.GetVisibleStamp(-5), 1100);
    EXPECT_EQ(m.GetVisibleStamp(199), 1150);
}

TEST(TrendModelVisible, CursorIsLimitedWithTheLowerBoundWinning)
{
    TrendModel m = Scrolled(200, 100, 50);
    m.SetCursorRecord(180);
    m.LimitCursorRecord();
    EXPECT_EQ(m.State().cursorRecord, 150);
    m.SetCursorRecord(3);
    m.LimitCursorRecord();
    EXPECT_EQ(m.State().cursorRecord, 100);
    // With no visible record the upper bound is 100 + 0 - 1 = 99, below the lower bound of 100.
    // The lower one has to win, or the cursor would leave firstVisible.
    m.SetScrollPos(300);
    m.UpdateVisibleRecords();
    m.LimitCursorRecord();
    EXPECT_EQ(m.State().cursorRecord, 100);
}
