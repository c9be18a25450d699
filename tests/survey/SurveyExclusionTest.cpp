// The exclusion rule over a table of spans: readings at the edges of spans, overlapping spans,
// spans across a gap between two recordings' readings, against figures worked out by hand.

#include "SurveyFigures.h"
#include "SurveyMarkRows.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr std::int64_t kT = 1'797'213'600; // seconds since 1970 UTC
constexpr std::int64_t kMs = kT * 1000;

// One reading a second: ten of 50 dB from kT (one recording), then none for ten seconds, then
// ten of 70 dB from kT + 20 (the next).
KeptReadings TwoRecordings()
{
    KeptReadings k;
    k.base = TimeBase::Pc;
    for (int i = 0; i < 10; ++i) {
        k.times.push_back(kT + i);
        k.levels.push_back(50.0f);
    }
    for (int i = 20; i < 30; ++i) {
        k.times.push_back(kT + i);
        k.levels.push_back(70.0f);
    }
    return k;
}

SurveyMark Mark(SurveyMarkKind kind, std::int64_t fromMs, std::int64_t toMs)
{
    SurveyMark m;
    m.kind = kind;
    m.fromMs = kMs + fromMs;
    m.toMs = kMs + toMs;
    return m;
}

struct Case {
    const char *name;
    std::vector<SurveyMark> marks;
    std::vector<SurveyCondition> conditions;
    int excluded;
    double leq; // of the readings counted
    int residual;
    int specific;
};

using K = SurveyMarkKind;

SurveyCondition Invalid(std::int64_t fromMs, std::int64_t toMs)
{
    SurveyCondition c;
    c.fromMs = kMs + fromMs;
    c.toMs = kMs + toMs;
    c.windTenths = 65;
    c.invalid = true;
    return c;
}

} // namespace

TEST(SurveyExclusionTest, ReadingsAreLeftOutByTheSpansTheyAreIn)
{
    // 10 readings of 50 dB and 10 of 70: Leq 67.0; 9 and 10: 67.3; 10 and 9: 66.8; 2 and 10: 69.2;
    // 8 and 10: 67.5; 10 and none: 50.0.
    const Case cases[] = {
        {"no marks", {}, {}, 0, 67.0, 0, 0},
        {"a span from a reading's time takes it", {Mark(K::Excluded, 0, 1000)}, {}, 1, 67.3, 0, 0},
        {"a span to a reading's time leaves it", {Mark(K::Excluded, 500, 1000)}, {}, 0, 67.0, 0, 0},
        {"a span a millisecond short of the next reading", {Mark(K::Excluded, 9000, 9999)}, {}, 1, 67.3, 0, 0},
        {"a span over the gap up to the next file's first reading", {Mark(K::Excluded, 9000, 20000)}, {}, 1, 67.3, 0, 0},
        {"a span across the gap into the next file", {Mark(K::Excluded, 5000, 25000)}, {}, 10, 67.0, 0, 0},
        {"overlapping exclusions count each reading once",
         {Mark(K::Excluded, 0, 5000), Mark(K::Excluded, 3000, 8000)}, {}, 8, 69.2, 0, 0},
        {"an exclusion wins over a residual span",
         {Mark(K::Residual, 0, 10000), Mark(K::Excluded, 8000, 12000)}, {}, 2, 67.5, 8, 0},
        {"an exclusion wins over a specific span", {Mark(K::Specific, 20000, 30000), Mark(K::Excluded, 25000, 26000)},
         {}, 1, 66.8, 0, 9},
        {"invalid conditions exclude as a mark does", {}, {Invalid(20000, 30000)}, 10, 50.0, 0, 0},
        {"a note excludes nothing", {Mark(K::Note, 0, 30000)}, {}, 0, 67.0, 0, 0},
        {"spans before and after every reading", {Mark(K::Excluded, -5000, 0), Mark(K::Excluded, 30000, 40000)}, {}, 0,
         67.0, 0, 0},
    };
    const KeptReadings readings = TwoRecordings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SurveySpan> spans = SurveySpansOf(c.marks, c.conditions);
        const SurveyFigures f = ComputeSurveyFigures(readings, 1, spans, AssessmentPeriods{});
        EXPECT_EQ(f.excludedCount, c.excluded);
        EXPECT_EQ(f.excludedSeconds, c.excluded);
        EXPECT_EQ(f.counted.times.size(), std::size_t(20 - c.excluded));
        const std::optional<NoiseStats> stats =
            ComputeNoiseStats(f.counted.times, f.counted.levels, 1, f.counted.limits, AssessmentPeriods{}, TimeBase::Pc);
        ASSERT_TRUE(stats);
        EXPECT_NEAR(stats->leq, c.leq, 0.05);
        EXPECT_EQ(f.residual.count, c.residual);
        EXPECT_EQ(f.specific.count, c.specific);
        EXPECT_EQ(f.residual.stats.has_value(), c.residual > 0);
        EXPECT_EQ(f.specific.stats.has_value(), c.specific > 0);
    }
}

TEST(SurveyExclusionTest, ResidualFiguresAreTheirReadingsAlone)
{
    // Residual over 5 readings of 50 dB and 5 of 70 across the gap: Leq 10 lg((5e5 + 5e7) / 10) = 67.0,
    // Lmax 70, 10 readings, 10 s; the specific span holds nothing and has no figures.
    const std::vector<SurveyMark> marks = {Mark(K::Residual, 5000, 25000)};
    const std::vector<SurveySpan> spans = SurveySpansOf(marks, {});
    const SurveyFigures f = ComputeSurveyFigures(TwoRecordings(), 1, spans, AssessmentPeriods{});
    ASSERT_TRUE(f.residual.stats);
    EXPECT_EQ(f.residual.count, 10);
    EXPECT_EQ(f.residual.seconds, 10);
    EXPECT_NEAR(f.residual.stats->leq, 67.0, 0.05);
    EXPECT_FLOAT_EQ(float(f.residual.stats->lmax), 70.0f);
    EXPECT_FALSE(f.specific.stats);
    EXPECT_EQ(SurveyMarkBitsText(f.bits[5]), QStringLiteral("residual"));
    EXPECT_EQ(SurveyMarkBitsText(f.bits[4]), QString());
}

// An invalid span of conditions is listed where the marks are, as an exclusion whose reason its
// conditions give, and the readings in it say so; a valid one is no exclusion.
TEST(SurveyExclusionTest, InvalidConditionsAreListedAndTaggedWithTheirReason)
{
    SurveyCondition wet = Invalid(2000, 4000);
    wet.rain = true;
    wet.text = QStringLiteral("gusts");
    SurveyCondition calm = Invalid(6000, 8000);
    calm.invalid = false;
    const std::vector<SurveyMark> marks = {Mark(K::Excluded, 0, 1000), Mark(K::Residual, 3000, 5000)};
    const std::vector<SurveyCondition> conditions = {wet, calm};

    const SurveyMarkRows rows = MakeSurveyMarkRows(marks, -1, conditions);
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(SurveyMarkRowCount(marks, conditions), 3u);
    const QStringList &row = rows.rows[2];
    EXPECT_EQ(row[0], "-");
    EXPECT_EQ(row[1], "excluded (conditions)");
    EXPECT_EQ(row[4], "00:00:02");
    EXPECT_EQ(row[5], "invalid conditions: wind 6.5 m/s, rain, gusts");
    // A limit counts the conditions' rows too, after the marks.
    EXPECT_EQ(MakeSurveyMarkRows(marks, 2, conditions).rows.size(), 2u);
    EXPECT_EQ(MakeSurveyMarkRows(marks, 2, conditions).rows[1][1], "residual");

    const SurveyFigures f = ComputeSurveyFigures(TwoRecordings(), 1, SurveySpansOf(marks, conditions), AssessmentPeriods{});
    EXPECT_EQ(SurveyMarkBitsText(f.bits[0]), "excluded");
    EXPECT_EQ(SurveyMarkBitsText(f.bits[2]), "excluded,conditions");
    EXPECT_EQ(SurveyMarkBitsText(f.bits[3]), "excluded,conditions,residual");
    EXPECT_EQ(SurveyMarkBitsText(f.bits[4]), "residual");
    EXPECT_EQ(SurveyMarkBitsText(f.bits[6]), QString());
    EXPECT_EQ(f.excludedCount, 3);
}

// The same readings where the second file's were taken at 1 min (each of its ten standing for
// 60 s) and the first's at 1 s: exclusions and the kinds' figures count time reading by reading.
TEST(SurveyExclusionTest, ExcludedAndKindTimesTakeEachReadingsOwnInterval)
{
    KeptReadings readings = TwoRecordings();
    readings.intervals.assign(10, 1);
    readings.intervals.resize(20, 60);
    // Excluded: 2 readings of 1 s and 2 of 1 min; residual (not excluded): 3 of 1 s, 1 of 1 min.
    // Counted: 8 of 50 dB for 8 s and 8 of 70 dB for 480 s:
    //   Leq = 10 lg((8e5 + 480e7) / 488) = 69.93; residual 10 lg((3e5 + 60e7) / 63) = 69.79
    const std::vector<SurveyMark> marks = {Mark(K::Excluded, 8000, 22000), Mark(K::Residual, 5000, 23000)};
    const SurveyFigures f = ComputeSurveyFigures(readings, 1, SurveySpansOf(marks, {}), AssessmentPeriods{});
    EXPECT_EQ(f.excludedCount, 4);
    EXPECT_EQ(f.excludedSeconds, 2 + 120);
    ASSERT_EQ(f.counted.intervals.size(), 16u);
    const std::optional<NoiseStats> stats = ComputeNoiseStats(f.counted.times, f.counted.levels, 1, f.counted.limits,
                                                              AssessmentPeriods{}, TimeBase::Pc, f.counted.intervals);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->coveredSeconds, 488);
    EXPECT_NEAR(stats->leq, 10.0 * std::log10((8e5 + 480e7) / 488.0), 1e-9);
    EXPECT_EQ(f.residual.count, 4);
    EXPECT_EQ(f.residual.seconds, 63);
    ASSERT_TRUE(f.residual.stats);
    EXPECT_NEAR(f.residual.stats->leq, 10.0 * std::log10((3e5 + 60e7) / 63.0), 1e-9);
}

TEST(SurveyExclusionTest, DriftIsTheLastCheckLessTheFirstByTime)
{
    // 93.8 read against 94.0 first, 94.1 against 94.0 last (entered before it): +0.3 dB.
    std::vector<SurveyCheck> checks = {{2, 2000, {}, 940, 941}, {1, 1000, {}, 940, 938}};
    EXPECT_EQ(SurveyDriftTenths(checks), 3);
    checks.pop_back();
    EXPECT_FALSE(SurveyDriftTenths(checks));
}
