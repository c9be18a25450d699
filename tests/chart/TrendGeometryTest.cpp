// Pure geometry: layout, coordinate maps, hit testing, tracking area, read-out
// boxes and curve points with their markers.

#include "TrendCurve.h"
#include "TrendHitTest.h"
#include "TrendLayout.h"
#include "TrendModel.h"
#include "TrendReadout.h"
#include "TrendScale.h"
#include "TrendText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// n records valued 50 + index, stamps one minute apart, scrolled to pos with
// the given width, laid out on a client whose plot is plotWidth wide.
struct Chart {
    TrendModel model;
    // Laid out once, at the end of the constructor. Tests that later change the model's scroll
    // position or selection go on using this layout, so they must not change anything that moves
    // the plot.
    TrendGeometry geometry;

    Chart(int n, int pos, int width, int plotWidth, float xMax = -1.0f)
    {
        model.SetDataSize(1, n);
        model.SetCurrentSeries(0);
        for (int i = 0; i < n; ++i) {
            model.SetValue(i, 50.0f + float(i));
            model.SetStamp(i, 1700000000 + 60 * i);
        }
        // Without a positive xMax the X range ends at the last record. A single record would then
        // give the empty range 0 to 0, so a caller with n = 1 passes its own xMax.
        model.SetXRange(0.0f, xMax > 0.0f ? xMax : float(n - 1));
        model.SetYRange(0, 0.0f, 200.0f);
        model.SetVisibleWidth(width);
        model.SetScrollPos(pos);
        // Works out the visible records from the range, width and position set above, so it has to
        // come after them. Tests that move the view call it again before they hit-test or compute
        // a curve.
        model.UpdateVisibleRecords();
        // Inverts the layout: a 42 pixel margin and a 1 pixel border on each side. A plot 491 wide
        // needs a client 577 wide, and its left edge lands on 43.
        const int clientWidth = plotWidth + 2 * 42 + 2;
        geometry = ComputeLayout({0, 0, clientWidth, 400}, model.State(), model.VisibleSeriesCount());
    }
    const TrendState& S() const { return model.State(); }
};

} // namespace

TEST(TrendLayoutTest, PlotInsideMarginsAndBorderWithTheBarTakenFromTheCurveArea)
{
    TrendModel model;
    model.SetDataSize(1, 601);
    model.SetXRange(0.0f, 600.0f);
    // The range of 600 units fits into a view of 1000, so no scroll bar is needed and the curve
    // gets the whole plot.
    model.SetVisibleWidth(1000);
    TrendGeometry g = ComputeLayout({0, 0, 600, 400}, model.State(), 1);
    EXPECT_EQ(g.plot, (TrendRect{43, 27, 557, 367}));
    EXPECT_EQ(g.plotWidth, 514);
    EXPECT_EQ(g.plotHeight, 340);
    EXPECT_EQ(g.curve, g.plot);
    EXPECT_FALSE(g.scrollBarNeeded);

    // A view of 500 can't show all 600 units. The bar takes 16 rows from the curve area, so the
    // height falls from 340 to 324 and the curve's bottom from 367 to 351.
    model.SetVisibleWidth(500);
    g = ComputeLayout({0, 0, 600, 400}, model.State(), 1);
    EXPECT_TRUE(g.scrollBarNeeded);
    EXPECT_EQ(g.plot, (TrendRect{43, 27, 557, 367}));   // what GetPlotRect reports
    EXPECT_EQ(g.plotHeight, 324);
    EXPECT_EQ(g.curve, (TrendRect{43, 27, 557, 351}));
}

TEST(TrendScaleTest, EndsOfTheWindowLandOnTheEdgeColumnsAndRows)
{
    // 491 columns have 490 steps between the first and the last, so 50 units give 490 / 50 = 9.8
    // pixels each, and unit 150 lands on the last column instead of one past it.
    const TrendXMap x(43, 491, 100, 50);
    EXPECT_DOUBLE_EQ(x.PixelsPerUnit(), 9.8);
    EXPECT_EQ(x.Column(100), 43);
    EXPECT_EQ(x.Column(150), 43 + 490);
    // The bottom is exclusive: 340 rows have 339 steps, and the lowest value sits on row 366. The
    // value 225 gives 366 - 339 * 225 / 150 = -142.5, above the plot, which Row allows and
    // ClampedRow does not.
    const TrendYMap y(27, 367, 0.0f, 150.0f);
    EXPECT_EQ(y.Row(0.0), 366);
    EXPECT_EQ(y.Row(150.0), 27);
    EXPECT_EQ(y.Row(225.0), -142);   // -142.5 truncates toward zero
    EXPECT_EQ(y.ClampedRow(300.0), 27);
    EXPECT_EQ(y.ClampedRow(-5.0), 366);
}

TEST(TrendHitTestTest, PointerSnapsToTheRecordAtOrLeftOfIt)
{
    // Records lie 9.8 pixels apart and their offsets are truncated: record 1 is at 9 (9.8) and
    // record 2 at 19 (19.6). Record 50 sits on the last column, 490, and 491 is already outside.
    const Chart c(100, 0, 50, 491);
    const int left = c.geometry.plot.left;
    struct Case { int dx; int record; int column; };
    const Case cases[] = {
        {0, 0, 0},      {8, 0, 0},   // just left of the second record's column (9)
        {9, 1, 9},      {18, 1, 9},  {19, 2, 19},
        {490, 50, 490}, {-1, -1, 0}, {491, -1, 0},
    };
    for (const Case& k : cases) {
        const TrendHit hit = HitTestRecord(c.S(), c.geometry, left + k.dx);
        EXPECT_EQ(hit.record, k.record) << k.dx;
        // A miss has no meaningful column, so the zeros in the rows with record -1 are not
        // compared.
        if (k.record >= 0) {
            EXPECT_EQ(hit.column, left + k.column) << k.dx;
        }
    }
}

TEST(TrendHitTestTest, LeftOfTheFirstRecordsColumnMatchesTheFirstRecord)
{
    Chart c(100, 0, 50, 491);
    c.model.SetXRange(-10.0f, 99.0f);
    // The view starts 5 units before record 0, which puts that record at 5 * 9.8 = 49 pixels. A
    // pointer at 10 still hits it, and the hit reports the record's own column, not the pointer's.
    c.model.SetScrollPos(-5);
    c.model.UpdateVisibleRecords();
    const TrendHit hit = HitTestRecord(c.S(), c.geometry, c.geometry.plot.left + 10);
    EXPECT_EQ(hit.record, 0);
    EXPECT_EQ(hit.column, c.geometry.plot.left + 49);
}

TEST(TrendHitTestTest, AgreesWithTheRecordByRecordRule)
{
    // The rule as stated: record i (among the visible ones) owns the columns from
    // the previous record's right edge (0 for the first) up to its own right edge,
    // which is the next record's left edge, or the plot width for the last.
    auto scan = [](const TrendState& s, const TrendGeometry& g, int x) {
        const TrendXMap map(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
        const int dx = x - g.plot.left;
        for (int i = 0; i < s.visibleCount; ++i) {
            const int left = map.Offset(s.firstVisible + i);
            // Where several records share a column, left equals right for all but the last of
            // them. Their spans are empty, so the last one owns the column.
            const int right = i + 1 < s.visibleCount ? map.Offset(s.firstVisible + i + 1) : g.plotWidth;
            if ((i == 0 ? 0 : left) <= dx && dx < right)
                return TrendHit{s.firstVisible + i, g.plot.left + left};
        }
        return TrendHit{};
    };
    struct Case { int n; int pos; int width; int plotWidth; };
    // The single record is both first and last, so it owns the whole plot. With 20000 records on
    // 600 columns, about 33 fall on each column.
    const Case cases[] = {
        {100, 0, 50, 491}, {5000, 1200, 3000, 500}, {40, -7, 60, 333}, {1, 0, 10, 200},
        {300, 250, 100, 64}, {20000, 0, 19999, 600},
    };
    for (const Case& k : cases) {
        // The max gives the one-record case the range 0 to 1 instead of an empty one.
        Chart c(k.n, 0, k.width, k.plotWidth, float(std::max(k.n - 1, 1)));
        c.model.SetScrollPos(k.pos);
        c.model.UpdateVisibleRecords();
        // Runs three columns past either side, so misses are compared as well as hits.
        for (int x = c.geometry.plot.left - 3; x <= c.geometry.plot.right + 3; ++x) {
            const TrendHit want = scan(c.S(), c.geometry, x);
            const TrendHit got = HitTestRecord(c.S(), c.geometry, x);
            ASSERT_EQ(got.record, want.record) << k.n << "/" << k.pos << " x " << x;
            if (want.record >= 0) {
                ASSERT_EQ(got.column, want.column) << k.n << "/" << k.pos << " x " << x;
            }
        }
    }
}

TEST(TrendHitTestTest, NoVisibleRecordNoHit)
{
    Chart c(100, 0, 50, 491);
    // Position 500 lies past the last of the 100 records, so none is visible although the pointer
    // is inside the plot.
    c.model.SetScrollPos(500);
    c.model.UpdateVisibleRecords();
    EXPECT_EQ(HitTestRecord(c.S(), c.geometry, c.geometry.plot.left + 5).record, -1);
}

TEST(TrendHitTestTest, TrackingAreaLeavesOutTheBarAndTheRowsAboveIt)
{
    const Chart c(601, 0, 500, 491);   // needs the bar
    ASSERT_TRUE(c.geometry.scrollBarNeeded);
    // Both calls get the same geometry, so the flag alone decides: 16 rows are left out without
    // the bar, and 16 more with it.
    const TrendRect area = TrackingArea(c.geometry, true);
    EXPECT_EQ(area.top, c.geometry.plot.top);
    EXPECT_EQ(area.bottom, c.geometry.plot.bottom - 32);
    EXPECT_EQ(TrackingArea(c.geometry, false).bottom, c.geometry.plot.bottom - 16);
}

TEST(TrendReadoutTest, BoxesFollowTheReadoutWidthsAndEndAtThePlotsRightEdge)
{
    Chart c(100, 0, 50, 491);
    const std::array<int, 2> widths = {18, 10};
    c.model.SetReadoutWidths(widths);
    c.model.SetNames(0, QStringLiteral("Noise"), QStringLiteral("dB"));
    c.model.SetReadoutDecimals(0, 1);
    // A fixed 6 pixels a character keeps the expected boxes independent of installed fonts.
    const auto measure = [](const QString& t) { return 6 * int(t.size()); };
    const TrendReadout r = BuildReadout(c.model, c.geometry, 15, measure);

    const int right = c.geometry.plot.right;
    const int bottom = c.geometry.plot.top - 1 - 4;
    const int top = bottom - 14 - 2;
    // Both value boxes fit 7 pixels per unit of readout width plus 4: 18 gives 130 and 10 gives
    // 74.
    EXPECT_EQ(r.x.value.Width(), 130);
    ASSERT_EQ(r.series.size(), 1u);
    EXPECT_EQ(r.series[0].value.Width(), 74);
    // Boxes are laid from the right edge leftwards, one pixel apart. "Noise" measures 5 * 6 = 30,
    // plus 4 makes the name box 34 wide; the unnamed X box keeps just the 4.
    EXPECT_EQ(r.series[0].value, (TrendRect{right - 74, top, right, bottom}));
    EXPECT_EQ(r.series[0].name, (TrendRect{right - 109, top, right - 75, bottom}));
    EXPECT_EQ(r.x.value, (TrendRect{right - 240, top, right - 110, bottom}));
    EXPECT_EQ(r.x.name, (TrendRect{right - 245, top, right - 241, bottom}));
    EXPECT_EQ(r.strip, (TrendRect{c.geometry.plot.left - 1, top - 1, right + 1, bottom + 1}));

    EXPECT_EQ(r.series[0].valueText, QStringLiteral("65.0 dB"));
    EXPECT_EQ(r.x.valueText, FormatStamp(1700000000 + 60 * 15, c.S().timeFormat));
}

TEST(TrendReadoutTest, UnnamedSeriesShowsItsNumberInAnEmptyWidthBox)
{
    const Chart c(100, 0, 50, 491);
    const auto measure = [](const QString& t) { return 6 * int(t.size()); };
    const TrendReadout r = BuildReadout(c.model, c.geometry, 0, measure);
    ASSERT_EQ(r.series.size(), 1u);
    EXPECT_EQ(r.series[0].nameText, QStringLiteral("1"));
    // The width comes from the empty name, not from the "1" shown in its place, which would need 6
    // + 4 = 10.
    EXPECT_EQ(r.series[0].name.Width(), 4);
}

TEST(TrendCurveTest, MarkersAreSpacedFromThePreviousPointNotThePreviousMarker)
{
    auto row = [](int dx, int n) {
        std::vector<QPoint> p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(10 + dx * i, 100);
        return p;
    };
    // Points 2 apart never exceed the radius of 3, so only the first is marked. Measured from the
    // last marker, index 2 would be 4 away and get one too.
    EXPECT_EQ(MarkerIndices(row(2, 5), 3), (std::vector<int>{0}));
    EXPECT_EQ(MarkerIndices(row(4, 5), 3), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(MarkerIndices(row(4, 5), 0).empty());
    // Rows count only between points on the same column: index 1 is 4 rows down and marked, index
    // 2 only 2 rows. Index 3 is 14 rows further but one column over, so it gets no marker.
    const std::vector<QPoint> column = {{10, 100}, {10, 104}, {10, 106}, {11, 120}};
    EXPECT_EQ(MarkerIndices(column, 3), (std::vector<int>{0, 1}));
}

TEST(TrendCurveTest, PointsCoverTheVisibleRecordsAndFindTheSelection)
{
    Chart c(100, 0, 50, 101);   // 2 pixels per record
    c.model.SetMarkerRadius(3);
    c.model.SetSelected(20);
    TrendCurve curve = ComputeCurve(c.S(), c.geometry, 0);
    // A view 50 wide includes both its ends, hence 51 points.
    ASSERT_EQ(curve.points.size(), 51u);
    EXPECT_EQ(curve.points[20].x(), c.geometry.plot.left + 40);
    EXPECT_EQ(curve.markers, (std::vector<int>{0}));
    ASSERT_TRUE(curve.selected.has_value());
    EXPECT_EQ(*curve.selected, curve.points[20]);

    c.model.SetSelected(70);   // not visible: no selection mark
    curve = ComputeCurve(c.S(), c.geometry, 0);
    EXPECT_FALSE(curve.selected.has_value());

    // The view from position 30, 50 wide: records 30 to 80, both ends in view.
    Chart view(100, 30, 50, 101);
    struct Row {
        int selected;
        bool marked;
        int column; // from the plot's left
    };
    // Record 80 is 50 records from the start at 2 pixels each, which is the last column, 100, of a
    // plot 101 wide.
    const Row rows[] = {{29, false, 0}, {30, true, 0}, {80, true, 100}, {81, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.selected);
        view.model.SetSelected(r.selected);
        const TrendCurve edge = ComputeCurve(view.S(), view.geometry, 0);
        ASSERT_EQ(edge.points.size(), 51u);
        // Stops the test on a mismatch, so the mark read below is known to exist.
        ASSERT_EQ(edge.selected.has_value(), r.marked);
        if (r.marked) {
            EXPECT_EQ(edge.selected->x(), view.geometry.plot.left + r.column);
        }
    }
}
