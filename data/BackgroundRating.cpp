/*
 * Rates a specific sound against the background when all readings are at hand.
 * RateAgainstBackground sorts the counted readings into reference intervals with PlaceReadings,
 * once for the residual and once for the specific spans, and ForEachCoveredInterval passes on the
 * well covered ones for a percentile level or an energy mean. StartRating must come first and
 * FinishRating last, once backgroundValues is filled. BackgroundRatingAccumulator goes through the
 * same two steps, so a change in them alters both ways of rating.
 */
#include "BackgroundRating.h"

#include "NoiseStats.h"
#include "PeriodLimits.h"

#include <algorithm>

namespace {

constexpr std::int64_t kDay = kDaySeconds;
constexpr std::int64_t kHour = kHourSeconds;
constexpr int kQuarter = 900;
constexpr int kBackgroundPercent = 90;

// Counted readings of one kind (residual or specific), each with the reference interval it falls in.
struct Placed {
    // On the readings' clock, not the wall clock; readings with the same start form one interval.
    std::int64_t intervalStart;
    int intervalSeconds;
    // The reading's place in the arrays of the AssessmentReadings it was placed from.
    std::size_t index;
};

// Keeps the counted readings inside spans and returns them ordered by interval start.
// ForEachCoveredInterval relies on that order, since it takes neighbours with equal starts as one
// interval.
std::vector<Placed> PlaceReadings(const AssessmentReadings &r, const TimeSpanSet &spans, const AssessmentPeriods &periods)
{
    std::vector<Placed> placed;
    LocalClock clock;
    for (std::size_t i = 0, n = r.Count(); i < n; ++i) {
        if (!spans.Contains(r.times[i]) || !r.Counted(i))
            continue;
        // An interval starts on the wall clock's whole hour or quarter; taken back to the
        // readings' clock, the repeated autumn hour gives two intervals of its own.
        const std::int64_t wall = r.base == TimeBase::Instrument ? r.times[i] : clock.WallTime(r.times[i]);
        const int seconds = ReferenceSeconds(wall, periods);
        // A reading at 14:20 in an hourly period is 1200 s into its interval, so the start lies
        // 1200 s before it. At 23:20, with the night from 23, the length is 900 s and the
        // remainder 300 s, which gives 23:15.
        placed.push_back({r.times[i] - FloorMod(wall, seconds), seconds, i});
    }
    const auto before = [](const Placed &a, const Placed &b) { return a.intervalStart < b.intervalStart; };
    // Readings already in time order normally skip the sort; the stable one keeps their order
    // within an interval.
    if (!std::is_sorted(placed.begin(), placed.end(), before))
        std::stable_sort(placed.begin(), placed.end(), before);
    return placed;
}

// Calls take(first, last) for the readings of each reference interval whose readings cover at
// least half of it (each reading for its interval, not beyond the interval's end).
template <typename Take>
void ForEachCoveredInterval(const AssessmentReadings &r, const std::vector<Placed> &placed, Take take)
{
    for (std::size_t a = 0; a < placed.size();) {
        std::size_t b = a;
        std::int64_t covered = 0;
        const std::int64_t end = placed[a].intervalStart + placed[a].intervalSeconds;
        // A reading at 14:59:30 that stands for 60 s adds only 30 s to the hour ending at 15:00.
        // Counted readings have a positive interval, so the clamp's upper bound is not below its
        // lower one.
        for (; b < placed.size() && placed[b].intervalStart == placed[a].intervalStart; ++b)
            covered += std::clamp<std::int64_t>(end - r.times[placed[b].index], 0, r.IntervalAt(placed[b].index));
        // Doubling avoids a division: 450 s of 900 is enough, 449 s is not.
        if (2 * covered >= placed[a].intervalSeconds)
            take(a, b);
        a = b;
    }
}

} // namespace

bool ValidCorrections(const RatingCorrections &c)
{
    const auto in = [](int v, std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
    };
    return in(c.tonal, {0, 2, 4, 6}) && in(c.impulsive, {0, 3, 6, 9}) && in(c.intermittent, {0, 3}) && in(c.other, {0, 3});
}

QString RatingEstimateText(RatingEstimate estimate)
{
    switch (estimate) {
    case RatingEstimate::Significant:
        return QStringLiteral("likely an indication of a significant adverse impact, depending on the context");
    case RatingEstimate::Adverse: return QStringLiteral("likely an indication of an adverse impact, depending on the context");
    case RatingEstimate::LessLikely:
        return QStringLiteral("the lower the difference, the less likely an adverse impact, depending on the context");
    case RatingEstimate::Low: return QStringLiteral("an indication of a low impact, depending on the context");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

RatingEstimate EstimateOfDifference(double difference)
{
    // Rounding comes before the limits are tested: 9.96 becomes 100 tenths and is Significant,
    // while 0.04 becomes 0 and is Low.
    const std::int64_t tenths = LevelTenthsOf(difference);
    if (tenths >= 100)
        return RatingEstimate::Significant;
    if (tenths >= 50)
        return RatingEstimate::Adverse;
    return tenths > 0 ? RatingEstimate::LessLikely : RatingEstimate::Low;
}

int ReferenceSeconds(std::int64_t wall, const AssessmentPeriods &periods)
{
    const int hour = int(FloorMod(wall, kDay) / kHour);
    return PeriodOfHour(hour, periods) == AssessmentPeriod::Night ? kQuarter : int(kHour);
}

// Takes its list by value because the fallback sorts it in place. With 50.0 dB for 5 s, 45.0 dB
// for 80 s and 40.0 dB for 15 s, the seconds passed are 5, 85 and 100, so 90 % is first reached at
// 40.0 dB.
double PercentileLevel(std::vector<std::pair<std::int64_t, int>> tenthsAndSeconds, int percent)
{
    // Readings' levels lie close together on the 0.1 dB grid: their seconds summed by level,
    // walked from the loudest, give the same level as the sort below at a fraction of its work.
    if (!tenthsAndSeconds.empty()) {
        const auto [low, high] = std::minmax_element(tenthsAndSeconds.begin(), tenthsAndSeconds.end());
        constexpr std::int64_t kMostBuckets = 4096;
        // The buckets span at most 409.5 dB. A wider spread, such as one stray level far off, goes
        // to the sort instead of asking for a huge array.
        if (high->first - low->first < kMostBuckets) {
            const std::int64_t lowest = low->first;
            std::vector<std::int64_t> seconds(std::size_t(high->first - lowest + 1), 0);
            std::int64_t total = 0;
            for (const auto &[tenths, s] : tenthsAndSeconds) {
                seconds[std::size_t(tenths - lowest)] += s;
                total += s;
            }
            std::int64_t passed = 0;
            // k is unsigned, so it is tested before it is decremented and the body runs from the
            // last bucket down to 0. A total of zero skips the walk and leaves the answer to the
            // sort.
            for (std::size_t k = seconds.size(); total > 0 && k-- > 0;) {
                passed += seconds[k];
                if (seconds[k] > 0 && passed * 100 >= std::int64_t(percent) * total)
                    return double(lowest + std::int64_t(k)) / 10.0;
            }
        }
    }
    std::sort(tenthsAndSeconds.begin(), tenthsAndSeconds.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::int64_t total = 0;
    for (const auto &[tenths, seconds] : tenthsAndSeconds)
        total += seconds;
    std::int64_t passed = 0;
    for (const auto &[tenths, seconds] : tenthsAndSeconds) {
        passed += seconds;
        if (passed * 100 >= std::int64_t(percent) * total)
            return double(tenths) / 10.0;
    }
    // An empty list gives 0.0, which cannot be told from a real level of 0 dB; the callers here
    // pass only intervals that hold readings.
    return tenthsAndSeconds.empty() ? 0.0 : double(tenthsAndSeconds.back().first) / 10.0;
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For 30, 32, 35 and 41 this is (32 + 35) / 2 = 33.5. The even case needs at least two values,
    // hence the rule that the list is not empty.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

BackgroundRating RateAgainstBackground(const AssessmentReadings &r, std::span<const TimeSpan> residual,
                                       std::span<const TimeSpan> specific, const RatingCorrections &corrections,
                                       const AssessmentPeriods &periods)
{
    BackgroundRating rating;
    if (!StartRating(rating, r.weighting, corrections))
        return rating;

    // The placed order also puts backgroundValues in time order.
    const std::vector<Placed> background = PlaceReadings(r, TimeSpanSet(residual), periods);
    std::vector<std::pair<std::int64_t, int>> levels;
    ForEachCoveredInterval(r, background, [&](std::size_t a, std::size_t b) {
        levels.clear();
        for (std::size_t k = a; k < b; ++k)
            levels.emplace_back(LevelTenthsOf(r.levels[background[k].index]), r.IntervalAt(background[k].index));
        rating.backgroundValues.push_back(
            {background[a].intervalStart, background[a].intervalSeconds, PercentileLevel(levels, kBackgroundPercent)});
    });

    const std::vector<Placed> specificReadings = PlaceReadings(r, TimeSpanSet(specific), periods);
    // None only when no reading counts; specificReadings is then empty and the callback that
    // dereferences ref does not run.
    const std::optional<double> ref = LoudestCounted(r);
    std::optional<ReferenceLevel> loudest;
    ForEachCoveredInterval(r, specificReadings, [&](std::size_t a, std::size_t b) {
        LeqSum sum;
        for (std::size_t k = a; k < b; ++k)
            sum.Add(RelativeLevelEnergy(r.levels[specificReadings[k].index], *ref), r.IntervalAt(specificReadings[k].index));
        const double leq = *sum.Leq(*ref);
        // The strict comparison keeps the earlier interval when two are equally loud.
        if (!loudest || leq > loudest->level)
            loudest = ReferenceLevel{specificReadings[a].intervalStart, specificReadings[a].intervalSeconds, leq};
    });

    FinishRating(rating, loudest);
    return rating;
}

bool StartRating(BackgroundRating &rating, LevelWeighting weighting, const RatingCorrections &corrections)
{
    // Stored before the checks, so that a refused rating carries them too; FinishRating adds them
    // from here.
    rating.corrections = corrections;
    if (weighting != LevelWeighting::A) {
        rating.refusal = QStringLiteral("The rating takes A-weighted levels; these readings are C-weighted.");
        return false;
    }
    if (!ValidCorrections(corrections)) {
        rating.refusal = QStringLiteral("The corrections are not ones the method allows.");
        return false;
    }
    return true;
}

void FinishRating(BackgroundRating &rating, const std::optional<ReferenceLevel> &loudest)
{
    // Tested first, so when both kinds are missing the refusal names the residual readings.
    if (rating.backgroundValues.empty()) {
        rating.refusal = QStringLiteral("No reference interval is at least half covered by residual readings.");
        return;
    }
    if (!loudest) {
        rating.refusal = QStringLiteral("No reference interval is at least half covered by specific readings.");
        return;
    }
    std::vector<double> values;
    for (const ReferenceLevel &v : rating.backgroundValues)
        values.push_back(v.level);
    // MedianOf and the two searches need at least one value, which the first refusal above
    // ensures.
    rating.background = MedianOf(values);
    rating.backgroundMin = *std::min_element(values.begin(), values.end());
    rating.backgroundMax = *std::max_element(values.begin(), values.end());
    rating.specificInterval = *loudest;
    rating.specific = loudest->level;
    // A specific level of 48 dB with tonal 2 and impulsive 3 rates 53 dB; over a background of 42
    // dB the difference is 11 dB, which is Significant.
    rating.rating = rating.specific + rating.corrections.Total();
    rating.difference = rating.rating - rating.background;
    rating.estimate = EstimateOfDifference(rating.difference);
}
