#pragma once
// The limits per period of AssessLimits taken a reading at a time, in the memory of what it
// shows: an energy sum and the covered seconds per local day and period, the sums of the day,
// evening and night over the span, and the count and first kMaxListedAbove night readings above
// the night maximum. A year at one reading a second keeps about a thousand periods.

#include "NoiseStats.h"
#include "PeriodLimits.h"

#include <map>

class PeriodLimitsAccumulator
{
public:
    PeriodLimitsAccumulator(const PeriodLimitSet &limits, const AssessmentPeriods &periods, TimeBase base,
                            LevelWeighting weighting);

    // A reading the assessment counts (the caller leaves out excluded ones), standing for seconds;
    // a level that is not a number, or no seconds, counts for nothing, as in AssessLimits.
    void Add(std::int64_t time, float level, int seconds);

    // What AssessLimits gives over the readings added.
    LimitsAssessment Result() const;

private:
    struct Slot {
        RunningLeqSum sum;
        std::int64_t end = 0; // the period's end on the readings' clock
        std::int64_t covered = 0;
    };
    std::int64_t SlotStartWall(std::int64_t key) const;

    PeriodLimitSet m_limits;
    AssessmentPeriods m_periods;
    TimeBase m_base;
    LevelWeighting m_weighting;
    bool m_anyPeriodLimit;
    std::int64_t m_nightMaxTenths;
    LocalClock m_clock;
    bool m_any = false;
    std::map<std::int64_t, Slot> m_slots; // by day cycle × 3 + period
    RunningLeqSum m_whole[3];
    int m_aboveNightMax = 0;
    std::int64_t m_nightReadings = 0;
    std::vector<ReadingAbove> m_aboveNightMaxReadings;
};
