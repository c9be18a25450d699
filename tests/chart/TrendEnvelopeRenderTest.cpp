// The chart's frames drawn from the envelopes against the same frames stroked
// through every visible record: across zoom entries, scroll positions, sizes,
// pens and Node Tag markers, with and without records that have no reading, the
// pictures agree to within a few pixels.

#include "ChartTestApp.h"
#include "RecordTrend.h"
#include "TrendChart.h"
#include "TrendRenderer.h"
#include "TrendScale.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Levels as a logger sees them: a wandering level, noise, and now and then a
// passing lorry, in tenths of a dB.
std::vector<float> NoiseLevels(int n)
{
    std::vector<float> levels;
    levels.reserve(std::size_t(n));
    std::uint32_t seed = 12345;
    double level = 55.0;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double u = double(seed >> 8) / 16777216.0;
        level += (u - 0.5) * 3.0 + (55.0 - level) * 0.01;
        double value = level;
        if ((seed >> 4) % 97 == 0)
            value += 25.0;
        levels.push_back(float(std::round(value * 10.0) / 10.0));
    }
    return levels;
}

std::vector<std::int64_t> Stamps(int n)
{
    std::vector<std::int64_t> stamps;
    for (int i = 0; i < n; ++i)
        stamps.push_back(1700000000 + 60 * i);
    return stamps;
}

struct Scene {
    const char* name;
    QSize size;
    int readings;
    int zoomEntry;         // the record view's X zoom entry 0..6; -1: every reading across the plot
    double scroll;         // where in the scroll range, 0 .. 1
    int markerRadius;
    int penWidth = RecordTrendLook::kCurveWidth;
    int penStyle = kPenSolid;
    bool plainImage = true;   // false: a painter the chart cannot write pixels through
    std::vector<int> gaps = {};
};

// The record view's chart of the scene, the frame left in its image.
void Show(TrendChart& chart, const Scene& c)
{
    chart.SetClientSize(c.size);
    SetUpRecordTrend(chart);
    const std::vector<float> levels = NoiseLevels(c.readings);
    const std::vector<std::int64_t> stamps = Stamps(c.readings);
    const RecordTrendLoad load = LoadRecordTrend(chart, levels, stamps, 600, 850);
    chart.SetAutoRedraw(0);
    for (int gap : c.gaps)
        chart.SetGap(gap, true);
    if (c.zoomEntry < 0) {
        chart.SetVisibleWidth(std::max(TruncToInt(chart.State().xMax), 1));
    } else {
        const RecordTrendXZoom zoom = RecordTrendXZoomOf(load.visibleWidthBase, c.zoomEntry);
        chart.SetVisibleWidth(zoom.visibleWidth);
        chart.SetXTickStep(float(zoom.tickStep));
    }
    chart.SetCurrentSeries(0);
    chart.SetPen(c.penWidth, c.penStyle);
    chart.SetMarkerRadius(c.markerRadius);
    chart.SetAutoRedraw(1);
    const TrendScrollBar& bar = chart.ScrollBarState();
    if (bar.Shown())
        chart.OnHScroll(TrendScrollAction::ThumbTrack,
                        bar.Min() + TruncToInt(c.scroll * double(bar.MaxPos() - bar.Min())));
}

// The frame the chart would draw without envelopes: every visible record stroked.
QImage FullStrokeFrame(const TrendChart& chart, QImage::Format format)
{
    QImage image(chart.Image().size(), format);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(chart.LabelFont());
    const TrendScene scene{chart.State(), chart.Geometry(), {0, 0, image.width(), image.height()}, false,
                           &chart.Readout()};
    RenderTrend(painter, scene);
    return image;
}

struct Difference {
    int pixels = 0;        // differing pixels within the curve area
    int area = 0;          // pixels of the curve area
    int worstExtent = 0;   // largest change of a column's top or bottom curve row
    int column = -1;       // where
};

// A column's rows of the curve colour, top and bottom, or none.
struct Extent {
    int top = -1;
    int bottom = -1;
};

Extent ColumnExtent(const QImage& image, int x, const TrendRect& area, QRgb curve)
{
    Extent e;
    for (int y = area.top; y < area.bottom; ++y) {
        if ((image.pixel(x, y) & 0xFFFFFFu) != curve)
            continue;
        if (e.top < 0)
            e.top = y;
        e.bottom = y;
    }
    return e;
}

Difference Compare(const QImage& drawn, const QImage& reference, const TrendRect& area, TrendColor curve)
{
    Difference d;
    d.area = area.Width() * area.Height();
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y)
            d.pixels += (drawn.pixel(x, y) & 0xFFFFFFu) != (reference.pixel(x, y) & 0xFFFFFFu);
        const Extent a = ColumnExtent(drawn, x, area, curve);
        const Extent b = ColumnExtent(reference, x, area, curve);
        const int change = (a.top < 0) != (b.top < 0)
                               ? area.Height()
                               : std::max(std::abs(a.top - b.top), std::abs(a.bottom - b.bottom));
        if (change > d.worstExtent) {
            d.worstExtent = change;
            d.column = x;
        }
    }
    return d;
}

void ExpectSamePicture(const Scene& c)
{
    SCOPED_TRACE(c.name);
    EnsureChartTestApp();
    TrendChart chart;
    Show(chart, c);
    QImage drawn = chart.Image();
    if (!c.plainImage) {
        // A surface the chart cannot set pixels on: the envelope's points are
        // stroked by the painter, as on a printer or PDF page.
        drawn = QImage(chart.Image().size(), QImage::Format_RGB888);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        chart.Render(painter);
    }
    const QImage reference = FullStrokeFrame(chart, drawn.format());
    const Difference d = Compare(drawn, reference, chart.Geometry().curve, RecordTrendLook::kCurve);
    ASSERT_GT(d.area, 0);
    EXPECT_LE(d.pixels * 200, d.area) << d.pixels << " of " << d.area << " pixels differ";
    EXPECT_LE(d.worstExtent, 1) << "column " << d.column;
}

const QSize kScreen(1920, 1080);
const QSize kWindow(800, 400);
const QSize kSmall(386, 300);
constexpr int kFull = 32512;

} // namespace

TEST(TrendEnvelopeFrames, MatchTheFullStrokeAcrossZoomsScrollsSizesAndMarkers)
{
    const Scene scenes[] = {
        {"full memory, all visible", kScreen, kFull, -1, 0.0, 0},
        {"full memory, all visible, Node Tag", kScreen, kFull, -1, 0.0, 3},
        {"all visible in a window", kWindow, kFull, -1, 0.0, 0},
        {"all visible in a window, Node Tag", kWindow, kFull, -1, 0.0, 3},
        {"a hundred readings a column", kSmall, kFull, -1, 0.0, 0},
        {"zoom out 10x, start", kScreen, kFull, 0, 0.0, 0},
        {"zoom out 10x, middle, Node Tag", kScreen, kFull, 0, 0.5, 3},
        {"zoom out 10x, end", kWindow, kFull, 0, 1.0, 0},
        {"zoom out 5x, a third in", kWindow, kFull, 1, 0.37, 0},
        {"zoom out 2x, Node Tag", kSmall, kFull, 2, 0.8, 3},
        {"restored, middle", kWindow, kFull, 3, 0.5, 0},
        {"zoom in 2x, end", kScreen, kFull, 4, 1.0, 3},
        {"zoom in 10x, near the end, Node Tag", kWindow, kFull, 6, 0.9, 3},
        {"thin pen, all visible", kScreen, kFull, -1, 0.0, 0, 1},
        {"thin pen, zoom out 10x, Node Tag", kWindow, kFull, 0, 0.25, 3, 1},
        {"three-pixel pen, all visible", kWindow, kFull, -1, 0.0, 0, 3},
        {"dashed pen keeps every point", kWindow, kFull, -1, 0.0, 0, 2, kPenDash},
        {"a long session, all visible", kWindow, 200000, -1, 0.0, 0},
        {"seven readings", kWindow, 7, -1, 0.0, 3},
        {"one reading", kWindow, 1, -1, 0.0, 0},
        {"a painter without pixel access, all visible", kWindow, kFull, -1, 0.0, 0, 2, kPenSolid, false},
        {"a painter without pixel access, Node Tag", kSmall, kFull, 1, 0.5, 3, 2, kPenSolid, false},
    };
    for (const Scene& c : scenes)
        ExpectSamePicture(c);
}

TEST(TrendEnvelopeFrames, BreakAtRecordsWithoutAReadingAsTheFullStrokeDoes)
{
    std::vector<int> everyThousandth;
    for (int i = 500; i < kFull; i += 1000)
        everyThousandth.push_back(i);
    std::vector<int> lostCable;   // a run of records without readings
    for (int i = 12000; i < 12800; ++i)
        lostCable.push_back(i);
    const Scene scenes[] = {
        {"gaps in dense columns", kScreen, kFull, -1, 0.0, 0, 2, kPenSolid, true, everyThousandth},
        {"gaps in dense columns, Node Tag", kWindow, kFull, -1, 0.0, 3, 2, kPenSolid, true, everyThousandth},
        {"a lost cable", kWindow, kFull, -1, 0.0, 0, 2, kPenSolid, true, lostCable},
        {"a lost cable, zoom out 10x", kWindow, kFull, 0, 0.36, 0, 2, kPenSolid, true, lostCable},
        {"single readings between gaps", kWindow, kFull, 3, 0.0, 3, 2, kPenSolid, true, {100, 102, 104, 105, 107}},
        {"gaps at both ends", kWindow, kFull, -1, 0.0, 0, 2, kPenSolid, true, {0, 1, kFull - 1}},
        {"gaps, thin pen", kWindow, kFull, 0, 0.37, 3, 1, kPenSolid, true, everyThousandth},
        {"gaps, dashed pen", kWindow, kFull, -1, 0.0, 0, 2, kPenDash, true, lostCable},
        {"gaps, a painter without pixel access", kWindow, kFull, 3, 0.0, 3, 2, kPenSolid, false,
         {100, 102, 104, 105, 107}},
    };
    for (const Scene& c : scenes)
        ExpectSamePicture(c);
}

TEST(TrendEnvelopeFrames, AValueWrittenAfterAFrameIsInTheNext)
{
    // All visible, so the record sits in a column drawn through its extremes.
    EnsureChartTestApp();
    TrendChart chart;
    Show(chart, {"all visible", kWindow, kFull, -1, 0.0, 0});
    const TrendGeometry& g = chart.Geometry();
    const int record = 20011;
    const TrendXMap xmap(g.plot.left, g.plotWidth, chart.State().scrollPos, chart.State().visibleWidth);
    const TrendYMap ymap(g.curve.top, g.curve.bottom, chart.State().series[0].yMin,
                         chart.State().series[0].yMax);
    const int x = xmap.Column(record);
    const int spike = ymap.Row(chart.State().series[0].yMax - 1.0f);
    ASSERT_GT(ColumnExtent(chart.Image(), x, g.curve, RecordTrendLook::kCurve).top, spike + 5);

    chart.SetCurrentSeries(0);
    chart.SetValue(record, chart.State().series[0].yMax - 1.0f);
    chart.Redraw();
    EXPECT_LE(ColumnExtent(chart.Image(), x, g.curve, RecordTrendLook::kCurve).top, spike);
    const Difference d = Compare(chart.Image(), FullStrokeFrame(chart, QImage::Format_RGB32), g.curve,
                                 RecordTrendLook::kCurve);
    EXPECT_LE(d.worstExtent, 1) << "column " << d.column;
}
