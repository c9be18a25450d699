// Noise statistics of a full instrument memory (32512 readings), as the record view and the
// companion's stats take them: readings 5 s apart in a zone without daylight saving, and 60 s
// apart over three weeks that take in a change to summer time.

#include "BenchZone.h"
#include "NoiseStats.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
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

} // namespace

BENCHMARK_MAIN();
