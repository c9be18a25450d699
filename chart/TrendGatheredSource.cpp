/*
 * Answers reads from stored results and notes each request it cannot answer, returning a
 * placeholder meanwhile. Once Missed reports true, BeginGather turns the notes into entries,
 * Gather fills them from records passed in ascending order, and EndGather closes the pass; the
 * reads can then be repeated. The series argument is ignored, so one object holds one set of
 * values.
 */
#include "TrendGatheredSource.h"

float TrendGatheredSource::Value(int series, int record) const
{
    (void)series;
    const auto it = m_values.find(record);
    if (it != m_values.end())
        return it->second;
    m_missedValues.insert(record);
    return 0.0f;
}

std::int64_t TrendGatheredSource::Stamp(int record) const
{
    const auto it = m_stamps.find(record);
    if (it != m_stamps.end())
        return it->second;
    m_missedStamps.insert(record);
    return 0;
}

TrendExtent TrendGatheredSource::Extent(int series, int first, int last) const
{
    (void)series;
    const auto it = m_extents.find({first, last});
    if (it != m_extents.end())
        return it->second;
    m_missedExtents.insert({first, last});
    return {};
}

bool TrendGatheredSource::Missed() const
{
    return !m_missedValues.empty() || !m_missedStamps.empty() || !m_missedExtents.empty();
}

void TrendGatheredSource::BeginGather()
{
    // Entries from earlier passes stay. A record the pass never delivers keeps its zero and no
    // longer counts as missed.
    for (const int record : m_missedValues)
        m_values.emplace(record, 0.0f);
    for (const int record : m_missedStamps)
        m_stamps.emplace(record, 0);
    // Gathered anew: a run held before would otherwise take its records twice.
    for (auto &[run, extent] : m_extents)
        extent = TrendExtent{};
    for (const Run &run : m_missedExtents)
        m_extents.emplace(run, TrendExtent{});
    m_missedValues.clear();
    m_missedStamps.clear();
    m_missedExtents.clear();
    // The cursors are set after the insertions, so new entries at the front are included.
    m_nextValue = m_values.begin();
    m_nextStamp = m_stamps.begin();
    m_nextRun = m_extents.begin();
    m_open.clear();
}

void TrendGatheredSource::Gather(int record, float value, std::int64_t stamp)
{
    // Places only grow: each map is walked once.
    while (m_nextValue != m_values.end() && m_nextValue->first < record)
        ++m_nextValue;
    if (m_nextValue != m_values.end() && m_nextValue->first == record)
        m_nextValue->second = value;
    while (m_nextStamp != m_stamps.end() && m_nextStamp->first < record)
        ++m_nextStamp;
    if (m_nextStamp != m_stamps.end() && m_nextStamp->first == record)
        m_nextStamp->second = stamp;
    // Runs are opened in order of first record; one that already ended before this record is
    // passed over.
    for (; m_nextRun != m_extents.end() && m_nextRun->first.first <= record; ++m_nextRun)
        if (m_nextRun->first.second >= record)
            m_open.emplace(m_nextRun->first.second, &m_nextRun->second);
    // Open runs are ordered by last record, so finished ones are in front: with 3..10 and 5..7
    // open, record 8 drops only 5..7.
    while (!m_open.empty() && m_open.begin()->first < record)
        m_open.erase(m_open.begin());
    for (auto &[last, extent] : m_open)
        extent->Add(value);
}

// Runs reaching the final record are still open here, and their pointers into m_extents are
// dropped.
void TrendGatheredSource::EndGather() { m_open.clear(); }
