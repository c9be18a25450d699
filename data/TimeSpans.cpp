/*
 * Sorts and joins the given stretches once, when the set is built, so that each lookup is a single
 * binary search.
 */
#include "TimeSpans.h"

#include <algorithm>

TimeSpanSet::TimeSpanSet(std::span<const TimeSpan> spans)
{
    std::vector<TimeSpan> sorted;
    sorted.reserve(spans.size());
    for (const TimeSpan &s : spans)
        if (s.to > s.from)
            sorted.push_back(s);
    std::sort(sorted.begin(), sorted.end(), [](const TimeSpan &a, const TimeSpan &b) { return a.from < b.from; });
    for (const TimeSpan &s : sorted) {
        // Equality joins too, so [0, 10) and [10, 20) become [0, 20); the max keeps [0, 30) whole
        // when [5, 10) follows it.
        if (!m_spans.empty() && s.from <= m_spans.back().to)
            m_spans.back().to = std::max(m_spans.back().to, s.to);
        else
            m_spans.push_back(s);
    }
}

bool TimeSpanSet::Contains(std::int64_t t) const
{
    // The last span that starts at or before t holds it when t comes before its end.
    const auto after = std::upper_bound(m_spans.begin(), m_spans.end(), t,
                                        [](std::int64_t v, const TimeSpan &s) { return v < s.from; });
    return after != m_spans.begin() && t < std::prev(after)->to;
}
