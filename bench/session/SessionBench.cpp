// Monitoring session figures: appending one reading (its own committed transaction, with the
// synced commit a minute among them), a week of readings at one a second (604,800) read into a
// record set, their statistics, and the bytes a reading takes on disk. The files are made in
// the folder ORV_BENCH_DIR names (default: the current one), so that they meet the disk a
// session would.

#include "BenchWeekSession.h"
#include "BenchZone.h"
#include "MonitorFile.h"
#include "MonitorSession.h"
#include "NoiseStats.h"
#include "RecordBrowse.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWeek = BenchWeekSession::kReadings;
constexpr std::int64_t kStartMs = BenchWeekSession::kStartMs;

MonitorStart Start()
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.params.alarmHigh = 850;
    start.startMs = kStartMs;
    return start;
}

// Reading i: a second apart with the jitter of a timer, levels 35.0 to 94.9 dB in no simple order,
// all below the high limit (95.0 dB): the readings alone, no events.
MonitorReading Reading(std::int64_t i)
{
    static std::uint32_t state = 12345;
    state = state * 1664525u + 1013904223u;
    MonitorReading r;
    r.pcMs = kStartMs + i * 1000 + (state >> 28);
    r.deviceTime = std::uint32_t(1'772'323'200 + i);
    r.level = std::uint16_t(350 + int(state >> 8) % 600);
    r.lowLimit = 300;
    r.highLimit = 950;
    return r;
}

void BM_AppendReading(benchmark::State &state)
{
    QTemporaryDir dir(BenchWeekSession::Folder() + QStringLiteral("/orv-bench-XXXXXX"));
    QString why;
    std::unique_ptr<MonitorSession> session =
        MonitorSession::Create(dir.filePath(QStringLiteral("append.WMon")), Start(), {}, &why);
    std::int64_t i = 0;
    for (auto _ : state)
        if (!session->Append(Reading(++i)))
            state.SkipWithError("append failed");
    state.counters["syncedShare"] = double(session->SyncedCommits()) / double(std::max<std::int64_t>(i, 1));
    session->Close(Reading(i + 1).pcMs);
    state.counters["bytesPerReading"] =
        double(QFileInfo(dir.filePath(QStringLiteral("append.WMon"))).size()) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_AppendReading)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_ReadWeekIntoRecordSet(benchmark::State &state)
{
    const QString path = BenchWeekSession::Path();
    for (auto _ : state) {
        RecordSet set;
        if (!LoadRecordsFile(path, set) || set.RecordCount() != kWeek + 1)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.readings.data());
    }
    state.counters["bytesPerReading"] = double(QFileInfo(path).size()) / kWeek;
}
BENCHMARK(BM_ReadWeekIntoRecordSet)->Unit(benchmark::kMillisecond);

void BM_WeekStatistics(benchmark::State &state)
{
    SetBenchZone("Asia/Shanghai", "CST-8");
    RecordSet set;
    LoadRecordsFile(BenchWeekSession::Path(), set);
    KeptReadings kept = KeepReadings(set, -1, -1);
    DropGaps(kept);
    for (auto _ : state) {
        const std::optional<NoiseStats> stats =
            ComputeNoiseStats(kept.times, kept.levels, set.Interval(), 30.0f, 85.0f, {}, TimeBase::Pc);
        benchmark::DoNotOptimize(stats->leq);
    }
}
BENCHMARK(BM_WeekStatistics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
