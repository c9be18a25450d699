// Trend chart figures: a full render of 32512 readings at 1920 x 1080, the load
// that leads to it, and one mouse-tracking step (which must not render).

#include "RecordTrend.h"
#include "TrendChart.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kReadings = 32512;   // a full instrument memory
const QSize kScreen(1920, 1080);

struct Readings {
    std::vector<float> levels;
    std::vector<int> stamps;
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
void BM_TrackMouseStep(benchmark::State& state)
{
    TrendChart chart;
    LoadChart(chart, state.range(0) != 0);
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
BENCHMARK(BM_TrackMouseStep)->ArgName("allVisible")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
