#pragma once
// The records a survey's bands hold, found as the records stream by: a trend drawn from a stream
// holds no record's time, and a survey has few spans, so only where each span starts and ends
// among the records is kept. Gives what TrendPlaceBandsOf gives over the same times. Pure.

#include "TrendBands.h"

#include <cstdint>
#include <span>
#include <vector>

class TrendBandTracker {
public:
    explicit TrendBandTracker(std::span<const TrendTimeBand> bands);

    // The next record, at seconds since 1970 UTC; times never decrease.
    void Add(std::int64_t seconds);

    // The bands that hold a record of those added, in the order given.
    std::vector<TrendPlaceBand> Places() const;

private:
    // A band's start or end, in ms, and the place of the first record at or after it (-1 while
    // none came).
    struct Edge {
        std::int64_t ms = 0;
        int place = -1;
    };
    std::vector<TrendTimeBand> m_bands;
    std::vector<Edge> m_starts; // by band
    std::vector<Edge> m_ends;
    std::vector<int> m_byStart; // bands in order of their starts, and of their ends
    std::vector<int> m_byEnd;
    std::size_t m_nextStart = 0; // the first of each order no record reached yet
    std::size_t m_nextEnd = 0;
    int m_count = 0;
};
