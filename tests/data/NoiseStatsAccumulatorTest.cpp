// The statistics taken a reading at a time give the figures ComputeNoiseStats gives on the same
// readings: counts, times, percentiles, episodes and limits exactly, levels to a rounding error.

#include "CivilTime.h"
#include "NoiseStats.h"
#include "NoiseStatsAccumulator.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr double kRounding = 1e-9; // dB

struct Readings {
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    AlarmLimitSteps limits; // by reading place
    std::vector<int> intervals; // each reading's seconds; empty: all take the interval
};

// Every reading through the accumulator, each with the limits of its step.
std::optional<NoiseStats> Accumulated(const Readings &r, int interval, const AssessmentPeriods &periods, TimeBase base,
                                      bool keepEpisodes = true)
{
    NoiseStatsAccumulator acc(interval, periods, base, keepEpisodes);
    AlarmLimitCursor cursor(r.limits);
    for (std::size_t i = 0; i < r.times.size(); ++i) {
        if (!r.intervals.empty())
            acc.Add(r.times[i], r.levels[i], r.limits.empty() ? AlarmLimits{0, 65535} : cursor.At(int(i)),
                    r.intervals[i]);
        else if (r.limits.empty())
            acc.Add(r.times[i], r.levels[i], LLONG_MIN, LLONG_MAX);
        else
            acc.Add(r.times[i], r.levels[i], cursor.At(int(i)));
    }
    return acc.Result();
}

void ExpectSame(const std::optional<NoiseStats> &span, const std::optional<NoiseStats> &stream, bool episodes = true)
{
    ASSERT_EQ(span.has_value(), stream.has_value());
    if (!span)
        return;
    const NoiseStats &a = *span, &b = *stream;
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.firstTime, b.firstTime);
    EXPECT_EQ(a.lastTime, b.lastTime);
    EXPECT_EQ(a.coveredSeconds, b.coveredSeconds);
    EXPECT_NEAR(a.leq, b.leq, kRounding);
    EXPECT_EQ(a.lmax, b.lmax);
    EXPECT_EQ(a.lmaxTime, b.lmaxTime);
    EXPECT_EQ(a.lmin, b.lmin);
    EXPECT_EQ(a.lminTime, b.lminTime);
    EXPECT_EQ(a.l5, b.l5);
    EXPECT_EQ(a.l10, b.l10);
    EXPECT_EQ(a.l50, b.l50);
    EXPECT_EQ(a.l90, b.l90);
    EXPECT_EQ(a.l95, b.l95);
    for (const auto &[x, y] : {std::pair(a.aboveHigh, b.aboveHigh), std::pair(a.belowLow, b.belowLow)}) {
        EXPECT_EQ(x.count, y.count);
        EXPECT_EQ(x.seconds, y.seconds);
        EXPECT_EQ(x.share, y.share);
    }
    EXPECT_EQ(a.episodesAboveHigh, b.episodesAboveHigh);
    if (episodes) {
        ASSERT_EQ(a.episodes.size(), b.episodes.size());
        for (std::size_t e = 0; e < a.episodes.size(); ++e) {
            EXPECT_EQ(a.episodes[e].start, b.episodes[e].start) << e;
            EXPECT_EQ(a.episodes[e].seconds, b.episodes[e].seconds) << e;
            EXPECT_EQ(a.episodes[e].lmax, b.episodes[e].lmax) << e;
        }
    } else {
        EXPECT_TRUE(b.episodes.empty());
    }
    EXPECT_EQ(a.periods, b.periods);
    EXPECT_EQ(a.base, b.base);
    for (const auto &[x, y] : {std::pair(a.lday, b.lday), std::pair(a.levening, b.levening),
                               std::pair(a.lnight, b.lnight), std::pair(a.lden, b.lden)}) {
        ASSERT_EQ(x.has_value(), y.has_value());
        if (x) {
            EXPECT_NEAR(*x, *y, kRounding);
        }
    }
    ASSERT_EQ(a.hourly.size(), b.hourly.size());
    for (std::size_t h = 0; h < a.hourly.size(); ++h) {
        EXPECT_EQ(a.hourly[h].start, b.hourly[h].start) << h;
        EXPECT_EQ(a.hourly[h].count, b.hourly[h].count) << h;
        EXPECT_EQ(a.hourly[h].seconds, b.hourly[h].seconds) << h;
        EXPECT_NEAR(a.hourly[h].leq, b.hourly[h].leq, kRounding) << h;
    }
}

// A pseudo-random walk of levels in tenths, with loud stretches, as a station hears them.
Readings Walk(std::int64_t start, int interval, int count, std::uint32_t seed)
{
    Readings r;
    std::uint32_t state = seed;
    int tenths = 550;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        tenths = std::clamp(tenths + int(state >> 28) - 7, 300, 1100);
        r.times.push_back(start + std::int64_t(i) * interval);
        r.levels.push_back(float(tenths) / 10.0f);
    }
    return r;
}

TEST(NoiseStatsAccumulator, GivesTheSpanFormsFigures)
{
    TzGuard zone("Europe/Berlin"); // a zone with daylight saving: the autumn hour repeats
    const std::int64_t autumn = CivilUtcSeconds(2026, 10, 24, 20, 0, 0);
    struct Case {
        const char *name;
        Readings readings;
        int interval;
        AssessmentPeriods periods;
        TimeBase base;
    };
    std::vector<Case> cases;
    cases.push_back({"two days at 1 s over the autumn change", Walk(autumn, 1, 2 * 86400, 7), 1, {}, TimeBase::Pc});
    cases.push_back({"the instrument's clock, other periods", Walk(autumn, 60, 5000, 8), 60, {6, 18, 22},
                     TimeBase::Instrument});
    {
        // The loudest level at the very end: every sum is carried over to it.
        Readings rising = Walk(autumn, 10, 20000, 9);
        rising.levels.back() = 130.0f;
        cases.push_back({"the loudest reading last", rising, 10, {}, TimeBase::Pc});
    }
    {
        // A clock set back splits hours into runs that are joined again; a reading off the grid.
        Readings back = Walk(autumn, 5, 3000, 10);
        for (std::size_t i = 1500; i < back.times.size(); ++i)
            back.times[i] -= 7200;
        back.levels[100] = 61.234f;
        cases.push_back({"times out of order, a level off the grid", back, 5, {}, TimeBase::Pc});
    }
    {
        // Limits that change per reading, and the loudest level a reading can keep.
        Readings changing = Walk(autumn, 1, 10000, 11);
        AppendLimits(changing.limits, 0, {450, 850});
        AppendLimits(changing.limits, 3000, {500, 700});
        AppendLimits(changing.limits, 7000, {300, 950});
        changing.levels[5000] = 199.9f;
        cases.push_back({"limits in force with each reading", changing, 1, {}, TimeBase::Pc});
    }
    {
        // A hole between two stretches ends an episode there (ReadingsAdjoin).
        Readings holed;
        for (int i = 0; i < 40; ++i) {
            holed.times.push_back(autumn + i + (i >= 20 ? 100 : 0));
            holed.levels.push_back(90.0f + float(i % 3));
        }
        AppendLimits(holed.limits, 0, {450, 850});
        cases.push_back({"an episode broken by a hole", holed, 1, {}, TimeBase::Pc});
    }
    cases.push_back({"one reading", Walk(autumn, 1, 1, 12), 1, {}, TimeBase::Pc});
    {
        // A day at 1 s, then a week at 1 min: each reading weighs with its own seconds.
        Readings mixed = Walk(autumn, 1, 86400, 13);
        const Readings minutes = Walk(autumn + 86400, 60, 7 * 1440, 14);
        mixed.intervals.assign(mixed.times.size(), 1);
        mixed.times.insert(mixed.times.end(), minutes.times.begin(), minutes.times.end());
        mixed.levels.insert(mixed.levels.end(), minutes.levels.begin(), minutes.levels.end());
        mixed.intervals.resize(mixed.times.size(), 60);
        AppendLimits(mixed.limits, 0, {450, 850});
        cases.push_back({"a day at 1 s, a week at 1 min", mixed, 1, {}, TimeBase::Pc});
    }
    {
        // A minute above the limit, then seconds above it from where the minute ends: one
        // episode, as the minute's own interval reaches the next reading. A reading claiming no
        // seconds weighs as one.
        Readings edge;
        edge.times = {autumn, autumn + 60, autumn + 61, autumn + 62, autumn + 200};
        edge.levels = {90.0f, 91.0f, 92.0f, 50.0f, 95.0f};
        edge.intervals = {60, 1, 1, 1, 0};
        AppendLimits(edge.limits, 0, {450, 850});
        cases.push_back({"a minute, then seconds, one of none", edge, 1, {}, TimeBase::Pc});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Readings &r = c.readings;
        const std::optional<NoiseStats> span =
            ComputeNoiseStats(r.times, r.levels, c.interval, r.limits, c.periods, c.base, r.intervals);
        ExpectSame(span, Accumulated(r, c.interval, c.periods, c.base));
        ExpectSame(span, Accumulated(r, c.interval, c.periods, c.base, false), false);
    }
}

// The minute reading above reaches the seconds after it (one episode of 62 s); the reading of
// no seconds covers none but weighs as one second in the means.
TEST(NoiseStatsAccumulator, EachReadingsOwnIntervalEndsItsEpisodeAndWeighsIt)
{
    NoiseStatsAccumulator acc(1, {}, TimeBase::Instrument);
    const AlarmLimits limits{450, 850};
    acc.Add(1000, 90.0f, limits, 60);
    acc.Add(1060, 90.0f, limits, 1);
    acc.Add(1061, 90.0f, limits, 1);
    acc.Add(1062, 80.0f, limits, 0);
    const std::optional<NoiseStats> s = acc.Result();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->coveredSeconds, 62);
    EXPECT_EQ(s->episodesAboveHigh, 1);
    ASSERT_EQ(s->episodes.size(), 1u);
    EXPECT_EQ(s->episodes[0].seconds, 62);
    EXPECT_EQ(s->aboveHigh.seconds, 62);
    EXPECT_NEAR(s->aboveHigh.share, 62.0 / 63.0, 1e-12);
    EXPECT_NEAR(s->leq, 10.0 * std::log10((62.0 * 1e9 + 1e8) / 63.0), kRounding);
}

TEST(NoiseStatsAccumulator, NothingBeforeTheFirstReading)
{
    NoiseStatsAccumulator acc(1, {}, TimeBase::Pc);
    EXPECT_FALSE(acc.Result().has_value());
    acc.Add(1000, 50.0f, AlarmLimits{450, 850});
    ASSERT_TRUE(acc.Result().has_value());
    EXPECT_EQ(acc.Result()->count, 1);
    EXPECT_EQ(acc.Count(), 1);
}

} // namespace
