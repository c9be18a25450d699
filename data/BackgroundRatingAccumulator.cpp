/*
 * Makes the same rating from readings handed in one at a time, keeping sums for each reference
 * interval instead of the readings. Add files a reading under its interval's start, among the
 * residual intervals, the specific ones or both, as the caller says. Result turns the intervals
 * into levels between StartRating and FinishRating; it changes no sums, so more readings may be
 * added after it.
 */
#include "BackgroundRatingAccumulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kBackgroundPercent = 90;

} // namespace

BackgroundRatingAccumulator::BackgroundRatingAccumulator(const RatingCorrections &corrections,
                                                         const AssessmentPeriods &periods, TimeBase base,
                                                         LevelWeighting weighting)
    : m_corrections(corrections), m_periods(periods), m_base(base), m_weighting(weighting)
{
}

BackgroundRatingAccumulator::Interval &BackgroundRatingAccumulator::Place(std::map<std::int64_t, Interval> &intervals,
                                                                          std::int64_t start, int seconds,
                                                                          std::int64_t time, int readingSeconds)
{
    const auto [at, added] = intervals.try_emplace(start);
    Interval &v = at->second;
    if (added)
        v.seconds = seconds;
    // A reading stands for its interval, but not beyond the reference interval's end.
    v.covered += std::clamp<std::int64_t>(start + v.seconds - time, 0, readingSeconds);
    return v;
}

void BackgroundRatingAccumulator::Add(std::int64_t time, float level, int seconds, bool residual, bool specific)
{
    // Only these readings are dropped here; excluded spans are for the caller to apply.
    if (seconds <= 0 || std::isnan(level) || (!residual && !specific))
        return;
    // An interval starts on the wall clock's whole hour or quarter; taken back to the readings'
    // clock, the repeated autumn hour gives two intervals of its own.
    const std::int64_t wall = m_base == TimeBase::Instrument ? time : m_clock.WallTime(time);
    const int length = ReferenceSeconds(wall, m_periods);
    const std::int64_t start = time - FloorMod(wall, length);
    // Seconds are summed by level in tenths, so two readings of 54.2 dB for 10 s share one entry
    // of 20 s, and memory grows with the distinct levels.
    if (residual)
        Place(m_residual, start, length, time, seconds).secondsAtTenths[LevelTenthsOf(level)] += seconds;
    if (specific)
        Place(m_specific, start, length, time, seconds).energy.Add(level, seconds);
}

BackgroundRating BackgroundRatingAccumulator::Result() const
{
    BackgroundRating rating;
    if (!StartRating(rating, m_weighting, m_corrections))
        return rating;
    // Each interval counts where its readings cover at least half of it.
    std::vector<std::pair<std::int64_t, int>> levels;
    for (const auto &[start, v] : m_residual) {
        // An hour with 1799 s covered is passed over, one with 1800 s counts, as in
        // ForEachCoveredInterval.
        if (2 * v.covered < v.seconds)
            continue;
        levels.clear();
        // PercentileLevel takes int seconds, so a longer sum is capped rather than wrapped.
        for (const auto &[tenths, seconds] : v.secondsAtTenths)
            levels.emplace_back(tenths, int(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max())));
        rating.backgroundValues.push_back({start, v.seconds, PercentileLevel(levels, kBackgroundPercent)});
    }
    std::optional<ReferenceLevel> loudest;
    for (const auto &[start, v] : m_specific) {
        if (2 * v.covered < v.seconds)
            continue;
        const std::optional<double> leq = v.energy.Leq();
        // The map runs in order of start, so the earliest of equally loud intervals is kept; one
        // without an Leq is passed over.
        if (leq && (!loudest || *leq > loudest->level))
            loudest = ReferenceLevel{start, v.seconds, *leq};
    }
    FinishRating(rating, loudest);
    return rating;
}
