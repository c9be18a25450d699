// Limits per period: every figure against one worked out by hand from crafted readings.

#include "AssessmentFixture.h"
#include "PeriodLimits.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr AssessmentPeriods kPeriods{7, 19, 23};
constexpr std::int64_t kMarch1 = 19783; // days since 1970 of 2024-03-01

PeriodLimitSet DayLimit(double day)
{
    PeriodLimitSet l;
    l.day = day;
    return l;
}

TEST(PeriodLimits, MarginAndVerdictAtTheLimit)
{
    // The day period wholly covered at one level: the margin is level - limit to 0.1 dB, and only
    // a margin above 0 exceeds.
    struct Row {
        float level;
        double limit;
        double margin;
        LimitVerdict verdict;
    };
    const Row rows[] = {
        {55.0f, 55.0, 0.0, LimitVerdict::Within},   {55.1f, 55.0, 0.1, LimitVerdict::Exceeds},
        {54.9f, 55.0, -0.1, LimitVerdict::Within},  {55.0f, 54.9, 0.1, LimitVerdict::Exceeds},
        {55.0f, 55.1, -0.1, LimitVerdict::Within},  {70.0f, 45.0, 25.0, LimitVerdict::Exceeds},
    };
    for (const Row &row : rows) {
        CraftedReadings c;
        c.Run(Wall(2024, 3, 1, 7), 720, 60, row.level);
        const LimitsAssessment a = AssessLimits(c.View(), DayLimit(row.limit), kPeriods);
        ASSERT_EQ(a.periods.size(), 1u) << row.level;
        const PeriodVerdict &v = a.periods[0];
        EXPECT_EQ(v.day, kMarch1);
        EXPECT_EQ(v.period, AssessmentPeriod::Day);
        EXPECT_EQ(v.seconds, 43200);
        EXPECT_EQ(v.covered, 43200);
        EXPECT_NEAR(*v.level, row.level, 1e-4);
        ASSERT_TRUE(v.margin) << row.level << " " << row.limit;
        EXPECT_DOUBLE_EQ(*v.margin, row.margin) << row.level << " " << row.limit;
        EXPECT_EQ(v.verdict, row.verdict) << row.level << " " << row.limit;
        EXPECT_EQ(a.exceeding, row.verdict == LimitVerdict::Exceeds ? 1 : 0);
        EXPECT_DOUBLE_EQ(*a.worstMargin, row.margin);
    }
}

TEST(PeriodLimits, HalfCoveredGivesAVerdictLessDoesNot)
{
    // Day 07-19 is 43200 s: 360 readings of 60 s cover exactly half. Evening 19-23 is 14400 s: one
    // reading of an hour and 3600 of a second cover half, at 10 lg((3600·10^6 + 3600·10^5) / 7200)
    // = 57.404 dB.
    struct Row {
        CraftedReadings readings;
        PeriodLimitSet limits;
        AssessmentPeriod period;
        std::int64_t covered;
        double level;
        LimitVerdict verdict;
    };
    PeriodLimitSet evening;
    evening.evening = 50.0;
    std::vector<Row> rows;
    rows.push_back({CraftedReadings().Run(Wall(2024, 3, 1, 7), 360, 60, 56.0f), DayLimit(55), AssessmentPeriod::Day, 21600,
                    56.0, LimitVerdict::Exceeds});
    rows.push_back({CraftedReadings().Run(Wall(2024, 3, 1, 7), 359, 60, 56.0f), DayLimit(55), AssessmentPeriod::Day, 21540,
                    56.0, LimitVerdict::Incomplete});
    rows.push_back({CraftedReadings().Run(Wall(2024, 3, 1, 19), 1, 3600, 60.0f).Run(Wall(2024, 3, 1, 20), 3600, 1, 50.0f),
                    evening, AssessmentPeriod::Evening, 7200, 57.404, LimitVerdict::Exceeds});
    rows.push_back({CraftedReadings().Run(Wall(2024, 3, 1, 19), 1, 3600, 60.0f).Run(Wall(2024, 3, 1, 20), 3599, 1, 50.0f),
                    evening, AssessmentPeriod::Evening, 7199, 57.404, LimitVerdict::Incomplete});
    // A reading stands for its interval but not beyond its period's end: an hour's reading at
    // 18:30 covers only the day's last half hour.
    rows.push_back({CraftedReadings().Run(Wall(2024, 3, 1, 7), 330, 60, 50.0f).Run(Wall(2024, 3, 1, 18, 30), 1, 3600, 50.0f),
                    DayLimit(55), AssessmentPeriod::Day, 19800 + 1800, 50.0, LimitVerdict::Within});
    for (const Row &row : rows) {
        const LimitsAssessment a = AssessLimits(row.readings.View(), row.limits, kPeriods);
        ASSERT_EQ(a.periods.size(), 1u);
        const PeriodVerdict &v = a.periods[0];
        EXPECT_EQ(v.period, row.period);
        EXPECT_EQ(v.covered, row.covered);
        EXPECT_NEAR(*v.level, row.level, 5e-4);
        EXPECT_EQ(v.verdict, row.verdict);
        EXPECT_EQ(v.margin.has_value(), row.verdict != LimitVerdict::Incomplete);
    }
}

TEST(PeriodLimits, NightBelongsToTheDayItStartsAndPeriodsRunFromFirstToLast)
{
    // 08:00 on the 1st to 06:50 on the 2nd, every 10 min: day (11 h of 12, level 60), evening
    // (4 h, 52), night from 23:00 to 06:50 (48 readings, 40), all on the 1st. A reading at
    // 08:00 on the 2nd opens the 2nd's day period, too little to judge.
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 8), 66, 600, 60.0f).Run(Wall(2024, 3, 1, 19), 24, 600, 52.0f).Run(Wall(2024, 3, 1, 23), 48, 600, 40.0f);
    c.Run(Wall(2024, 3, 2, 8), 1, 600, 70.0f);
    PeriodLimitSet l{55.0, 50.0, 45.0, {}, {}, {}};
    const LimitsAssessment a = AssessLimits(c.View(), l, kPeriods);
    ASSERT_EQ(a.periods.size(), 4u);
    const struct {
        std::int64_t day;
        AssessmentPeriod period;
        double margin;
        LimitVerdict verdict;
    } want[] = {{kMarch1, AssessmentPeriod::Day, 5.0, LimitVerdict::Exceeds},
                {kMarch1, AssessmentPeriod::Evening, 2.0, LimitVerdict::Exceeds},
                {kMarch1, AssessmentPeriod::Night, -5.0, LimitVerdict::Within},
                {kMarch1 + 1, AssessmentPeriod::Day, 0.0, LimitVerdict::Incomplete}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(a.periods[k].day, want[k].day) << k;
        EXPECT_EQ(a.periods[k].period, want[k].period) << k;
        EXPECT_EQ(a.periods[k].verdict, want[k].verdict) << k;
        if (want[k].verdict != LimitVerdict::Incomplete) {
            EXPECT_DOUBLE_EQ(*a.periods[k].margin, want[k].margin) << k;
        }
    }
    EXPECT_EQ(a.periods[2].covered, 28800);
    EXPECT_NEAR(*a.periods[3].level, 70.0, 1e-4);
    EXPECT_EQ(a.exceeding, 2);
    EXPECT_DOUBLE_EQ(*a.worstMargin, 5.0);
}

TEST(PeriodLimits, ExcludedSpansAndPlacesAreLeftOut)
{
    // 07-13 at 80 dB, 13-19 at 50 dB: with the loud half excluded, 50 dB over exactly half the
    // period; a minute more excluded and the period is incomplete. A predicate by place leaves
    // out what it names the same way.
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 7), 360, 60, 80.0f).Run(Wall(2024, 3, 1, 13), 360, 60, 50.0f);
    AssessmentReadings r = c.View();
    EXPECT_NEAR(*AssessLimits(r, DayLimit(55), kPeriods).periods[0].level, 77.0, 0.02);

    const TimeSpan half[] = {{Wall(2024, 3, 1, 7), Wall(2024, 3, 1, 13)}};
    r.excluded = TimeSpanSet(half);
    PeriodVerdict v = AssessLimits(r, DayLimit(55), kPeriods).periods[0];
    EXPECT_NEAR(*v.level, 50.0, 1e-4);
    EXPECT_DOUBLE_EQ(*v.margin, -5.0);
    EXPECT_EQ(v.verdict, LimitVerdict::Within);

    // Spans that overlap, one inside another, given out of order.
    const TimeSpan more[] = {{Wall(2024, 3, 1, 9), Wall(2024, 3, 1, 13, 1)},
                             {Wall(2024, 3, 1, 7), Wall(2024, 3, 1, 10)},
                             {Wall(2024, 3, 1, 9, 30), Wall(2024, 3, 1, 9, 40)}};
    r.excluded = TimeSpanSet(more);
    v = AssessLimits(r, DayLimit(55), kPeriods).periods[0];
    EXPECT_EQ(v.covered, 21540);
    EXPECT_EQ(v.verdict, LimitVerdict::Incomplete);

    r.excluded = TimeSpanSet();
    r.excludedAt = [](std::size_t i) { return i < 360; };
    EXPECT_NEAR(*AssessLimits(r, DayLimit(55), kPeriods).periods[0].level, 50.0, 1e-4);

    // Everything excluded: nothing to list.
    r.excludedAt = [](std::size_t) { return true; };
    EXPECT_TRUE(AssessLimits(r, DayLimit(55), kPeriods).periods.empty());
}

TEST(PeriodLimits, NightLastsItsRealTimeAcrossAChangeOfClock)
{
    // In Berlin the night of 26 October 2024 (23:00 to 07:00 local) lasts 9 h, that of 30 March
    // 7 h: half of each is 16200 s and 12600 s. A night at the nominal 8 h would judge 15600 s.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    struct Row {
        std::int64_t start; // 23:00 local
        int readings;
        std::int64_t seconds;
        LimitVerdict verdict;
        std::int64_t day;
    };
    const std::int64_t october26 = Wall(2024, 10, 26, 0) / 86400, march30 = Wall(2024, 3, 30, 0) / 86400;
    const std::int64_t autumn = CivilUtcSeconds(2024, 10, 26, 21, 0, 0); // 23:00 CEST
    const std::int64_t spring = CivilUtcSeconds(2024, 3, 30, 22, 0, 0);  // 23:00 CET
    const Row rows[] = {{autumn, 270, 32400, LimitVerdict::Within, october26},
                        {autumn, 260, 32400, LimitVerdict::Incomplete, october26},
                        {autumn, 540, 32400, LimitVerdict::Within, october26},
                        {spring, 210, 25200, LimitVerdict::Within, march30},
                        {spring, 209, 25200, LimitVerdict::Incomplete, march30}};
    PeriodLimitSet l;
    l.night = 45.0;
    for (const Row &row : rows) {
        CraftedReadings c;
        c.Run(row.start, row.readings, 60, 40.0f);
        const LimitsAssessment a = AssessLimits(c.View(TimeBase::Pc), l, kPeriods);
        ASSERT_EQ(a.periods.size(), 1u) << row.readings;
        EXPECT_EQ(a.periods[0].seconds, row.seconds) << row.readings;
        EXPECT_EQ(a.periods[0].verdict, row.verdict) << row.readings;
        EXPECT_EQ(a.periods[0].day, row.day) << row.readings;
    }
}

TEST(PeriodLimits, LdenLnightAndTheNightMaximum)
{
    // One whole day at hourly readings: day 60, evening 55, night 50 (and one night reading at
    // 60.1, one at 60.0). Lden = 10 lg((12·10^6 + 4·10^6 + 8·10^6) / 24) = 60.0 before the two
    // loud night readings; with them the night is 10 lg((6·10^5 + 10^6.01 + 10^6) / 8).
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 7), 12, 3600, 60.0f).Run(Wall(2024, 3, 1, 19), 4, 3600, 55.0f).Run(Wall(2024, 3, 1, 23), 8, 3600, 50.0f);
    PeriodLimitSet l;
    l.lden = 59.9;
    l.lnight = 50.0;
    LimitsAssessment a = AssessLimits(c.View(), l, kPeriods);
    EXPECT_TRUE(a.periods.empty());
    EXPECT_NEAR(*a.lden->level, 60.0, 1e-4);
    EXPECT_DOUBLE_EQ(*a.lden->margin, 0.1);
    EXPECT_EQ(a.lden->verdict, LimitVerdict::Exceeds);
    EXPECT_DOUBLE_EQ(*a.lnight->margin, 0.0);
    EXPECT_EQ(a.lnight->verdict, LimitVerdict::Within);
    EXPECT_FALSE(a.nightMax);

    c.levels[16] = 60.1f;
    c.levels[17] = 60.0f;
    c.levels[0] = 75.0f; // the day's loudest is no night maximum
    l.nightMax = 60.0;
    a = AssessLimits(c.View(), l, kPeriods);
    const double night = 10.0 * std::log10((6 * 1e5 + std::pow(10.0, 6.01) + 1e6) / 8.0);
    EXPECT_NEAR(*a.lnight->level, night, 1e-4);
    EXPECT_EQ(a.aboveNightMax, 1);
    EXPECT_EQ(a.nightReadings, 8); // the eight hourly readings from 23:00
    ASSERT_EQ(a.aboveNightMaxReadings.size(), 1u);
    EXPECT_EQ(a.aboveNightMaxReadings[0].time, Wall(2024, 3, 1, 23));
    EXPECT_FLOAT_EQ(a.aboveNightMaxReadings[0].level, 60.1f);

    // Without a night reading there is no Lden to judge.
    CraftedReadings day;
    day.Run(Wall(2024, 3, 1, 7), 12, 3600, 60.0f);
    a = AssessLimits(day.View(), l, kPeriods);
    EXPECT_FALSE(a.lden->level);
    EXPECT_EQ(a.lden->verdict, LimitVerdict::Incomplete);
}

TEST(PeriodLimits, OneReadingAndNone)
{
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 12), 1, 60, 58.0f);
    const LimitsAssessment a = AssessLimits(c.View(), DayLimit(55), kPeriods);
    ASSERT_EQ(a.periods.size(), 1u);
    EXPECT_EQ(a.periods[0].covered, 60);
    EXPECT_NEAR(*a.periods[0].level, 58.0, 1e-4);
    EXPECT_EQ(a.periods[0].verdict, LimitVerdict::Incomplete);
    EXPECT_EQ(a.exceeding, 0);
    EXPECT_FALSE(a.worstMargin);
    EXPECT_TRUE(AssessLimits(CraftedReadings().View(), DayLimit(55), kPeriods).periods.empty());
}

TEST(PeriodLimits, ParsesTheLimitsOption)
{
    const std::optional<PeriodLimitSet> all = ParsePeriodLimits("day=55,evening=50,night=45,lden=55.5,lnight=45,nightmax=60");
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (PeriodLimitSet{55.0, 50.0, 45.0, 55.5, 45.0, 60.0}));
    EXPECT_EQ(PeriodLimitsSetting(*all), "day=55.0,evening=50.0,night=45.0,lden=55.5,lnight=45.0,nightmax=60.0");
    EXPECT_EQ(ParsePeriodLimits("night=40"), (PeriodLimitSet{{}, {}, 40.0, {}, {}, {}}));
    for (const char *bad : {"", "day=55,day=50", "dawn=50", "day=201", "day=55.25", "day=", "day=55,", "Day=55", "day=-5"})
        EXPECT_FALSE(ParsePeriodLimits(QString::fromLatin1(bad))) << bad;
}

} // namespace
