// The assessments of a week of readings at 1 s (604,800): limits per period, the rating against
// the background over the clock's reference intervals and the occupational dose, each over
// readings on the PC's clock in a zone with daylight saving and a few excluded spans.

#include "BackgroundRating.h"
#include "BenchZone.h"
#include "OccupationalNoise.h"
#include "PeriodLimits.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWeek = 7 * 86400;
constexpr std::int64_t kStart = 1774000000; // March 2026, a change to summer time within the week

struct Week {
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    std::vector<TimeSpan> excluded;
    Week()
    {
        times.reserve(kWeek);
        levels.reserve(kWeek);
        std::uint32_t state = 12345;
        for (int i = 0; i < kWeek; ++i) {
            state = state * 1664525u + 1013904223u;
            times.push_back(kStart + i);
            levels.push_back(static_cast<float>(350 + int(state >> 8) % 600) / 10.0f);
        }
        for (int d = 0; d < 7; ++d)
            excluded.push_back({kStart + d * 86400 + 3600, kStart + d * 86400 + 5400});
    }
    AssessmentReadings View() const
    {
        AssessmentReadings r;
        r.times = times;
        r.levels = levels;
        r.interval = 1;
        r.base = TimeBase::Pc;
        r.excluded = TimeSpanSet(excluded);
        return r;
    }
};

const Week &TheWeek()
{
    static const Week week;
    return week;
}

void BM_AssessAWeek(benchmark::State &state)
{
    SetBenchZone("Europe/Berlin", nullptr);
    const Week &week = TheWeek();
    const AssessmentPeriods periods;
    const PeriodLimitSet limits{55.0, 50.0, 45.0, 55.0, 45.0, 60.0};
    const TimeSpan residual[] = {{kStart, kStart + 3 * 86400}};
    const TimeSpan specific[] = {{kStart + 3 * 86400, kStart + kWeek}};
    std::vector<std::uint8_t> counted;
    for (auto _ : state) {
        // Which readings count and their loudest worked out once for the three rules.
        AssessmentReadings r = week.View();
        PrepareCounted(r, counted);
        LimitsAssessment a = AssessLimits(r, limits, periods);
        BackgroundRating b = RateAgainstBackground(r, residual, specific, {2, 3, 0, 0}, periods);
        OccupationalNoise o = AssessOccupational(r);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_AssessAWeek)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
