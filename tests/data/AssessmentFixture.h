#pragma once
// Crafted runs of readings for the assessment rules' tests: stretches at one level and interval,
// joined, with the readings' own intervals kept beside them.

#include "AssessmentReadings.h"
#include "CivilTime.h"

#include <cstdint>
#include <vector>

struct CraftedReadings {
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    std::vector<int> intervals;

    // count readings from start, one every interval seconds, all at level.
    CraftedReadings &Run(std::int64_t start, int count, int interval, float level)
    {
        for (int k = 0; k < count; ++k) {
            times.push_back(start + std::int64_t(k) * interval);
            levels.push_back(level);
            intervals.push_back(interval);
        }
        return *this;
    }

    AssessmentReadings View(TimeBase base = TimeBase::Instrument) const
    {
        AssessmentReadings r;
        r.times = times;
        r.levels = levels;
        r.intervals = intervals;
        r.base = base;
        return r;
    }
};

// Wall-clock seconds of a civil time, as the instrument counts them.
inline std::int64_t Wall(int y, int mo, int d, int h, int mi = 0, int s = 0) { return CivilUtcSeconds(y, mo, d, h, mi, s); }
