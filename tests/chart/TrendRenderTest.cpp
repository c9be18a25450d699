// Pixel probes of the rendered chart at the coordinates its layout fixes.

#include "ChartTestApp.h"
#include "TrendChart.h"
#include "TrendCurve.h"
#include "TrendCurveRenderer.h"
#include "TrendPainting.h"
#include "TrendScale.h"
#include "TrendTicks.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr TrendColor kWhite = TrendRgb(255, 255, 255);
constexpr TrendColor kBlack = TrendRgb(0, 0, 0);
constexpr TrendColor kSilver = TrendRgb(192, 192, 192);
constexpr TrendColor kRed = TrendRgb(255, 0, 0);
constexpr TrendColor kBlue = TrendRgb(0, 0, 255);
constexpr TrendColor kGreen = TrendRgb(0, 255, 0);

// QImage::pixel() returns an opaque alpha in the top byte. It is masked off because the TrendRgb
// constants above have none.
TrendColor At(const QImage& image, int x, int y) { return TrendColor(image.pixel(x, y)) & 0xFFFFFFu; }

class TrendRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chart member is constructed before SetUp() runs, but it gets its size only once the
        // application is ensured.
        EnsureChartTestApp();
        chart.SetClientSize(QSize(600, 400));
    }

    // 51 records, all visible (no scroll bar), series 0 in red at 75 on 0..150.
    void Load(int records = 51, float step = 10.0f)
    {
        // Redrawing stays off until everything is set and is switched on again by the last line,
        // so the tests probe a picture of the complete setup.
        chart.SetAutoRedraw(0);
        chart.SetDataSize(1, records);
        // The range stays 0 to 50 whatever the record count, so Load(0) still has a valid axis.
        chart.SetXRange(0.0f, 50.0f);
        chart.SetVisibleWidth(50);
        chart.SetXTickStep(step);
        chart.SetCurrentSeries(0);
        for (int i = 0; i < records; ++i) {
            chart.SetValue(i, 75.0f);
            chart.SetStamp(i, 1700000000 + 60 * i);
        }
        chart.SetNames(0, QStringLiteral("Noise"), QStringLiteral("dB"));
        chart.SetYRange(0, 0.0f, 150.0f);
        chart.SetTickStep(0, 15.0f);
        chart.SetAxisSeries(0, 0);
        chart.SetAxisSeries(1, 0);
        // Both limits are multiples of the tick step of 15, so they share their rows with grid
        // lines. Tests that probe the grid use row 15 instead.
        chart.SetLimitLines(0, {30.0f, 120.0f}, {kBlue, kGreen}, {kPenSolid, kPenDash});
        chart.EnableLimitLines(0, 1, 1);
        chart.SetAutoRedraw(1);
    }

    int Column(int record) const
    {
        // Columns come from the plot rectangle, while Row() below uses the curve area, which is
        // the shorter of the two when there is a scroll bar.
        const TrendRect p = chart.GetPlotRect();
        return TrendXMap(p.left, p.Width(), chart.State().scrollPos, chart.State().visibleWidth)
            .Column(record);
    }
    int Row(float value) const
    {
        const TrendRect c = chart.Geometry().curve;
        return TrendYMap(c.top, c.bottom, chart.State().series[0].yMin, chart.State().series[0].yMax)
            .Row(value);
    }
    // Counts the pixels that differ from the silver margin colour, so a result of 0 means
    // untouched background. The rectangle is cut to the image first, since reading a pixel outside
    // it is invalid.
    int Ink(const TrendRect& r) const
    {
        int n = 0;
        const QImage& image = chart.Image();
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height()); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, image.width()); ++x)
                n += At(image, x, y) != kSilver;
        return n;
    }

    TrendChart chart;
};

} // namespace

TEST_F(TrendRenderTest, MarginsBorderAndBackground)
{
    Load();
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    ASSERT_EQ(image.size(), QSize(600, 400));
    EXPECT_EQ(At(image, 1, 200), kSilver);
    EXPECT_EQ(At(image, 598, 200), kSilver);
    EXPECT_EQ(At(image, 1, 1), kSilver);
    EXPECT_EQ(At(image, 1, 398), kSilver);
    // The border lies just outside the plot: left - 1 and top - 1, but right and bottom
    // themselves, because those two are exclusive.
    EXPECT_EQ(At(image, p.left - 1, p.top + 50), kBlack);
    EXPECT_EQ(At(image, p.right, p.top + 50), kBlack);
    EXPECT_EQ(At(image, p.left + 50, p.top - 1), kBlack);
    EXPECT_EQ(At(image, p.left + 50, p.bottom), kBlack);
    EXPECT_EQ(At(image, p.left - 2, p.top + 50), kSilver);   // no focus frame
    EXPECT_EQ(At(image, p.left + 5, p.top + 5), kWhite);
}

TEST_F(TrendRenderTest, DottedGridOnEverySecondPixel)
{
    Load();
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    const int x = Column(10);
    // The dots fall on even offsets from the plot's edge: 2 is silver and 3 is white, and along
    // the row 10 is silver and 11 is white.
    EXPECT_EQ(At(image, x, p.top + 2), kSilver);
    EXPECT_EQ(At(image, x, p.top + 3), kWhite);
    EXPECT_EQ(At(image, Column(0) + 1, p.top + 2), kWhite);   // no grid at the left edge
    const int y = Row(15.0f);
    EXPECT_EQ(At(image, p.left + 10, y), kSilver);
    EXPECT_EQ(At(image, p.left + 11, y), kWhite);
    EXPECT_EQ(At(image, p.left + 10, Row(0.0f)), kWhite);     // nor on the bottom row
}

TEST_F(TrendRenderTest, LimitLinesSpanTheCurveArea)
{
    Load();
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    const int low = Row(30.0f);
    EXPECT_EQ(At(image, p.left, low), kBlue);
    EXPECT_EQ(At(image, p.right - 1, low), kBlue);
    EXPECT_EQ(At(image, p.right, low), kBlack);
    // Two pixels wide, in the line's own colour.
    for (const int x : {p.left, p.left + p.Width() / 2, p.right - 1}) {
        int rows = 0;
        for (int y = low - 3; y <= low + 3; ++y)
            rows += At(image, x, y) == kBlue;
        EXPECT_EQ(rows, 2) << x;
    }
    int dashes = 0;
    for (int x = p.left; x < p.right; ++x)
        dashes += At(image, x, Row(120.0f)) == kGreen;
    EXPECT_GT(dashes, p.Width() / 3);
    EXPECT_LT(dashes, p.Width() - 20);
}

TEST_F(TrendRenderTest, CurveIsClippedToItsArea)
{
    Load();
    chart.SetCurrentSeries(0);
    chart.SetValue(25, 1000.0f);
    // One step less blue than the white background, so it counts as a change yet hardly alters the
    // picture.
    chart.SetBackColor(kWhite - 1);   // any applied change renders again
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    EXPECT_EQ(At(image, Column(13), Row(75.0f)), kRed);
    // The spike to record 25 reaches the top row and stops there.
    int top = 0;
    // The value 1000 lies far above the maximum of 150, so the line crosses the top row once on
    // its way up and once on its way down. That is why at least two red pixels are expected there,
    // with border and margin unharmed above them.
    for (int x = Column(24); x <= Column(26); ++x) {
        top += At(image, x, p.top) == kRed;
        EXPECT_EQ(At(image, x, p.top - 1), kBlack) << x;
        EXPECT_EQ(At(image, x, p.top - 2), kSilver) << x;
    }
    EXPECT_GE(top, 2);
}

// The selected reading's triangle is white in a black outline a pixel wide, whatever the
// series' colour: seen on a black plot and on a white one.
TEST_F(TrendRenderTest, SelectionTriangleWhiteInABlackOutlineAndMarkers)
{
    for (const TrendColor back : {kWhite, kBlack}) {
        SCOPED_TRACE(back == kWhite ? "on white" : "on black");
        Load();
        chart.SetBackColor(back);
        chart.SetMarkerRadius(3);
        chart.SelectRecord(23);   // records 23 and 13 lie off the grid columns
        const QImage& image = chart.Image();
        const int x = Column(23);
        const int y = Row(75.0f);
        // The triangle, four outlines deep: its corners and inside.
        for (const QPoint p : {QPoint(x, y - 8), QPoint(x - 4, y - 8), QPoint(x + 4, y - 8), QPoint(x, y),
                               QPoint(x, y - 4), QPoint(x - 2, y - 6)})
            EXPECT_EQ(At(image, p.x(), p.y()), kWhite) << p.x() - x << "," << p.y() - y;
        // Its outline just outside: above the top edge, beside the corners, under the tip.
        for (const QPoint p : {QPoint(x, y - 9), QPoint(x - 5, y - 9), QPoint(x + 5, y - 9), QPoint(x - 5, y - 8),
                               QPoint(x + 5, y - 8), QPoint(x, y + 1)})
            EXPECT_EQ(At(image, p.x(), p.y()), kBlack) << p.x() - x << "," << p.y() - y;
        // A marker circle around record 13's point.
        const int mx = Column(13);
        EXPECT_EQ(At(image, mx, y - 3), kRed);
        EXPECT_EQ(At(image, mx, y - 2), back);
        EXPECT_EQ(At(image, mx, y - 4), back);
    }
}

// "In view" takes both ends: the records from the scroll position to position + visible width.
// Record 70, selected, then scrolled to each edge and just past it: the mark is drawn at the
// last record in view (the plot's right column) and at the first, never one past either; for a
// solid curve (drawn from its envelope) and a dashed one (point by point) alike.
TEST_F(TrendRenderTest, TheSelectionMarkAtTheEdgesOfTheView)
{
    for (const int style : {kPenSolid, kPenDash}) {
        SCOPED_TRACE(style);
        chart.SetAutoRedraw(0);
        chart.SetDataSize(1, 200);
        chart.SetXRange(0.0f, 199.0f);
        chart.SetVisibleWidth(50); // a scroll bar: positions 0..149
        chart.SetXTickStep(10.0f);
        chart.SetCurrentSeries(0);
        chart.SetPen(1, style);
        for (int i = 0; i < 200; ++i) {
            chart.SetValue(i, 75.0f);
            chart.SetStamp(i, 1700000000 + 60 * i);
        }
        chart.SetYRange(0, 0.0f, 150.0f);
        chart.SetAutoRedraw(1);
        chart.SelectRecord(70);
        ASSERT_EQ(chart.State().selected, 70);
        // The mark's fill, on a black plot; the read-out above the plot is white too, so only
        // the plot is searched.
        chart.SetBackColor(kBlack);
        const TrendColor shifted = TrendColors::kSelectionFill;
        const auto marks = [&] {
            int n = 0;
            const QImage& image = chart.Image();
            const TrendRect area = chart.GetPlotRect();
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    n += At(image, x, y) == shifted;
            return n;
        };
        struct Edge {
            int pos;
            bool marked;
            const char* what;
        };
        const Edge edges[] = {
            {20, true, "the last record in view"},
            {19, false, "one past the last"},
            {21, true, "one before the last"},
            {70, true, "the first record in view"},
            {71, false, "one before the first"},
        };
        const TrendRect plot = chart.GetPlotRect();
        for (const Edge& r : edges) {
            SCOPED_TRACE(r.what);
            chart.OnHScroll(TrendScrollAction::ThumbTrack, r.pos);
            ASSERT_EQ(chart.State().scrollPos, r.pos);
            ASSERT_EQ(chart.State().firstVisible, r.pos);
            ASSERT_EQ(chart.State().visibleCount, 51);
            if (!r.marked) {
                EXPECT_EQ(marks(), 0);
                continue;
            }
            const int x = Column(70);
            const int y = Row(75.0f);
            EXPECT_EQ(At(chart.Image(), x, y), shifted);
            EXPECT_EQ(At(chart.Image(), x, y - 8), shifted);
            EXPECT_EQ(At(chart.Image(), r.pos == 70 ? x + 4 : x - 4, y - 8), shifted); // the side not clipped
            if (r.pos == 20) {
                EXPECT_EQ(x, plot.left + plot.Width() - 1); // on the plot's right column
            }
            if (r.pos == 70) {
                EXPECT_EQ(x, plot.left);
            }
        }
    }
}

TEST_F(TrendRenderTest, ReadoutBoxesRightAlignedAboveThePlot)
{
    Load();
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    const TrendReadout& r = chart.Readout();
    ASSERT_EQ(r.series.size(), 1u);
    const QFontMetrics metrics(chart.LabelFont());
    // The name box is as wide as the text in the label font plus 4 pixels, so the expected width
    // follows whatever font the machine provides.
    EXPECT_EQ(r.series[0].name.Width(), metrics.horizontalAdvance(QStringLiteral("Noise")) + 4);
    EXPECT_EQ(r.series[0].value.right, p.right);
    // No decimals were set, so 75 is written without any.
    EXPECT_EQ(r.series[0].valueText, QStringLiteral("75 dB"));

    const TrendRect v = r.series[0].value;
    // Each box has a one-pixel black frame outside its rectangle, so right and bottom are frame
    // pixels and right - 1 is the last one inside.
    EXPECT_EQ(At(image, v.left - 1, v.top), kBlack);
    EXPECT_EQ(At(image, v.right, v.top), kBlack);
    EXPECT_EQ(At(image, v.right - 1, v.top), kWhite);
    EXPECT_EQ(At(image, v.right - 1, v.bottom), kBlack);
    EXPECT_EQ(At(image, r.series[0].name.left, r.series[0].name.top), TrendRgb(220, 220, 250));
    EXPECT_EQ(At(image, r.x.value.right - 1, r.x.value.top), kWhite);
    // Left of the boxes the strip keeps the margin colour.
    EXPECT_EQ(At(image, p.left + 5, r.strip.top + 3), kSilver);
    EXPECT_GT(Ink(r.x.value), 0);   // the time is written in the X value box
}

TEST_F(TrendRenderTest, EmptyChartHasNoReadoutOrCurve)
{
    Load(0);
    const QImage& image = chart.Image();
    const TrendRect p = chart.GetPlotRect();
    // The area ends before row top - 1, which holds the plot's black border and would count as
    // ink.
    EXPECT_EQ(Ink({p.left + 10, 2, p.right, p.top - 2}), 0);
    // Row 75 also carries a grid line. Offset 1 falls between two of its dots, so white here
    // really means that no curve was drawn.
    EXPECT_EQ(At(image, p.left + 1, Row(75.0f)), kWhite);
    EXPECT_EQ(At(image, p.left + 10, Row(15.0f)), kSilver);   // grid and axes are still drawn
}

TEST_F(TrendRenderTest, CrowdedTimeLabelsKeepOnlyTheEnds)
{
    // A step of 1 asks for 51 time labels on 514 columns, about 10 pixels each, so they overlap.
    Load(51, 1.0f);
    const TrendXAxis axis = ComputeXAxis(chart.State(), chart.Geometry());
    ASSERT_TRUE(axis.overlap);
    EXPECT_GT(Ink(axis.labels.front().box), 0);
    // The label is still in the list with its box, but nothing is painted there.
    EXPECT_EQ(Ink(axis.labels[25].box), 0);
    EXPECT_GT(Ink(axis.labels[50].box), 0);
}

TEST_F(TrendRenderTest, CrossHairIsXorDrawnAndErasedWithoutRendering)
{
    Load();
    const TrendRect p = chart.GetPlotRect();
    // A separate copy, because tracking the mouse draws into the chart's own picture.
    const QImage before = chart.Image().copy();
    const int count = chart.RenderCount();
    // Records are about 10 pixels apart, so a pointer 3 pixels to the right still snaps back to
    // record 20.
    chart.TrackMouse(Column(20) + 3, p.top + 40);
    ASSERT_EQ(chart.CrossHair().x(), Column(20));
    const QImage& image = chart.Image();
    // 0xFFFFFF XOR 0xFF00FF is 0x00FF00. Column 20 is also a grid column, so the probe uses an odd
    // offset, where the ground is white and not a silver dot.
    EXPECT_EQ(At(image, Column(20), p.top + 5), kGreen);   // white XOR magenta
    EXPECT_EQ(At(image, Column(20), Row(75.0f)), TrendRgb(0, 0, 255));   // red XOR magenta
    EXPECT_EQ(At(image, Column(20), p.bottom - 1), kGreen);

    // Drawing the same XOR line twice restores the pixels. Moving and then leaving the plot must
    // therefore bring back the original plot without a new rendering, as the count at the end
    // confirms.
    chart.TrackMouse(Column(30), p.top + 40);
    chart.TrackMouse(p.left + 10, p.bottom + 3);   // below the plot: erased
    EXPECT_EQ(chart.CrossHair(), QPoint(-1, -1));
    const QRect plot = p.ToQRect();
    EXPECT_EQ(chart.Image().copy(plot), before.copy(plot));
    EXPECT_EQ(chart.RenderCount(), count);
}

TEST_F(TrendRenderTest, DenseSolidCurvesDrawTheSamePixelsAsOnePolyline)
{
    // 4000 records on a 300-pixel plot: about 13 records per column.
    TrendChart dense;
    // A client of 386 less 86 for margins and border leaves the 300 columns.
    dense.SetClientSize(QSize(386, 300));
    dense.SetAutoRedraw(0);
    dense.SetDataSize(1, 4000);
    dense.SetXRange(0.0f, 3999.0f);
    dense.SetVisibleWidth(4000);
    dense.SetCurrentSeries(0);
    // The values reach at most 96 + 36 = 132, inside the range of 0 to 140, and jump up and down
    // within every column. The largest product, 3999 * 7919, fits an int.
    for (int i = 0; i < 4000; ++i)
        dense.SetValue(i, float((i * 7919) % 97) + float(i % 13) * 3.0f);
    dense.SetYRange(0, 0.0f, 140.0f);
    for (int width : {1, 2}) {
        dense.SetCurrentSeries(0);
        dense.SetPen(width, kPenSolid);
        dense.SetAutoRedraw(1);
        const TrendGeometry& g = dense.Geometry();
        const TrendCurve curve = ComputeCurve(dense.State(), g, 0);
        ASSERT_EQ(curve.points.size(), 4000u);
        // Fewer than four points per column may remain of the 4000, otherwise the reduction would
        // gain little.
        EXPECT_LT(ColumnExtremes(curve.points).size(), 4u * 300u);

        QImage drawn(dense.Image().size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        // Copied while still blank, so both pictures start from the same white ground.
        QImage reference = drawn.copy();
        QPainter painter(&drawn);
        DrawCurves(painter, dense.State(), g);
        // A painter has to finish with one image before it can begin on the next.
        painter.end();
        painter.begin(&reference);
        // The full polyline gets the curve area as its clip, so that a wide pen can't leave pixels
        // outside it and count as a difference.
        painter.setClipRect(g.curve.ToQRect());
        painter.setPen(TrendPen(kRed, width, kPenSolid));
        painter.drawPolyline(curve.points.data(), int(curve.points.size()));
        painter.end();
        int differ = 0;
        // Every pixel of the picture is compared, including those outside the curve area.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += drawn.pixel(x, y) != reference.pixel(x, y);
        EXPECT_EQ(differ, 0) << "pen width " << width;
    }
}
