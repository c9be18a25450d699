/*
 * Packs times as runs of an even grid plus one signed byte a record, and rebuilds them by the same
 * sum. Append extends the last run or opens another, and At reads with the current step, so the
 * step may change only through Reset, which empties everything.
 */
#include "RecordTimeline.h"

#include <algorithm>
#include <limits>

void RecordTimeline::Reset(int step)
{
    m_runs.clear();
    m_offsets.clear();
    m_step = std::max(step, 1);
}

void RecordTimeline::Reserve(std::size_t records) { m_offsets.reserve(records); }

void RecordTimeline::Append(std::int64_t time)
{
    const int record = Size();
    if (!m_runs.empty()) {
        const Run &run = m_runs.back();
        // Both far from overflowing: a record's time is a second count from a 64-bit millisecond
        // count, and the records an int counts.
        const std::int64_t grid = run.time + std::int64_t(record - run.first) * m_step;
        // With step 10 and a run from record 0 at 1000, record 3 has grid 1030: time 1033 is
        // stored as 3, while 1200 is 170 off and starts a run.
        if (time >= grid - std::numeric_limits<std::int8_t>::max() && time <= grid + std::numeric_limits<std::int8_t>::max()) {
            m_offsets.push_back(std::int8_t(time - grid));
            return;
        }
    }
    m_runs.push_back({record, time});
    m_offsets.push_back(0);
}

void RecordTimeline::Assign(const std::vector<std::int64_t> &times)
{
    Reset(int(m_step));
    Reserve(times.size());
    for (const std::int64_t t : times)
        Append(t);
}

std::int64_t RecordTimeline::At(int i) const
{
    // Finds the first run starting after i; the one before it holds i. Record 0 always opens a
    // run, so a valid i has one.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), i,
                                        [](int record, const Run &run) { return record < run.first; });
    const Run &run = *(after - 1);
    return run.time + std::int64_t(i - run.first) * m_step + m_offsets[std::size_t(i)];
}

std::size_t RecordTimeline::Bytes() const
{
    return m_runs.capacity() * sizeof(Run) + m_offsets.capacity() * sizeof(std::int8_t);
}
