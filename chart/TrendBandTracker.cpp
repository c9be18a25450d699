#include "TrendBandTracker.h"

#include <algorithm>
#include <numeric>

TrendBandTracker::TrendBandTracker(std::span<const TrendTimeBand> bands) : m_bands(bands.begin(), bands.end())
{
    m_starts.resize(m_bands.size());
    m_ends.resize(m_bands.size());
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        m_starts[i].ms = m_bands[i].fromMs;
        m_ends[i].ms = m_bands[i].toMs;
    }
    // Each edge in time order, so that a record looks at the next edges only: a record costs
    // the same with one band or thousands.
    const auto order = [](const std::vector<Edge> &edges) {
        std::vector<int> by(edges.size());
        std::iota(by.begin(), by.end(), 0);
        std::stable_sort(by.begin(), by.end(), [&](int a, int b) { return edges[std::size_t(a)].ms < edges[std::size_t(b)].ms; });
        return by;
    };
    m_byStart = order(m_starts);
    m_byEnd = order(m_ends);
}

void TrendBandTracker::Add(std::int64_t seconds)
{
    // A record at t seconds lies at t * 1000 ms: it is at or after every edge up to then. Times
    // far outside the clock's range would overflow the product; no record's time comes near it.
    const std::int64_t ms = seconds * 1000;
    const auto reach = [&](std::vector<Edge> &edges, const std::vector<int> &by, std::size_t &next) {
        while (next < by.size() && edges[std::size_t(by[next])].ms <= ms)
            edges[std::size_t(by[next++])].place = m_count;
    };
    reach(m_starts, m_byStart, m_nextStart);
    reach(m_ends, m_byEnd, m_nextEnd);
    ++m_count;
}

std::vector<TrendPlaceBand> TrendBandTracker::Places() const
{
    std::vector<TrendPlaceBand> places;
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        // An edge no record reached lies past the last one.
        const int first = m_starts[i].place < 0 ? m_count : m_starts[i].place;
        const int end = m_ends[i].place < 0 ? m_count : m_ends[i].place;
        if (first < end)
            places.push_back({first, end, m_bands[i].kind});
    }
    return places;
}
