// Noise statistics of a run of readings: energy means, extremes, percentiles on the 0.1 dB grid,
// time beyond the limits, the day-evening-night levels and the hourly series on the local clock.

#include "CivilTime.h"
#include "DeviceTime.h"
#include "NoiseStats.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

// Seconds since 1970 UTC of a civil time at a fixed offset from UTC, in minutes.
std::int64_t At(int y, int mo, int d, int h, int mi, int s, int offsetMinutes)
{
    return CivilUtcSeconds(y, mo, d, h, mi, s) - offsetMinutes * 60;
}

std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) { return At(y, mo, d, h, mi, s, 0); }

// Times start, start + step, ... for each level.
std::vector<std::int64_t> Times(std::int64_t start, int step, std::size_t count)
{
    std::vector<std::int64_t> t(count);
    for (std::size_t i = 0; i < count; ++i)
        t[i] = start + std::int64_t(i) * step;
    return t;
}

NoiseStats Stats(const std::vector<float> &levels, std::int64_t start = 1772294400, int step = 10,
                 float low = 45.0f, float high = 85.0f)
{
    const std::vector<std::int64_t> times = Times(start, step, levels.size());
    const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, step, low, high, {}, TimeBase::Pc);
    EXPECT_TRUE(s.has_value());
    return s.value_or(NoiseStats{});
}

TEST(NoiseStats, EnergyMeanAndExtremes)
{
    TzGuard zone("Asia/Shanghai");
    struct Case {
        const char *name;
        std::vector<float> levels;
        double leq;
        float lmax, lmin;
        int lmaxAt, lminAt; // reading numbers, from 0
    };
    const Case cases[] = {
        {"a constant level is its own mean", std::vector<float>(1000, 57.3f), 57.3, 57.3f, 57.3f, 0, 0},
        // 10·log10((10^6 + 10^7) / 2) = 10·log10(5.5·10^6) = 67.40
        {"60 and 70 dB in equal time", {60.0f, 70.0f, 60.0f, 70.0f}, 67.4036, 70.0f, 60.0f, 1, 0},
        // The first reading reaching either extreme gives its time.
        {"repeated extremes", {50.0f, 70.0f, 60.0f, 70.0f, 40.0f, 40.0f}, 10.0 * std::log10((1e5 + 2e7 + 1e6 + 2e4) / 6),
         70.0f, 40.0f, 1, 4},
        // Far beyond what a double holds as 10^(L/10).
        {"levels high above the instrument's range", {6000.0f, 6010.0f}, 6010.0 + 10.0 * std::log10(0.55), 6010.0f,
         6000.0f, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoiseStats s = Stats(c.levels, 1772294400, 10);
        EXPECT_EQ(s.count, int(c.levels.size()));
        EXPECT_EQ(s.firstTime, 1772294400);
        EXPECT_EQ(s.lastTime, 1772294400 + 10 * std::int64_t(c.levels.size() - 1));
        EXPECT_EQ(s.coveredSeconds, 10 * std::int64_t(c.levels.size()));
        EXPECT_NEAR(s.leq, c.leq, 1e-4);
        EXPECT_EQ(s.lmax, c.lmax);
        EXPECT_EQ(s.lmin, c.lmin);
        EXPECT_EQ(s.lmaxTime, 1772294400 + 10 * c.lmaxAt);
        EXPECT_EQ(s.lminTime, 1772294400 + 10 * c.lminAt);
    }
}

TEST(NoiseStats, PercentilesCountFromTheLoudestOnTheTenthGrid)
{
    TzGuard zone("Asia/Shanghai");
    struct Case {
        const char *name;
        std::vector<float> levels;
        float l5, l10, l50, l90, l95;
    };
    std::vector<float> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(float(41 + i));
    const Case cases[] = {
        {"constant", std::vector<float>(37, 57.3f), 57.3f, 57.3f, 57.3f, 57.3f, 57.3f},
        // Loudest first: 70.0 60.1 60.1 55.0 52.3 52.3 52.3 50.0 50.0 48.2; positions 1, 1, 5, 9, 10.
        {"ten with ties", {50.0f, 50.0f, 52.3f, 52.3f, 52.3f, 55.0f, 60.1f, 60.1f, 48.2f, 70.0f}, 70.0f, 70.0f, 52.3f,
         50.0f, 48.2f},
        // Float noise around one tenth still counts as that tenth.
        {"ties off the exact grid", {52.299999f, 52.3f, 52.300003f, 0.1f * 523.0f, 49.96f, 50.04f, 70.0f, 69.951f,
                                     70.049f, 1.0f},
         70.0f, 70.0f, 52.3f, 50.0f, 1.0f},
        // 45.5 42.1 40.0; positions 1, 1, 2, 3, 3.
        {"three", {40.0f, 45.5f, 42.1f}, 45.5f, 45.5f, 42.1f, 40.0f, 40.0f},
        {"one", {63.7f}, 63.7f, 63.7f, 63.7f, 63.7f, 63.7f},
        // 60 down to 41: positions 1, 2, 10, 18, 19 fall on whole readings.
        {"twenty", twenty, 60.0f, 59.0f, 51.0f, 43.0f, 42.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoiseStats s = Stats(c.levels);
        EXPECT_EQ(s.l5, c.l5);
        EXPECT_EQ(s.l10, c.l10);
        EXPECT_EQ(s.l50, c.l50);
        EXPECT_EQ(s.l90, c.l90);
        EXPECT_EQ(s.l95, c.l95);
    }
}

TEST(NoiseStats, TimeBeyondTheLimitsComparesTenths)
{
    TzGuard zone("Asia/Shanghai");
    const float justOver = std::nextafter(70.0f, 100.0f), justUnder = std::nextafter(50.0f, 0.0f);
    struct Case {
        const char *name;
        std::vector<float> levels;
        float low, high;
        int above, episodes, below;
    };
    const Case cases[] = {
        // Runs above 70: [70.1 70.1], [70.2], [70.1]; readings at 70.0, however they were made, split them.
        {"at the limit splits episodes",
         {69.9f, 70.1f, 70.1f, justOver, 70.2f, 0.1f * 700.0f, 70.1f, 49.9f, 50.0f, justUnder}, 50.0f, 70.0f, 4, 3, 1},
        {"a limit given off the grid", {70.0f, 70.1f, 49.9f, 50.0f}, 50.0f - 1e-5f, 70.0f + 1e-5f, 1, 1, 1},
        {"all above in one run, none below", {90.0f, 91.0f, 92.0f}, 45.0f, 85.0f, 3, 1, 0},
        {"an episode that runs to the end", {60.0f, 90.0f, 60.0f, 90.0f}, 45.0f, 85.0f, 2, 2, 0},
        {"none beyond", {60.0f, 61.0f}, 45.0f, 85.0f, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoiseStats s = Stats(c.levels, 1772294400, 5, c.low, c.high);
        const double total = double(c.levels.size());
        EXPECT_EQ(s.aboveHigh.count, c.above);
        EXPECT_EQ(s.aboveHigh.seconds, 5 * c.above);
        EXPECT_DOUBLE_EQ(s.aboveHigh.share, c.above / total);
        EXPECT_EQ(s.episodesAboveHigh, c.episodes);
        EXPECT_EQ(s.belowLow.count, c.below);
        EXPECT_EQ(s.belowLow.seconds, 5 * c.below);
        EXPECT_DOUBLE_EQ(s.belowLow.share, c.below / total);
    }
}

// Each run above the high limit with its first reading's time, its readings × interval and its
// loudest reading; a reading more than an interval after the one before starts a new run.
TEST(NoiseStats, EpisodesWithStartDurationAndLoudest)
{
    struct Episode {
        int first; // index of the first reading
        int readings;
        float lmax;
    };
    struct Case {
        const char *name;
        std::vector<float> levels;
        std::vector<int> steps; // seconds from each reading to the next; empty: the interval
        std::vector<Episode> episodes;
    };
    const int interval = 60;
    const Case cases[] = {
        {"none", {60.0f, 85.0f, 61.0f}, {}, {}},
        {"one of one reading", {60.0f, 85.1f, 61.0f}, {}, {{1, 1, 85.1f}}},
        {"two, the second at the end", {90.0f, 95.5f, 85.0f, 60.0f, 86.0f, 99.0f}, {}, {{0, 2, 95.5f}, {4, 2, 99.0f}}},
        {"all above", {86.0f, 87.0f, 88.0f}, {}, {{0, 3, 88.0f}}},
        // A gap between two recordings of a survey ends a run; readings an interval apart do not,
        // nor do polls up to half an interval late.
        {"a gap splits", {90.0f, 91.0f, 92.0f, 93.0f}, {60, 91, 60}, {{0, 2, 91.0f}, {2, 2, 93.0f}}},
        {"exactly an interval", {90.0f, 91.0f, 92.0f}, {60, 60}, {{0, 3, 92.0f}}},
        {"half an interval late", {90.0f, 91.0f, 92.0f}, {90, 30}, {{0, 3, 92.0f}}},
        {"a gap below the limit", {90.0f, 60.0f, 92.0f}, {3600, 3600}, {{0, 1, 90.0f}, {2, 1, 92.0f}}},
    };
    const std::int64_t start = 1772294400;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> times = {start};
        for (std::size_t i = 1; i < c.levels.size(); ++i)
            times.push_back(times.back() + (c.steps.empty() ? interval : c.steps[i - 1]));
        const std::optional<NoiseStats> s = ComputeNoiseStats(times, c.levels, interval, 45.0f, 85.0f, {}, TimeBase::Pc);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->episodes.size(), c.episodes.size());
        EXPECT_EQ(s->episodesAboveHigh, int(c.episodes.size()));
        for (std::size_t e = 0; e < c.episodes.size(); ++e) {
            EXPECT_EQ(s->episodes[e].start, times[std::size_t(c.episodes[e].first)]);
            EXPECT_EQ(s->episodes[e].seconds, std::int64_t(c.episodes[e].readings) * interval);
            EXPECT_EQ(s->episodes[e].lmax, c.episodes[e].lmax);
        }
    }
}

// A second of slack at least: the PC polls every second on a timer that ticks late, and a
// reading's time is cut to the second.
TEST(NoiseStats, ReadingsAdjoinWithinHalfAnInterval)
{
    struct Case {
        int interval;
        std::int64_t step;
        bool adjoin;
    };
    const Case cases[] = {
        {1, 0, true}, {1, 1, true}, {1, 2, true}, {1, 3, false},
        {2, 3, true}, {2, 4, false},
        {10, 15, true}, {10, 16, false},
        {3600, 5400, true}, {3600, 5401, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadingsAdjoin(1772294400, 1772294400 + c.step, c.interval), c.adjoin)
            << c.interval << " s, " << c.step << " s later";
}

TEST(NoiseStats, NothingToSummarise)
{
    const std::vector<std::int64_t> times = {1772294400, 1772294410, 1772294420};
    const std::vector<float> levels = {60.0f, 70.0f};
    EXPECT_FALSE(ComputeNoiseStats({}, {}, 10, 45.0f, 85.0f, {}, TimeBase::Pc).has_value());
    EXPECT_FALSE(ComputeNoiseStats(times, {}, 10, 45.0f, 85.0f, {}, TimeBase::Pc).has_value());
    // Spans of different lengths: the shorter decides.
    const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, 10, 45.0f, 85.0f, {}, TimeBase::Pc);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(s->lastTime, 1772294410);
}

// A whole Shanghai day, one reading an hour from 00:00: the day readings alternate 57 and 63 dB,
// the evening ones are 60 dB and the night ones 50 dB (one row of the table).
//   Ld = 10·log10((10^5.7 + 10^6.3) / 2) = 10·log10((501187 + 1995262) / 2) = 10·log10(1248225) = 60.963
//   Le = 60, Ln = 50
//   Lden = 10·log10((12 · 1248225 + 4 · 10^6.5 + 8 · 10^6) / 24)
//        = 10·log10((14978700 + 12649111 + 8000000) / 24) = 10·log10(1484492) = 61.716
TEST(NoiseStats, DayEveningNightLevelsWithPenalties)
{
    TzGuard zone("Asia/Shanghai");
    struct Case {
        const char *name;
        float day1, day2, evening, night;
        double ld, le, ln, lden;
    };
    const Case cases[] = {
        // The penalties bring evening and night up to the day's 60 dB.
        {"penalties even out", 60.0f, 60.0f, 55.0f, 50.0f, 60.0, 55.0, 50.0, 60.0},
        {"a mixed day", 57.0f, 63.0f, 60.0f, 50.0f, 60.963, 60.0, 50.0, 61.716},
        // (12 · 10^6 + 4 · 10^6.5 + 8 · 10^7) / 24 = 104649111 / 24 = 4360380 → 66.395
        {"a level day and night", 60.0f, 60.0f, 60.0f, 60.0f, 60.0, 60.0, 60.0, 66.395},
    };
    const std::int64_t midnight = At(2026, 3, 1, 0, 0, 0, 8 * 60);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> levels;
        for (int hour = 0; hour < 24; ++hour)
            levels.push_back(hour >= 7 && hour < 19 ? (hour % 2 ? c.day2 : c.day1)
                             : hour >= 19 && hour < 23 ? c.evening
                                                       : c.night);
        const NoiseStats s = Stats(levels, midnight, 3600);
        ASSERT_TRUE(s.lday && s.levening && s.lnight && s.lden);
        EXPECT_NEAR(*s.lday, c.ld, 1e-3);
        EXPECT_NEAR(*s.levening, c.le, 1e-3);
        EXPECT_NEAR(*s.lnight, c.ln, 1e-3);
        EXPECT_NEAR(*s.lden, c.lden, 1e-3);
        ASSERT_EQ(s.hourly.size(), 24u);
        EXPECT_EQ(s.hourly[7].start, midnight + 7 * 3600);
        EXPECT_EQ(s.hourly[7].count, 1);
        EXPECT_NEAR(s.hourly[7].leq, c.day2, 1e-4);
    }

    // Without evening readings there is no Lden.
    const NoiseStats dayOnly = Stats({60.0f, 61.0f}, midnight + 8 * 3600, 60);
    EXPECT_TRUE(dayOnly.lday);
    EXPECT_FALSE(dayOnly.levening || dayOnly.lnight || dayOnly.lden);
}

// Which period a single reading falls in, by the local clock of its zone.
TEST(NoiseStats, PeriodsFollowTheLocalClock)
{
    enum Period { Day, Evening, Night };
    struct Case {
        const char *zone;
        std::int64_t t;
        Period period;
        const char *name;
    };
    const Case cases[] = {
        {"Asia/Shanghai", At(2026, 3, 1, 6, 59, 59, 480), Night, "06:59:59"},
        {"Asia/Shanghai", At(2026, 3, 1, 7, 0, 0, 480), Day, "07:00:00"},
        {"Asia/Shanghai", At(2026, 3, 1, 18, 59, 59, 480), Day, "18:59:59"},
        {"Asia/Shanghai", At(2026, 3, 1, 19, 0, 0, 480), Evening, "19:00:00"},
        {"Asia/Shanghai", At(2026, 3, 1, 22, 59, 59, 480), Evening, "22:59:59"},
        {"Asia/Shanghai", At(2026, 3, 1, 23, 0, 0, 480), Night, "23:00:00"},
        // The same UTC hours either side of the change to summer time on 29 March.
        {"Europe/Berlin", Utc(2026, 3, 28, 5, 30, 0), Night, "06:30 CET"},
        {"Europe/Berlin", Utc(2026, 3, 29, 5, 30, 0), Day, "07:30 CEST"},
        {"Europe/Berlin", Utc(2026, 3, 28, 17, 30, 0), Day, "18:30 CET"},
        {"Europe/Berlin", Utc(2026, 3, 29, 17, 30, 0), Evening, "19:30 CEST"},
        {"Europe/Berlin", Utc(2026, 3, 28, 21, 30, 0), Evening, "22:30 CET"},
        {"Europe/Berlin", Utc(2026, 3, 29, 21, 30, 0), Night, "23:30 CEST"},
        // Half an hour off the UTC hours: +10:30 in winter, +11 in summer.
        {"Australia/Lord_Howe", At(2026, 6, 15, 6, 59, 59, 630), Night, "06:59:59 +1030"},
        {"Australia/Lord_Howe", At(2026, 6, 15, 7, 0, 0, 630), Day, "07:00:00 +1030"},
        {"Australia/Lord_Howe", At(2026, 12, 15, 22, 59, 59, 660), Evening, "22:59:59 +11"},
        {"Australia/Lord_Howe", At(2026, 12, 15, 23, 0, 0, 660), Night, "23:00:00 +11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.name);
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        const NoiseStats s = Stats({64.2f}, c.t);
        EXPECT_EQ(s.lday.has_value(), c.period == Day);
        EXPECT_EQ(s.levening.has_value(), c.period == Evening);
        EXPECT_EQ(s.lnight.has_value(), c.period == Night);
    }
}

// Local wall-clock seconds of t from the platform's fields, worked out without the code under test.
std::int64_t PlatformWallTime(std::int64_t t)
{
    std::tm f{};
    EXPECT_TRUE(LocalFields(t, f));
    return CivilUtcSeconds(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
}

struct Change {
    const char *zone;
    std::int64_t at; // the first second on the new offset
};

// Both changes of each zone in 2026: an hour each way in Berlin, half an hour in Lord Howe.
const Change kChanges[] = {
    {"Europe/Berlin", Utc(2026, 3, 29, 1, 0, 0)},
    {"Europe/Berlin", Utc(2026, 10, 25, 1, 0, 0)},
    {"Australia/Lord_Howe", Utc(2026, 4, 4, 15, 0, 0)},
    {"Australia/Lord_Howe", Utc(2026, 10, 3, 15, 30, 0)},
};

TEST(LocalClock, AgreesWithThePlatformAcrossOffsetChanges)
{
    for (const Change &c : kChanges) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.at));
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        ASSERT_NE(PlatformWallTime(c.at - 1) + 1, PlatformWallTime(c.at)); // the change is where it is said to be
        // Every second next to the change, then a day and a half each side in steps that
        // meet every second of the minute; forwards, and backwards on a fresh clock.
        std::vector<std::int64_t> times;
        for (std::int64_t t = c.at - 5; t <= c.at + 5; ++t)
            times.push_back(t);
        for (std::int64_t t = c.at - 36 * 3600; t <= c.at + 36 * 3600; t += 7)
            times.push_back(t);
        LocalClock forwards, backwards;
        for (std::int64_t t : times)
            ASSERT_EQ(forwards.WallTime(t), PlatformWallTime(t)) << t;
        for (auto t = times.rbegin(); t != times.rend(); ++t)
            ASSERT_EQ(backwards.WallTime(*t), PlatformWallTime(*t)) << *t;
    }
}

TEST(NoiseStats, HourlySeriesAcrossOffsetChanges)
{
    struct Hour {
        std::int64_t start;
        int count;
    };
    struct Case {
        const char *name;
        const char *zone;
        std::int64_t first, last; // a reading every 10 minutes
        std::vector<Hour> hours;
    };
    const Case cases[] = {
        // 01:30 CEST .. 03:30 CET: 02:00-02:59 comes twice, first on summer time.
        {"Berlin, back to winter time", "Europe/Berlin", Utc(2026, 10, 24, 23, 30, 0), Utc(2026, 10, 25, 2, 30, 0),
         {{Utc(2026, 10, 24, 23, 0, 0), 3}, {Utc(2026, 10, 25, 0, 0, 0), 6}, {Utc(2026, 10, 25, 1, 0, 0), 6},
          {Utc(2026, 10, 25, 2, 0, 0), 4}}},
        // 01:30 CET .. 03:30 CEST: no 02:00.
        {"Berlin, on to summer time", "Europe/Berlin", Utc(2026, 3, 29, 0, 30, 0), Utc(2026, 3, 29, 1, 30, 0),
         {{Utc(2026, 3, 29, 0, 0, 0), 3}, {Utc(2026, 3, 29, 1, 0, 0), 4}}},
        // 01:00 +11 .. 02:30 +1030: 01:30-01:59 comes twice; its second hour starts at 01:00 +1030.
        {"Lord Howe, back half an hour", "Australia/Lord_Howe", Utc(2026, 4, 4, 14, 0, 0), Utc(2026, 4, 4, 16, 0, 0),
         {{Utc(2026, 4, 4, 14, 0, 0), 6}, {Utc(2026, 4, 4, 14, 30, 0), 3}, {Utc(2026, 4, 4, 15, 30, 0), 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        const std::size_t n = std::size_t((c.last - c.first) / 600 + 1);
        const NoiseStats s = Stats(std::vector<float>(n, 55.5f), c.first, 600);
        ASSERT_EQ(s.hourly.size(), c.hours.size());
        for (std::size_t h = 0; h < c.hours.size(); ++h) {
            EXPECT_EQ(s.hourly[h].start, c.hours[h].start) << h;
            EXPECT_EQ(s.hourly[h].count, c.hours[h].count) << h;
            EXPECT_NEAR(s.hourly[h].leq, 55.5, 1e-9) << h;
        }
        EXPECT_TRUE(s.lnight && !s.lday && !s.levening);
    }
}

// Three days a minute apart around each change: every reading's hour and period as the
// platform's local fields give them, reading by reading.
TEST(NoiseStats, HourlySeriesAndPeriodsMatchThePlatformReadingByReading)
{
    for (const Change &c : kChanges) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.at));
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        std::vector<std::int64_t> times;
        std::vector<float> levels;
        for (std::int64_t t = c.at - 36 * 3600 + 17; t <= c.at + 36 * 3600; t += 60) {
            times.push_back(t);
            levels.push_back(float(400 + times.size() % 300) / 10.0f);
        }
        struct Hour {
            std::int64_t start;
            double energy;
            int count;
        };
        std::vector<Hour> hours;
        double sums[3] = {}; // day, evening, night
        int counts[3] = {};
        for (std::size_t i = 0; i < times.size(); ++i) {
            std::tm f{};
            ASSERT_TRUE(LocalFields(times[i], f));
            const std::int64_t start = times[i] - f.tm_min * 60 - f.tm_sec;
            if (hours.empty() || hours.back().start != start)
                hours.push_back({start, 0.0, 0});
            hours.back().energy += std::pow(10.0, levels[i] / 10.0);
            ++hours.back().count;
            const int period = f.tm_hour >= 7 && f.tm_hour < 19 ? 0 : f.tm_hour >= 19 && f.tm_hour < 23 ? 1 : 2;
            sums[period] += std::pow(10.0, levels[i] / 10.0);
            ++counts[period];
        }
        const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, 60, 45.0f, 85.0f, {}, TimeBase::Pc);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->hourly.size(), hours.size());
        for (std::size_t h = 0; h < hours.size(); ++h) {
            EXPECT_EQ(s->hourly[h].start, hours[h].start) << h;
            EXPECT_EQ(s->hourly[h].count, hours[h].count) << h;
            EXPECT_NEAR(s->hourly[h].leq, 10.0 * std::log10(hours[h].energy / hours[h].count), 1e-9) << h;
        }
        const std::optional<double> periods[3] = {s->lday, s->levening, s->lnight};
        for (int p = 0; p < 3; ++p) {
            ASSERT_TRUE(periods[p]) << p;
            EXPECT_NEAR(*periods[p], 10.0 * std::log10(sums[p] / counts[p]), 1e-9) << p;
        }
    }
}

TEST(NoiseStats, HourlySeriesIsInTimeOrderWhateverTheReadingOrder)
{
    TzGuard zone("Asia/Shanghai");
    const std::int64_t h = At(2026, 3, 1, 10, 0, 0, 480);
    const std::vector<std::int64_t> times = {h + 3600, h + 10, h + 7300, h + 20, h + 3700};
    const std::vector<float> levels = {60.0f, 50.0f, 40.0f, 60.0f, 60.0f};
    const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, 10, 45.0f, 85.0f, {}, TimeBase::Pc);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->hourly.size(), 3u);
    const HourlyLeq expected[] = {{h, 57.4036, 2}, {h + 3600, 60.0, 2}, {h + 7200, 40.0, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s->hourly[i].start, expected[i].start) << i;
        EXPECT_EQ(s->hourly[i].count, expected[i].count) << i;
        EXPECT_NEAR(s->hourly[i].leq, expected[i].leq, 1e-4) << i;
    }
}

} // namespace
