#pragma once
// The rating against the background of RateAgainstBackground taken a reading at a time, in the
// memory of its reference intervals, not its readings: for each residual interval the seconds its
// readings stand for at each tenth of a dB (its LA90 comes from them) and for each specific
// interval an energy sum, with the seconds each interval's readings cover.

#include "BackgroundRating.h"
#include "NoiseStats.h"

#include <map>

class BackgroundRatingAccumulator
{
public:
    BackgroundRatingAccumulator(const RatingCorrections &corrections, const AssessmentPeriods &periods, TimeBase base,
                                LevelWeighting weighting);

    // A reading the assessment counts (the caller leaves out excluded ones), standing for seconds,
    // in a residual span, a specific one, or both; a level that is not a number, or no seconds,
    // counts for nothing, as in RateAgainstBackground.
    void Add(std::int64_t time, float level, int seconds, bool residual, bool specific);

    // What RateAgainstBackground gives over the readings added.
    BackgroundRating Result() const;

private:
    // A reference interval as its readings come: its length and end are those of its first
    // reading's place, as the whole rule takes them.
    struct Interval {
        int seconds = 0;
        std::int64_t covered = 0;
        std::map<std::int64_t, std::int64_t> secondsAtTenths; // residual
        RunningLeqSum energy;                                 // specific
    };
    static Interval &Place(std::map<std::int64_t, Interval> &intervals, std::int64_t start, int seconds,
                           std::int64_t time, int readingSeconds);

    RatingCorrections m_corrections;
    AssessmentPeriods m_periods;
    TimeBase m_base;
    LevelWeighting m_weighting;
    LocalClock m_clock;
    std::map<std::int64_t, Interval> m_residual, m_specific; // by the interval's first second
};
