// The assessments taken a reading at a time give what the rules over all the readings give.

#include "AssessmentFixture.h"
#include "BackgroundRatingAccumulator.h"
#include "OccupationalNoiseAccumulator.h"
#include "PeriodLimitsAccumulator.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Feeds the same crafted readings to two implementations and requires equal results: an
// accumulator takes them one Add at a time, while a rule function gets them all at once. Tables of
// cases build the readings, and a compare function runs both sides with the same limits or
// corrections, periods, time base and weighting. The ExpectSame overloads then walk the result
// structures field by field, allowing a small tolerance on chosen computed figures and demanding
// equality elsewhere. Times are in seconds, and each reading carries its own interval.
constexpr AssessmentPeriods kPeriods{7, 19, 23};

// Sums kept against the loudest so far round differently from those against the loudest of all.
constexpr double kLevelTolerance = 1e-9;

// Two empty values agree; one empty and one filled do not. The ASSERT macros return from the
// function they stand in, so these helpers must return void, and a failure here ends only this
// helper while its caller goes on to the next field.
void ExpectNear(const std::optional<double> &a, const std::optional<double> &b, const char *what)
{
    // Has to stop here on a mismatch: with a filled and b empty, the lines below would read an
    // optional that holds nothing.
    ASSERT_EQ(a.has_value(), b.has_value()) << what;
    if (a) {
        EXPECT_NEAR(*a, *b, kLevelTolerance) << what;
    }
}

// Only the level gets the tolerance. Limit, margin and verdict must match exactly, so a rounding
// difference large enough to alter any of them still fails.
void ExpectSame(const SpanVerdict &a, const SpanVerdict &b, const char *what)
{
    ExpectNear(a.level, b.level, what);
    EXPECT_EQ(a.limit, b.limit) << what;
    EXPECT_EQ(a.margin, b.margin) << what;
    EXPECT_EQ(a.verdict, b.verdict) << what;
}

void ExpectSame(const LimitsAssessment &a, const LimitsAssessment &b)
{
    EXPECT_EQ(a.weighting, b.weighting);
    // Ends the comparison when the lists differ in length, because the loop indexes b by a's size.
    ASSERT_EQ(a.periods.size(), b.periods.size());
    for (std::size_t k = 0; k < a.periods.size(); ++k) {
        const PeriodVerdict &p = a.periods[k], &q = b.periods[k];
        EXPECT_EQ(p.day, q.day) << k;
        EXPECT_EQ(p.period, q.period) << k;
        EXPECT_EQ(p.seconds, q.seconds) << k;
        EXPECT_EQ(p.covered, q.covered) << k;
        ExpectNear(p.level, q.level, "period level");
        EXPECT_EQ(p.limit, q.limit) << k;
        EXPECT_EQ(p.margin, q.margin) << k;
        EXPECT_EQ(p.verdict, q.verdict) << k;
    }
    EXPECT_EQ(a.exceeding, b.exceeding);
    EXPECT_EQ(a.worstMargin, b.worstMargin);
    ASSERT_EQ(a.lden.has_value(), b.lden.has_value());
    if (a.lden)
        ExpectSame(*a.lden, *b.lden, "lden");
    ASSERT_EQ(a.lnight.has_value(), b.lnight.has_value());
    if (a.lnight)
        ExpectSame(*a.lnight, *b.lnight, "lnight");
    EXPECT_EQ(a.nightMax, b.nightMax);
    EXPECT_EQ(a.aboveNightMax, b.aboveNightMax);
    EXPECT_EQ(a.nightReadings, b.nightReadings);
    ASSERT_EQ(a.aboveNightMaxReadings.size(), b.aboveNightMaxReadings.size());
    // The listed times and levels are compared exactly, without the tolerance given to the period
    // levels.
    for (std::size_t k = 0; k < a.aboveNightMaxReadings.size(); ++k) {
        EXPECT_EQ(a.aboveNightMaxReadings[k].time, b.aboveNightMaxReadings[k].time) << k;
        EXPECT_EQ(a.aboveNightMaxReadings[k].level, b.aboveNightMaxReadings[k].level) << k;
    }
}

void ExpectSame(const DoseFigure &a, const DoseFigure &b, const char *what)
{
    // The tolerance is relative above a dose of 1 and absolute below it: a dose of 250 may differ
    // by 2.5e-7, a dose of 0.2 by 1e-9.
    EXPECT_NEAR(a.dose, b.dose, 1e-9 * std::max(1.0, std::abs(b.dose))) << what;
    ExpectNear(a.twa, b.twa, what);
    ASSERT_EQ(a.projectedDose.has_value(), b.projectedDose.has_value()) << what;
    if (a.projectedDose) {
        EXPECT_NEAR(*a.projectedDose, *b.projectedDose, 1e-9 * std::max(1.0, std::abs(*b.projectedDose))) << what;
    }
    EXPECT_EQ(a.seconds, b.seconds) << what;
}

void ExpectSame(const OccupationalNoise &a, const OccupationalNoise &b)
{
    EXPECT_EQ(a.refusal, b.refusal);
    EXPECT_EQ(a.fast, b.fast);
    ExpectSame(a.oshaPel, b.oshaPel, "pel");
    ExpectSame(a.oshaHc, b.oshaHc, "hc");
    ExpectSame(a.niosh, b.niosh, "niosh");
    ExpectNear(a.laeq, b.laeq, "laeq");
    ExpectNear(a.lex8h, b.lex8h, "lex8h");
    EXPECT_EQ(a.seconds, b.seconds);
    ASSERT_EQ(a.verdicts.size(), b.verdicts.size());
    for (std::size_t k = 0; k < a.verdicts.size(); ++k) {
        EXPECT_EQ(a.verdicts[k].rule, b.verdicts[k].rule);
        EXPECT_EQ(a.verdicts[k].reached, b.verdicts[k].reached) << a.verdicts[k].rule.toStdString();
    }
}

struct Case {
    const char *name;
    std::function<void(CraftedReadings &)> make;
    // The defaults let a row stop after its function; only rows about another clock or weighting
    // spell these out.
    TimeBase base = TimeBase::Instrument;
    LevelWeighting weighting = LevelWeighting::A;
};

// Every limit, so that every figure is compared.
PeriodLimitSet AllLimits()
{
    PeriodLimitSet l;
    l.day = 55.0;
    l.evening = 50.0;
    l.night = 45.0;
    l.lden = 55.0;
    l.lnight = 45.0;
    l.nightMax = 60.0;
    return l;
}

// Runs one row through both accumulators and both rule functions. The readings go in as Run
// appended them, so a row must append its stretches in time order if it is to stand for a
// recording taken as it happens.
void CompareAll(const CraftedReadings &c, const Case &row, const PeriodLimitSet &limits)
{
    // Adds the row's name to every failure reported below, since the helpers print only a field's
    // label or an index.
    SCOPED_TRACE(row.name);
    AssessmentReadings r = c.View(row.base);
    // View does not set the weighting, so it is set here to match the accumulators; otherwise the
    // C-weighted row would compare two different inputs.
    r.weighting = row.weighting;
    PeriodLimitsAccumulator limitsAcc(limits, kPeriods, row.base, row.weighting);
    OccupationalNoiseAccumulator occupationalAcc(row.weighting, false);
    for (std::size_t i = 0; i < c.times.size(); ++i) {
        limitsAcc.Add(c.times[i], c.levels[i], c.intervals[i]);
        occupationalAcc.Add(c.levels[i], c.intervals[i]);
    }
    ExpectSame(limitsAcc.Result(), AssessLimits(r, limits, kPeriods));
    ExpectSame(occupationalAcc.Result(), AssessOccupational(r));
}

const Case kCases[] = {
    {"no reading", [](CraftedReadings &) {}},
    {"one reading", [](CraftedReadings &c) { c.Run(Wall(2024, 3, 1, 12), 1, 60, 52.3f); }},
    {"a reading at the evening's first second and the day's last",
     [](CraftedReadings &c) {
         // With the evening starting at 19, a one-second reading at 18:59:59 is the last of the
         // day and the one at 19:00:00 the first of the evening.
         c.Run(Wall(2024, 3, 1, 18, 59, 59), 1, 1, 70.0f);
         c.Run(Wall(2024, 3, 1, 19), 1, 1, 48.0f);
     }},
    {"a reading that runs past its period's end", [](CraftedReadings &c) { c.Run(Wall(2024, 3, 1, 22, 59, 30), 2, 60, 61.0f); }},
    {"across midnight: the night belongs to the day it starts",
     [](CraftedReadings &c) { c.Run(Wall(2024, 3, 1, 23, 50), 30, 60, 62.5f); }},
    {"levels rising, louder than all before",
     [](CraftedReadings &c) {
         // The 200 readings of ten minutes span 33 h 20 min, from 05:00 to 14:20 the next day, and
         // climb from 30.0 to 89.7 dB. Each is a new loudest, so a sum kept against the loudest so
         // far has to move its reference every time.
         for (int k = 0; k < 200; ++k)
             c.Run(Wall(2024, 3, 1, 5) + k * 600, 1, 600, 30.0f + 0.3f * float(k));
     }},
    {"days without readings between two", [](CraftedReadings &c) {
         // An hour on 1 March and an hour on 5 March, with nothing on the three days between.
         c.Run(Wall(2024, 3, 1, 8), 60, 60, 58.0f);
         c.Run(Wall(2024, 3, 5, 20), 60, 60, 41.0f);
     }},
    {"at the dose thresholds", [](CraftedReadings &c) {
         // An hour each at 0.1 dB under and exactly on 80 and 90 dB, so that a threshold tested
         // with the wrong comparison shows up in the dose.
         c.Run(Wall(2024, 3, 1, 9), 60, 60, 79.9f);
         c.Run(Wall(2024, 3, 1, 10), 60, 60, 80.0f);
         c.Run(Wall(2024, 3, 1, 11), 60, 60, 89.9f);
         c.Run(Wall(2024, 3, 1, 12), 60, 60, 90.0f);
     }},
    {"readings of other intervals and no seconds", [](CraftedReadings &c) {
         c.Run(Wall(2024, 3, 2, 6), 10, 1, 66.0f);
         // An interval of 0 puts all ten readings at 07:00:00 and gives them no duration, so their
         // 99 dB carries no weight in a sum over time.
         c.Run(Wall(2024, 3, 2, 7), 10, 0, 99.0f);
         c.Run(Wall(2024, 3, 2, 8), 10, 3600, 57.0f);
     }},
    {"a level that is not a number", [](CraftedReadings &c) {
         // NaN equals nothing, not even itself, so the comparisons would fail if it reached a
         // compared level on both sides. The row therefore also requires that the bad reading
         // leave no NaN in those results.
         c.Run(Wall(2024, 3, 2, 1), 3, 60, 64.0f);
         c.Run(Wall(2024, 3, 2, 2), 1, 60, std::numeric_limits<float>::quiet_NaN());
     }},
    {"C-weighted", [](CraftedReadings &c) { c.Run(Wall(2024, 3, 1, 22), 120, 60, 85.0f); }, TimeBase::Instrument,
     LevelWeighting::C},
};

TEST(AssessmentAccumulators, EqualTheRulesOverAllReadings)
{
    for (const Case &row : kCases) {
        CraftedReadings c;
        row.make(c);
        CompareAll(c, row, AllLimits());
        // A day limit alone leaves the other periods out of the list.
        PeriodLimitSet day;
        day.day = 55.0;
        CompareAll(c, row, day);
    }
}

TEST(AssessmentAccumulators, EqualTheRulesAcrossAChangeOfClock)
{
    // In Berlin the nights of 30 March and 26 October 2024 last 7 h and 9 h: the period's ends are
    // found on the wall clock and measured on the readings'.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    // The first row starts at 21:00 CET and runs 13 h 20 min, the second at 22:00 CEST and runs 15
    // h, so both hold the whole night from 23 to 07. The third is a single minute at 23:00 CEST,
    // where the night begins.
    const Case rows[] = {
        {"spring", [](CraftedReadings &c) { c.Run(CivilUtcSeconds(2024, 3, 30, 20, 0, 0), 800, 60, 47.0f); }, TimeBase::Pc},
        {"autumn", [](CraftedReadings &c) { c.Run(CivilUtcSeconds(2024, 10, 26, 20, 0, 0), 900, 60, 44.0f); }, TimeBase::Pc},
        {"a night's first reading", [](CraftedReadings &c) { c.Run(CivilUtcSeconds(2024, 10, 26, 21, 0, 0), 1, 60, 61.0f); },
         TimeBase::Pc},
    };
    for (const Case &row : rows) {
        CraftedReadings c;
        row.make(c);
        CompareAll(c, row, AllLimits());
    }
}

TEST(AssessmentAccumulators, ListTheFirstNightReadingsAboveTheMaximumAndCountThemAll)
{
    CraftedReadings c;
    // Five more readings above 60 dB than the list can hold, one a second. They end before the
    // next run's 01:00 only while kMaxListedAbove + 5 is at most 7200.
    c.Run(Wall(2024, 3, 1, 23), kMaxListedAbove + 5, 1, 60.1f);
    // Exactly on the maximum is not above it, so these three must not enter the count.
    c.Run(Wall(2024, 3, 2, 1), 3, 1, 60.0f);
    PeriodLimitSet l;
    l.nightMax = 60.0;
    PeriodLimitsAccumulator acc(l, kPeriods, TimeBase::Instrument, LevelWeighting::A);
    for (std::size_t i = 0; i < c.times.size(); ++i)
        acc.Add(c.times[i], c.levels[i], c.intervals[i]);
    const LimitsAssessment a = acc.Result();
    EXPECT_EQ(a.aboveNightMax, kMaxListedAbove + 5);
    ASSERT_EQ(a.aboveNightMaxReadings.size(), std::size_t(kMaxListedAbove));
    // The list keeps the earliest readings: the first is at 23:00:00, so the last kept is
    // kMaxListedAbove - 1 seconds later.
    EXPECT_EQ(a.aboveNightMaxReadings.back().time, Wall(2024, 3, 1, 23) + kMaxListedAbove - 1);
    ExpectSame(a, AssessLimits(c.View(), l, kPeriods));
}

void ExpectSame(const ReferenceLevel &a, const ReferenceLevel &b)
{
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_NEAR(a.level, b.level, kLevelTolerance);
}

void ExpectSame(const BackgroundRating &a, const BackgroundRating &b)
{
    EXPECT_EQ(a.refusal, b.refusal);
    ASSERT_EQ(a.backgroundValues.size(), b.backgroundValues.size());
    for (std::size_t k = 0; k < a.backgroundValues.size(); ++k)
        ExpectSame(a.backgroundValues[k], b.backgroundValues[k]);
    // The background and its extremes must match exactly, unlike the specific level, rating and
    // difference, which get the tolerance.
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.backgroundMin, b.backgroundMin);
    EXPECT_EQ(a.backgroundMax, b.backgroundMax);
    ExpectSame(a.specificInterval, b.specificInterval);
    EXPECT_NEAR(a.specific, b.specific, kLevelTolerance);
    EXPECT_EQ(a.corrections, b.corrections);
    EXPECT_NEAR(a.rating, b.rating, kLevelTolerance);
    EXPECT_NEAR(a.difference, b.difference, kLevelTolerance);
    EXPECT_EQ(a.estimate, b.estimate);
}

// The residual and specific spans say which readings count as background and which as the source
// being rated; a reading may lie in both.
struct RatingCase {
    const char *name;
    std::function<void(CraftedReadings &)> make;
    std::vector<TimeSpan> residual, specific;
    TimeBase base = TimeBase::Instrument;
    LevelWeighting weighting = LevelWeighting::A;
    RatingCorrections corrections{};
};

void CompareRating(const RatingCase &row)
{
    SCOPED_TRACE(row.name);
    CraftedReadings c;
    row.make(c);
    AssessmentReadings r = c.View(row.base);
    r.weighting = row.weighting;
    const TimeSpanSet residual(row.residual), specific(row.specific);
    BackgroundRatingAccumulator acc(row.corrections, kPeriods, row.base, row.weighting);
    // The accumulator never sees the spans, only two flags for each reading, decided by the
    // reading's start time. The rule function gets the spans themselves, so the test also checks
    // that both ways select the same readings.
    for (std::size_t i = 0; i < c.times.size(); ++i)
        acc.Add(c.times[i], c.levels[i], c.intervals[i], residual.Contains(c.times[i]), specific.Contains(c.times[i]));
    ExpectSame(acc.Result(), RateAgainstBackground(r, row.residual, row.specific, row.corrections, kPeriods));
}

// A morning of residual readings at three levels a quarter, then a specific hour rising.
void Morning(CraftedReadings &c)
{
    // Sixteen quarters from 06:00 to 10:00, each split into three stretches of 300 one-second
    // readings. Quarter 0 has 40.0, 43.5 and 38.2 dB, quarter 15 has 40.0, 43.5 and 39.7, so the
    // quarters differ from one another.
    for (int q = 0; q < 16; ++q) {
        c.Run(Wall(2024, 3, 1, 6) + q * 900, 300, 1, 40.0f + float(q % 3));
        c.Run(Wall(2024, 3, 1, 6) + q * 900 + 300, 300, 1, 43.5f);
        c.Run(Wall(2024, 3, 1, 6) + q * 900 + 600, 300, 1, 38.2f + float(q) * 0.1f);
    }
    // One reading a minute from 12:00 to 13:59, rising from 50.0 to 61.9 dB.
    for (int k = 0; k < 120; ++k)
        c.Run(Wall(2024, 3, 1, 12) + k * 60, 1, 60, 50.0f + 0.1f * float(k));
}

// These must stay above kRatingCases: constants in one source file are initialised in the order
// they are defined, and the table copies their values.
const std::int64_t kSix = Wall(2024, 3, 1, 6), kTen = Wall(2024, 3, 1, 10), kNoon = Wall(2024, 3, 1, 12);

// In the half-covered row, 1350 s fill the 06:00 quarter and 450 of the next one's 900 s, exactly
// half. The span from 07:00 to 07:29:59 covers 1799 s of a day hour, one short of half, and the
// specific span covers exactly 1800 s.
const RatingCase kRatingCases[] = {
    {"night quarters and day hours", Morning, {{kSix, kTen}}, {{kNoon, kNoon + 7200}}},
    {"an interval half covered and one less",
     Morning, {{kSix, kSix + 1350}, {Wall(2024, 3, 1, 7), Wall(2024, 3, 1, 7, 29, 59)}}, {{kNoon, kNoon + 1800}}},
    {"a reading in both kinds", Morning, {{kSix, kNoon + 3600}}, {{kNoon, kNoon + 7200}}},
    {"one specific reading of an hour", [](CraftedReadings &c) {
         // Comes first because its last reading is at 13:59, which keeps the 15:00 reading later
         // than all the others.
         Morning(c);
         c.Run(Wall(2024, 3, 1, 15), 1, 3600, 61.0f);
     }, {{kSix, kTen}}, {{Wall(2024, 3, 1, 15), Wall(2024, 3, 1, 16)}}},
    {"no specific interval covered", Morning, {{kSix, kTen}}, {{kNoon, kNoon + 60}}},
    {"no residual interval covered", Morning, {{kSix, kSix + 60}}, {{kNoon, kNoon + 7200}}},
    {"corrections", Morning, {{kSix, kTen}}, {{kNoon, kNoon + 7200}}, TimeBase::Instrument, LevelWeighting::A, {4, 3, 0, 3}},
    {"corrections the method does not allow", Morning, {{kSix, kTen}}, {{kNoon, kNoon + 7200}}, TimeBase::Instrument,
     LevelWeighting::A, {1, 0, 0, 0}},
    {"C-weighted", Morning, {{kSix, kTen}}, {{kNoon, kNoon + 7200}}, TimeBase::Instrument, LevelWeighting::C},
};

TEST(AssessmentAccumulators, RatingEqualsTheRuleOverAllReadings)
{
    for (const RatingCase &row : kRatingCases)
        CompareRating(row);
}

TEST(AssessmentAccumulators, RatingEqualsTheRuleAcrossTheRepeatedHour)
{
    // In Berlin 02:00 to 03:00 comes twice on 27 October 2024: each its own quarters.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    const std::int64_t from = CivilUtcSeconds(2024, 10, 26, 23, 0, 0); // 01:00 CEST
    const RatingCase row{"the repeated hour",
                         [from](CraftedReadings &c) {
                             // Three real hours at one reading a second: 01:00 to 02:00 CEST, then
                             // 02:00 to 03:00 twice, making twelve separate quarters although the
                             // wall clock names only eight.
                             c.Run(from, 3 * 3600, 1, 35.0f);
                             // Starts at 03:00 CET, right after the repeated hour, and fills two
                             // night quarters.
                             c.Run(from + 3 * 3600, 1800, 1, 52.0f);
                         },
                         {{from, from + 3 * 3600}},
                         {{from + 3 * 3600, from + 3 * 3600 + 1800}},
                         TimeBase::Pc};
    CompareRating(row);
}

} // namespace
