#pragma once
// The records of a monitoring session as they come, kept in memory for the live trend and its
// figures: each reading's PC time and level, and the gaps between readings. What it hands out
// equals what the session file reads back (MonitorFile::ReadRecords): a gap is a record of its
// own, after the reading before it, at the second the gap began, holding its neighbour's level
// (the curve breaks there); an over-range level (200.0 dB or more) takes the nearest valid
// reading's, the one before it or, at the start, the first after it; each record has the alarm
// limits in force with it, a gap those of the reading before it (at the start, the first one's).
// Pure; 12 bytes a reading, and a step where the limits changed.

#include "AlarmLimits.h"
#include "RecordBrowse.h"

#include <cstdint>
#include <span>
#include <vector>

class LiveRecords
{
public:
    struct Gap {
        int readingsBefore = 0; // readings that came before it
        std::int64_t time = 0;  // seconds since 1970 UTC
    };

    // A reading that came at pcMs (ms since 1970 UTC), its level in tenths of a dB, and the
    // alarm limits the instrument reported with it.
    void AddReading(std::int64_t pcMs, std::uint16_t levelTenths, AlarmLimits limits);
    // A gap that began at pcMs. The caller adds each gap once, as the session file keeps it.
    void AddGap(std::int64_t pcMs);
    void Clear();

    int ReadingCount() const { return int(m_times.size()); }
    int RecordCount() const { return ReadingCount() + int(m_gaps.size()); }
    // The readings alone, in the order they came: seconds since 1970 UTC, and dB.
    std::span<const std::int64_t> Times() const { return m_times; }
    std::span<const float> Levels() const { return m_levels; }
    const std::vector<Gap> &Gaps() const { return m_gaps; }
    // The limits of the readings alone, by their places in Times() (empty while none came).
    const AlarmLimitSteps &ReadingLimits() const { return m_limits; }

    // The run of readings at the end whose times are after `after` (seconds): the index of the
    // first of them. The run ends at the last reading that is not after it, even where the PC's
    // clock was set back and earlier readings carry later times: a window never reaches past it.
    int FirstReadingAfter(std::int64_t after) const;
    // The run of records at the end (readings and gaps, in order) whose times are after `after`,
    // with the gaps' places among them and the limits of each by its place there; after -1 (or
    // earlier than all) gives every record.
    KeptReadings RecordsAfter(std::int64_t after) const;

private:
    float GapLevel(int readingsBefore) const;

    std::vector<std::int64_t> m_times;
    std::vector<float> m_levels;
    std::vector<Gap> m_gaps;
    AlarmLimitSteps m_limits;
    int m_firstValid = -1; // the first reading below the over-range mark, -1 while none came
};
