// Monitoring sessions in the views at 1920 x 1080: a week's session at one reading a second
// (604,800 readings and a gap) opened as File > Open opens it, from the file through the
// session's read, the record view's filter, list model, statistics and chart to the painted
// view; and what the live trend dock redoes after each reading with a week behind it: each
// window's chart and the rolling figures.

#include "BenchRecordViewHost.h"
#include "BenchWeekSession.h"
#include "CDataView.h"
#include "LiveRecords.h"
#include "LiveTrendRows.h"
#include "RecordSet.h"
#include "RecordTrend.h"
#include "RecordsFile.h"
#include "RollingFigures.h"
#include "TrendChart.h"
#include "TrendLimits.h"

#include <QApplication>
#include <benchmark/benchmark.h>


namespace {

using BenchWeekSession::kStartMs;
constexpr int kWeek = BenchWeekSession::kReadings;
const QSize kScreen(1920, 1080);

// File > Open of the week's session: the read into the frame's record set, the view's load, one
// paint. The record set is the frame's, replaced at each open.
void BM_OpenWeekSessionToPaintedView(benchmark::State &state)
{
    const QString path = BenchWeekSession::Path();
    BenchRecordViewHost host;
    CDataView view(&host);
    view.resize(kScreen);
    view.show();
    QApplication::processEvents();
    RecordSet records;
    for (auto _ : state) {
        if (!LoadRecordsFile(path, records))
            state.SkipWithError("the session was not read");
        view.LoadRecords(&records);
        view.repaint();
    }
    state.counters["records"] = view.ShownCount();
    state.counters["gaps"] = double(records.gaps.size());
}
BENCHMARK(BM_OpenWeekSessionToPaintedView)->Unit(benchmark::kMillisecond);

// The record view's part of it: the week's record set, read once, loaded and painted.
void BM_WeekSessionLoadedAndPainted(benchmark::State &state)
{
    RecordSet records;
    if (!LoadRecordsFile(BenchWeekSession::Path(), records)) {
        state.SkipWithError("the session was not read");
        return;
    }
    BenchRecordViewHost host;
    CDataView view(&host);
    view.resize(kScreen);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.LoadRecords(&records);
        view.repaint();
    }
    state.counters["records"] = view.ShownCount();
}
BENCHMARK(BM_WeekSessionLoadedAndPainted)->Unit(benchmark::kMillisecond);

// What the live trend dock does after each reading, a week of readings behind it: the window's
// records into its chart, drawn at a dock's size (a quarter of the screen's width), for each
// window; and the figures since the start and for the last hour.
const LiveRecords &WeekInMemory()
{
    static const LiveRecords week = [] {
        LiveRecords records;
        std::uint32_t state = 12345;
        for (std::int64_t i = 0; i < kWeek; ++i) {
            if (i == kWeek / 2)
                records.AddGap(kStartMs + i * 1000);
            records.AddReading(kStartMs + i * 1000, BenchWeekSession::Level(state), {450, 850});
        }
        return records;
    }();
    return week;
}

constexpr std::int64_t kWeekEnd = kStartMs / 1000 + kWeek;

void BM_LiveWindowRedraw(benchmark::State &state)
{
    const LiveRecords &week = WeekInMemory();
    TrendChart chart;
    SetUpRecordTrend(chart);
    chart.SetClientSize(QSize(kScreen.width() / 4, kScreen.height() / 2));
    const int window = int(state.range(0));
    std::size_t shown = 0;
    for (auto _ : state) {
        const KeptReadings kept = week.RecordsAfter(LiveWindowAfter(window, kWeekEnd));
        std::vector<std::int64_t> stamps(kept.times.begin(), kept.times.end());
        LoadRecordTrend(chart, kept.levels, stamps, TrendLimitsOf(kept.limits), kept.gaps, RecordTrendSpan::All);
        shown = kept.times.size();
    }
    state.counters["records"] = double(shown);
    state.SetLabel(kLiveTrendWindows[std::size_t(window)].text);
}
BENCHMARK(BM_LiveWindowRedraw)->ArgName("window")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RollingFiguresOfAWeek(benchmark::State &state)
{
    const LiveRecords &week = WeekInMemory();
    for (auto _ : state) {
        const RollingFigures figures = ComputeRollingFigures(week, kWeekEnd, 1);
        benchmark::DoNotOptimize(figures.lastHour->leq);
    }
}
BENCHMARK(BM_RollingFiguresOfAWeek)->Unit(benchmark::kMillisecond);

} // namespace
