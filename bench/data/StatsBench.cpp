// Noise statistics of a full instrument memory (32512 readings), as the record view and the
// companion's stats take them: readings 5 s apart in a zone without daylight saving, and 60 s
// apart over three weeks that take in a change to summer time; a survey of readings at 1 s and
// 1 min, its figures and its merge.

#include "BenchZone.h"
#include "CTestCtrl.h"
#include "NoiseStats.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyReadings.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kReadings = 32512; // a full instrument memory

struct Readings {
    std::vector<std::int64_t> times;
    std::vector<float> levels;
};

// Levels on the instrument's 0.1 dB grid, 35.0 to 94.9 dB, in no simple order.
Readings MakeReadings(std::int64_t start, int interval)
{
    Readings r;
    r.times.reserve(kReadings);
    r.levels.reserve(kReadings);
    std::uint32_t state = 12345;
    for (int i = 0; i < kReadings; ++i) {
        state = state * 1664525u + 1013904223u;
        r.times.push_back(start + std::int64_t(i) * interval);
        r.levels.push_back(static_cast<float>(350 + int(state >> 8) % 600) / 10.0f);
    }
    return r;
}

void Run(benchmark::State &state, const char *zone, const char *windowsZone, std::int64_t start, int interval)
{
    SetBenchZone(zone, windowsZone);
    const Readings r = MakeReadings(start, interval);
    for (auto _ : state) {
        const std::optional<NoiseStats> stats = ComputeNoiseStats(r.times, r.levels, interval, 45.0f, 85.0f, {}, TimeBase::Pc);
        benchmark::DoNotOptimize(stats->leq);
    }
    state.counters["hours"] = double(ComputeNoiseStats(r.times, r.levels, interval, 45.0f, 85.0f, {}, TimeBase::Pc)->hourly.size());
}

// 1 March 2026 00:00:00 in Shanghai (UTC+8): 45 hours of readings.
void BM_NoiseStats(benchmark::State &state) { Run(state, "Asia/Shanghai", "CST-8", 1772294400, 5); }
BENCHMARK(BM_NoiseStats)->Unit(benchmark::kMicrosecond);

// 15 March 2026 00:00:00 UTC in Berlin: 22 days of readings, summer time from 29 March.
void BM_NoiseStatsAcrossSummerTime(benchmark::State &state) { Run(state, "Europe/Berlin", "CET-1CEST", 1773532800, 60); }
BENCHMARK(BM_NoiseStatsAcrossSummerTime)->Unit(benchmark::kMicrosecond);

// A survey of a day at 1 s and three weeks at 1 min (116640 readings), each reading weighing
// with its own seconds.
void BM_NoiseStatsMixedIntervals(benchmark::State &state)
{
    SetBenchZone("Europe/Berlin", "CET-1CEST");
    const std::int64_t start = 1773532800;
    Readings r;
    std::vector<int> intervals;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 86400 + 21 * 1440; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const bool seconds = i < 86400;
        r.times.push_back(seconds ? start + i : start + 86400 + std::int64_t(i - 86400) * 60);
        r.levels.push_back(static_cast<float>(350 + int(seed >> 8) % 600) / 10.0f);
        intervals.push_back(seconds ? 1 : 60);
    }
    const AlarmLimitSteps limits = SteadyLimits({450, 850});
    for (auto _ : state) {
        const std::optional<NoiseStats> stats =
            ComputeNoiseStats(r.times, r.levels, 1, limits, {}, TimeBase::Pc, intervals);
        benchmark::DoNotOptimize(stats->leq);
    }
    state.counters["readings"] = double(r.times.size());
}
BENCHMARK(BM_NoiseStatsMixedIntervals)->Unit(benchmark::kMicrosecond);

// A full memory at 1 s (9 hours) and one at 1 min (22 days) merged, the first named covering the
// second's first nine hours: every reading of the second is looked up against the first.
RecordSet FullMemory(std::uint32_t start, int unit)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = start;
    b.intervalValue = 1;
    b.intervalUnit = std::uint8_t(unit);
    b.testRecords = std::uint16_t(kReadings);
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    std::vector<std::uint16_t> raw(static_cast<std::size_t>(kReadings));
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = std::uint16_t(350 + (i * 37) % 600);
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw.data(), raw.size() * 2);
    RecordSet set;
    DecodeRecords(buffer, set, kNoiseLoggerType);
    return set;
}

void BM_MergeSurveyMixedIntervals(benchmark::State &state)
{
    const std::uint32_t start = 1773532800;
    const std::vector<RecordSet> sets = {FullMemory(start, 0), FullMemory(start, 1)};
    for (auto _ : state) {
        const SurveyReadings survey = MergeSurvey(sets, {}, -1, -1);
        benchmark::DoNotOptimize(survey.times.data());
    }
    state.counters["leftOut"] = double(MergeSurvey(sets, {}, -1, -1).repeated);
}
BENCHMARK(BM_MergeSurveyMixedIntervals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
