#include "LiveRecords.h"

#include "RecordSet.h"

#include <algorithm>

void LiveRecords::AddReading(std::int64_t pcMs, std::uint16_t levelTenths, AlarmLimits limits)
{
    AppendLimits(m_limits, ReadingCount(), limits);
    // The same arithmetic as the file's read, so both give the same floats.
    const float level = float(levelTenths) / 10.0f;
    const bool valid = level < kOverRangeLevel;
    if (valid && m_firstValid < 0) {
        // The over-range marks before the first valid reading take its level.
        std::fill(m_levels.begin(), m_levels.end(), level);
        m_firstValid = ReadingCount();
    }
    m_times.push_back(pcMs / 1000);
    m_levels.push_back(valid || m_firstValid < 0 ? level : m_levels.back());
}

void LiveRecords::AddGap(std::int64_t pcMs) { m_gaps.push_back({ReadingCount(), pcMs / 1000}); }

void LiveRecords::Clear()
{
    m_times.clear();
    m_levels.clear();
    m_gaps.clear();
    m_limits.clear();
    m_firstValid = -1;
}

float LiveRecords::GapLevel(int readingsBefore) const
{
    // The nearest valid reading: readings after the first valid one hold valid levels (repaired
    // ones hold their neighbour's), so the one before the gap serves once a valid one came.
    if (m_firstValid < 0)
        return 0.0f; // nothing valid to copy from
    if (readingsBefore > m_firstValid)
        return m_levels[std::size_t(readingsBefore - 1)];
    return m_levels[std::size_t(m_firstValid)];
}

int LiveRecords::FirstReadingAfter(std::int64_t after) const
{
    int first = ReadingCount();
    while (first > 0 && m_times[std::size_t(first - 1)] > after)
        --first;
    return first;
}

KeptReadings LiveRecords::RecordsAfter(std::int64_t after) const
{
    // Walk back from the last record while the records are late enough: the gaps sit among
    // the readings by the count of readings before them.
    int reading = ReadingCount();
    int gap = int(m_gaps.size());
    while (true) {
        const bool gapIsLast = gap > 0 && m_gaps[std::size_t(gap - 1)].readingsBefore >= reading;
        if (gapIsLast && m_gaps[std::size_t(gap - 1)].time > after)
            --gap;
        else if (!gapIsLast && reading > 0 && m_times[std::size_t(reading - 1)] > after)
            --reading;
        else
            break;
    }

    KeptReadings kept;
    const std::size_t count = std::size_t(ReadingCount() - reading) + (m_gaps.size() - std::size_t(gap));
    kept.times.reserve(count);
    kept.levels.reserve(count);
    kept.gaps.reserve(m_gaps.size() - std::size_t(gap));
    // A gap has the limits of the reading before it (the first reading's before all), as the
    // file's read steps only at readings; none while no reading came.
    AlarmLimitCursor limit(m_limits);
    const auto keepLimits = [&](int readingBefore) {
        if (!m_limits.empty())
            AppendLimits(kept.limits, int(kept.times.size()), limit.At(std::max(readingBefore, 0)));
    };
    for (int i = reading; i <= ReadingCount(); ++i) {
        for (; gap < int(m_gaps.size()) && m_gaps[std::size_t(gap)].readingsBefore <= i; ++gap) {
            keepLimits(i - 1);
            kept.gaps.push_back(int(kept.times.size()));
            kept.times.push_back(m_gaps[std::size_t(gap)].time);
            kept.levels.push_back(GapLevel(m_gaps[std::size_t(gap)].readingsBefore));
        }
        if (i < ReadingCount()) {
            keepLimits(i);
            kept.times.push_back(m_times[std::size_t(i)]);
            kept.levels.push_back(m_levels[std::size_t(i)]);
        }
    }
    return kept;
}
