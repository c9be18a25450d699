// Trend chart figures: a full render of 32512 readings at 1920 x 1080, the load
// that leads to it, and one mouse-tracking step (which must not render); the
// same frame stroked through every record, as the chart drew it before it kept
// envelopes; and a week of one reading a second (604,800 readings): its load,
// its frames and its scroll steps.

#include "RecordTrend.h"
#include "TrendChart.h"
#include "TrendRenderer.h"
#include "TrendScale.h"

#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kReadings = 32512;   // a full instrument memory
constexpr int kWeek = 604800;      // a week of monitoring at one reading a second
const QSize kScreen(1920, 1080);

struct Readings {
    std::vector<float> levels;
    std::vector<std::int64_t> stamps;
    Readings()
    {
        for (int i = 0; i < kReadings; ++i) {
            levels.push_back(55.0f + 15.0f * float(std::sin(i / 40.0)) + float(i % 7));
            stamps.push_back(1700000000 + 60 * i);
        }
    }
};

const Readings& Data()
{
    static const Readings readings;
    return readings;
}

// A week as a logger hears it: a level wandering with the day, noise, and now
// and then something loud, in tenths of a dB.
struct WeekReadings {
    std::vector<float> levels;
    std::vector<std::int64_t> stamps;
    WeekReadings()
    {
        levels.reserve(kWeek);
        stamps.reserve(kWeek);
        std::uint32_t seed = 1;
        for (int i = 0; i < kWeek; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = double(seed >> 8) / 16777216.0 - 0.5;
            double level = 50.0 + 12.0 * std::sin(i * 2.0 * M_PI / 86400.0) + 6.0 * noise;
            if ((seed >> 4) % 211 == 0)
                level += 30.0 * (0.5 + noise);
            levels.push_back(float(std::round(level * 10.0) / 10.0));
            stamps.push_back(1700000000 + i);
        }
    }
};

const WeekReadings& Week()
{
    static const WeekReadings readings;
    return readings;
}

// The record view's chart after loading every reading; allVisible widens the
// window from the view's 500 records to the whole set.
void LoadChart(TrendChart& chart, bool allVisible)
{
    chart.SetClientSize(kScreen);
    SetUpRecordTrend(chart);
    LoadRecordTrend(chart, Data().levels, Data().stamps, 600, 850);
    if (allVisible)
        chart.SetVisibleWidth(kReadings);
}

void BM_Render(benchmark::State& state)
{
    TrendChart chart;
    LoadChart(chart, state.range(0) != 0);
    for (auto _ : state) {
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Image().constBits());
    }
    state.counters["visible"] = chart.State().visibleCount;
}
BENCHMARK(BM_Render)->ArgName("allVisible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame without envelopes: every visible record goes through the
// painter's stroker, as all frames did before.
void BM_RenderFullStroke(benchmark::State& state)
{
    TrendChart chart;
    LoadChart(chart, state.range(0) != 0);
    QImage image(chart.Image().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(chart.LabelFont());
        RenderTrend(painter, {chart.State(), chart.Geometry(), {0, 0, image.width(), image.height()}, false,
                              &chart.Readout()});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderFullStroke)->ArgName("allVisible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// With Node Tag on, every visible reading is looked at for its marker.
void BM_RenderNodeTag(benchmark::State& state)
{
    TrendChart chart;
    LoadChart(chart, true);
    chart.SetMarkerRadius(3);
    for (auto _ : state) {
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Image().constBits());
    }
}
BENCHMARK(BM_RenderNodeTag)->Unit(benchmark::kMillisecond);

void BM_LoadRecordTrend(benchmark::State& state)
{
    TrendChart chart;
    chart.SetClientSize(kScreen);
    SetUpRecordTrend(chart);
    for (auto _ : state)
        LoadRecordTrend(chart, Data().levels, Data().stamps, 600, 850);
}
BENCHMARK(BM_LoadRecordTrend)->Unit(benchmark::kMillisecond);

// One tracking step: the pointer moves to another record's column; the chart
// XORs the cross-hair off and on and repaints the read-out boxes.
void TrackSteps(benchmark::State& state, TrendChart& chart)
{
    const TrendRect plot = chart.GetPlotRect();
    const int y = plot.top + 100;
    const int xs[2] = {plot.left + plot.Width() / 3, plot.left + 2 * plot.Width() / 3};
    const int renders = chart.RenderCount();
    int i = 0;
    for (auto _ : state) {
        chart.OnMouseMove(xs[i], y);
        i ^= 1;
    }
    state.counters["renders"] = chart.RenderCount() - renders;
}

void BM_TrackMouseStep(benchmark::State& state)
{
    TrendChart chart;
    LoadChart(chart, state.range(0) != 0);
    TrackSteps(state, chart);
}
BENCHMARK(BM_TrackMouseStep)->ArgName("allVisible")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The record view's chart of a week, visibleWidth readings across (0: all).
void LoadWeek(TrendChart& chart, int visibleWidth)
{
    chart.SetClientSize(kScreen);
    SetUpRecordTrend(chart);
    LoadRecordTrend(chart, Week().levels, Week().stamps, 600, 850);
    chart.SetAutoRedraw(0);
    chart.SetVisibleWidth(visibleWidth > 0 ? visibleWidth : kWeek - 1);
    chart.SetXTickStep(float(std::max((visibleWidth > 0 ? visibleWidth : kWeek) / 6, 1)));
    chart.SetAutoRedraw(1);
}

// Loading a week into the record view's chart: sizing, every value and stamp,
// the envelope built and the first frame drawn.
void BM_WeekLoad(benchmark::State& state)
{
    TrendChart chart;
    chart.SetClientSize(kScreen);
    SetUpRecordTrend(chart);
    for (auto _ : state)
        LoadRecordTrend(chart, Week().levels, Week().stamps, 600, 850);
    const double bytes = double(chart.Model().Envelopes()[0].Bytes());
    state.counters["envelopeBytesPerReading"] = bytes / double(kWeek);
}
BENCHMARK(BM_WeekLoad)->Unit(benchmark::kMillisecond);

void BM_WeekRender(benchmark::State& state)
{
    TrendChart chart;
    LoadWeek(chart, int(state.range(0)));
    for (auto _ : state) {
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Image().constBits());
    }
    state.counters["visible"] = chart.State().visibleCount;
}
BENCHMARK(BM_WeekRender)->ArgName("visibleWidth")->Arg(0)->Arg(86400)->Arg(500)->Unit(benchmark::kMillisecond);

// One click on a scroll-bar arrow, alternately right and left: a step of a
// twentieth of the visible width and the frame at the new position.
void BM_WeekScrollStep(benchmark::State& state)
{
    TrendChart chart;
    LoadWeek(chart, int(state.range(0)));
    chart.OnHScroll(TrendScrollAction::ThumbTrack, chart.ScrollBarState().MaxPos() / 2);
    const int renders = chart.RenderCount();
    bool right = true;
    for (auto _ : state) {
        chart.OnHScroll(right ? TrendScrollAction::LineRight : TrendScrollAction::LineLeft, 0);
        right = !right;
    }
    state.counters["renders"] = chart.RenderCount() - renders;
    state.counters["visible"] = chart.State().visibleCount;
}
BENCHMARK(BM_WeekScrollStep)
    ->ArgName("visibleWidth")
    ->Arg(302400)
    ->Arg(86400)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

void BM_WeekTrackMouseStep(benchmark::State& state)
{
    TrendChart chart;
    LoadWeek(chart, 0);
    TrackSteps(state, chart);
}
BENCHMARK(BM_WeekTrackMouseStep)->Unit(benchmark::kMicrosecond);

} // namespace
