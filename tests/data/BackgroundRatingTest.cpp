// Rating against the background: reference intervals, LA90, the median, the specific level, the
// corrections and the initial estimate, against figures worked out by hand.

#include "AssessmentFixture.h"
#include "BackgroundRating.h"
#include "TzGuard.h"

#include <gtest/gtest.h>

namespace {

constexpr AssessmentPeriods kPeriods{7, 19, 23};

std::int64_t At(int h, int mi = 0) { return Wall(2024, 3, 1, h, mi); }

std::vector<double> Levels(const BackgroundRating &r)
{
    std::vector<double> v;
    for (const ReferenceLevel &l : r.backgroundValues)
        v.push_back(l.level);
    return v;
}

TEST(BackgroundRating, MedianOfHourlyBackgroundAgainstTheLoudestSpecificHour)
{
    // Residual hours 10, 11, 12 at 40, 42, 45 dB: median 42. Specific hours 14 and 15 at 50 and
    // 55: specific 55. Corrections 2 + 3: rating 60, difference 18.
    CraftedReadings c;
    c.Run(At(10), 60, 60, 40.0f).Run(At(11), 60, 60, 42.0f).Run(At(12), 60, 60, 45.0f);
    c.Run(At(14), 60, 60, 50.0f).Run(At(15), 60, 60, 55.0f);
    const TimeSpan residual[] = {{At(10), At(13)}};
    const TimeSpan specific[] = {{At(14), At(16)}};
    const BackgroundRating r = RateAgainstBackground(c.View(), residual, specific, {2, 3, 0, 0}, kPeriods);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_EQ(Levels(r), (std::vector<double>{40.0, 42.0, 45.0}));
    EXPECT_EQ(r.backgroundValues[1].start, At(11));
    EXPECT_EQ(r.backgroundValues[1].seconds, 3600);
    EXPECT_DOUBLE_EQ(r.background, 42.0);
    EXPECT_DOUBLE_EQ(r.backgroundMin, 40.0);
    EXPECT_DOUBLE_EQ(r.backgroundMax, 45.0);
    EXPECT_NEAR(r.specific, 55.0, 1e-4);
    EXPECT_EQ(r.specificInterval.start, At(15));
    EXPECT_NEAR(r.rating, 60.0, 1e-4);
    EXPECT_NEAR(r.difference, 18.0, 1e-4);
    EXPECT_EQ(r.estimate, RatingEstimate::Significant);

    // A fourth residual hour at 46: the median of an even count is the mean of the middle two.
    c.Run(At(13), 60, 60, 46.0f);
    const TimeSpan four[] = {{At(10), At(14)}};
    EXPECT_DOUBLE_EQ(RateAgainstBackground(c.View(), four, specific, {}, kPeriods).background, 43.5);
}

TEST(BackgroundRating, AnIntervalCountsWhenHalfCovered)
{
    // Day hours of 3600 s and night quarters of 900 s: 30 minutes of an hour count, 29 do not; 8
    // minutes of a quarter count (480 >= 450), 7 do not. Readings of other intervals cover
    // their own seconds.
    struct Row {
        CraftedReadings readings;
        TimeSpan residual;
        std::size_t values;
    };
    std::vector<Row> rows;
    rows.push_back({CraftedReadings().Run(At(10), 30, 60, 40.0f), {At(10), At(11)}, 1});
    rows.push_back({CraftedReadings().Run(At(10), 29, 60, 40.0f), {At(10), At(11)}, 0});
    rows.push_back({CraftedReadings().Run(At(23), 8, 60, 40.0f), {At(23), At(24)}, 1});
    rows.push_back({CraftedReadings().Run(At(23), 7, 60, 40.0f), {At(23), At(24)}, 0});
    rows.push_back({CraftedReadings().Run(At(23, 30), 30, 60, 40.0f), {At(23), At(24)}, 2});
    rows.push_back({CraftedReadings().Run(At(10, 30), 1, 1800, 40.0f), {At(10), At(11)}, 1});
    rows.push_back({CraftedReadings().Run(At(10, 31), 1, 3600, 40.0f), {At(10), At(12)}, 0});
    // The evening is rated in hours too: 19:00-20:00.
    rows.push_back({CraftedReadings().Run(At(19, 30), 30, 60, 40.0f), {At(19), At(20)}, 1});
    for (Row &row : rows) {
        row.readings.Run(At(14), 60, 60, 50.0f);
        const TimeSpan residual[] = {row.residual};
        const TimeSpan specific[] = {{At(14), At(15)}};
        const BackgroundRating r = RateAgainstBackground(row.readings.View(), residual, specific, {}, kPeriods);
        EXPECT_EQ(r.backgroundValues.size(), row.values) << row.readings.times.size();
        EXPECT_EQ(r.refusal.isEmpty(), row.values > 0);
    }
}

TEST(BackgroundRating, La90IsTakenOverTimeOnTheGrid)
{
    // One hour: 54 minutes at 50 and 6 at 30 give LA90 50 (54 minutes reach 90 %); 53 and 7
    // give 30. One reading of 3240 s at 45 and 360 one-second readings at 35 give 45: by time,
    // not by count (by count 35 would be the level of 90 %).
    struct Row {
        CraftedReadings readings;
        double la90;
    };
    std::vector<Row> rows;
    rows.push_back({CraftedReadings().Run(At(10), 54, 60, 50.0f).Run(At(10, 54), 6, 60, 30.0f), 50.0});
    rows.push_back({CraftedReadings().Run(At(10), 53, 60, 50.0f).Run(At(10, 53), 7, 60, 30.0f), 30.0});
    rows.push_back({CraftedReadings().Run(At(10), 1, 3240, 45.0f).Run(At(10, 54), 360, 1, 35.0f), 45.0});
    rows.push_back({CraftedReadings().Run(At(10), 60, 60, 41.3f), 41.3});
    for (Row &row : rows) {
        row.readings.Run(At(14), 60, 60, 50.0f);
        const TimeSpan residual[] = {{At(10), At(11)}};
        const TimeSpan specific[] = {{At(14), At(15)}};
        const BackgroundRating r = RateAgainstBackground(row.readings.View(), residual, specific, {}, kPeriods);
        ASSERT_EQ(r.backgroundValues.size(), 1u);
        EXPECT_DOUBLE_EQ(r.background, row.la90);
    }
}

TEST(BackgroundRating, EstimateAtEachBoundary)
{
    const struct {
        double difference;
        RatingEstimate estimate;
    } rows[] = {{10.0, RatingEstimate::Significant}, {9.96, RatingEstimate::Significant}, {9.9, RatingEstimate::Adverse},
                {5.0, RatingEstimate::Adverse},      {4.9, RatingEstimate::LessLikely},   {0.1, RatingEstimate::LessLikely},
                {0.04, RatingEstimate::Low},         {0.0, RatingEstimate::Low},          {-6.0, RatingEstimate::Low}};
    for (const auto &row : rows)
        EXPECT_EQ(EstimateOfDifference(row.difference), row.estimate) << row.difference;
    EXPECT_EQ(RatingEstimateText(RatingEstimate::Adverse),
              "likely an indication of an adverse impact, depending on the context");

    // Through the whole rule: background 40, specific 45, corrections 0 + 0 + 0 + 0 and then
    // 4 + 0 + 0 + 0 and 6 + 9 + 3 + 3 (every maximum).
    CraftedReadings c;
    c.Run(At(10), 60, 60, 40.0f).Run(At(14), 60, 60, 45.0f);
    const TimeSpan residual[] = {{At(10), At(11)}};
    const TimeSpan specific[] = {{At(14), At(15)}};
    EXPECT_EQ(RateAgainstBackground(c.View(), residual, specific, {}, kPeriods).estimate, RatingEstimate::Adverse);
    EXPECT_EQ(RateAgainstBackground(c.View(), residual, specific, {4, 0, 0, 0}, kPeriods).estimate,
              RatingEstimate::Adverse);
    const BackgroundRating most = RateAgainstBackground(c.View(), residual, specific, {6, 9, 3, 3}, kPeriods);
    EXPECT_NEAR(most.rating, 66.0, 1e-4);
    EXPECT_EQ(most.estimate, RatingEstimate::Significant);
    // Corrections the method does not allow are refused.
    for (const RatingCorrections bad : {RatingCorrections{1, 0, 0, 0}, RatingCorrections{0, 4, 0, 0},
                                        RatingCorrections{0, 0, 2, 0}, RatingCorrections{0, 0, 0, 6}})
        EXPECT_FALSE(RateAgainstBackground(c.View(), residual, specific, bad, kPeriods).refusal.isEmpty());
}

TEST(BackgroundRating, ExclusionsWeightingAndTheRepeatedHour)
{
    CraftedReadings c;
    c.Run(At(10), 60, 60, 40.0f).Run(At(14), 60, 60, 45.0f);
    AssessmentReadings r = c.View();
    const TimeSpan residual[] = {{At(10), At(11)}};
    const TimeSpan specific[] = {{At(14), At(15)}};
    // 31 minutes of the residual hour excluded: it no longer counts.
    const TimeSpan excluded[] = {{At(10), At(10, 31)}};
    r.excluded = TimeSpanSet(excluded);
    EXPECT_FALSE(RateAgainstBackground(r, residual, specific, {}, kPeriods).refusal.isEmpty());
    r.excluded = TimeSpanSet();
    r.weighting = LevelWeighting::C;
    EXPECT_FALSE(RateAgainstBackground(r, residual, specific, {}, kPeriods).refusal.isEmpty());

    // Berlin, 27 October 2024: the night's 02:00-03:00 comes twice, eight quarters of its own
    // between 00:00 and 02:00 UTC, the first pass at 40, the second at 44: median 42.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    const std::int64_t first = CivilUtcSeconds(2024, 10, 27, 0, 0, 0);
    CraftedReadings night;
    night.Run(first, 60, 60, 40.0f).Run(first + 3600, 60, 60, 44.0f).Run(first + 7200, 15, 60, 50.0f);
    const TimeSpan nightResidual[] = {{first, first + 7200}};
    const TimeSpan nightSpecific[] = {{first + 7200, first + 8100}};
    const BackgroundRating rated = RateAgainstBackground(night.View(TimeBase::Pc), nightResidual, nightSpecific, {}, kPeriods);
    ASSERT_EQ(rated.backgroundValues.size(), 8u);
    EXPECT_EQ(rated.backgroundValues[4].start, first + 3600);
    EXPECT_EQ(rated.backgroundValues[4].seconds, 900);
    EXPECT_DOUBLE_EQ(rated.background, 42.0);
    EXPECT_NEAR(rated.specific, 50.0, 1e-4);
}

} // namespace
