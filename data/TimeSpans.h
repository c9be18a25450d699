#pragma once
// Stretches of time on the readings' clock, each from its first second up to (not including) its
// end: the excluded, residual and specific spans a survey marks, a shift, a --between span. Kept
// sorted and joined where they touch, so a reading's time is looked up in log time.

#include <cstdint>
#include <span>
#include <vector>

struct TimeSpan {
    std::int64_t from = 0;
    std::int64_t to = 0; // the first second after the span

    bool operator==(const TimeSpan &) const = default;
};

class TimeSpanSet
{
public:
    TimeSpanSet() = default;
    // Spans in any order, overlapping or not; empty ones (to <= from) are dropped.
    explicit TimeSpanSet(std::span<const TimeSpan> spans);

    bool Contains(std::int64_t t) const;
    bool Empty() const { return m_spans.empty(); }
    const std::vector<TimeSpan> &Spans() const { return m_spans; }

private:
    std::vector<TimeSpan> m_spans; // sorted, none overlapping or touching
};
