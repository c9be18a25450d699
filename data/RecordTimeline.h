#pragma once
// The times of a monitoring session's records, in about a byte a record. Records come a polling
// interval apart, give or take the poll's lateness and the PC clock's drift, so each record keeps
// only how far it lies from its run's even grid (a signed byte of seconds); a record farther off
// than that (a gap's start, the clock set) starts a run of its own, which keeps its record and
// time. A record's time is found by a binary search over the runs, so any record is read at once.

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordTimeline
{
public:
    // Empties it for records `step` seconds apart (at least 1).
    void Reset(int step);
    void Reserve(std::size_t records);
    // The time of the next record, seconds since 1970.
    void Append(std::int64_t time);
    // These times in place of all (the step kept).
    void Assign(const std::vector<std::int64_t> &times);

    int Size() const { return int(m_offsets.size()); }
    bool Empty() const { return m_offsets.empty(); }
    // The time of record i, 0 <= i < Size().
    std::int64_t At(int i) const;
    // Memory held, in bytes.
    std::size_t Bytes() const;
    // Runs of even times, for tests: how often the grid was left.
    std::size_t RunCount() const { return m_runs.size(); }

private:
    struct Run {
        int first;         // its first record
        std::int64_t time; // that record's time; record first + k lies near time + k × step
    };
    std::vector<Run> m_runs;
    std::vector<std::int8_t> m_offsets; // each record's seconds from its run's grid
    std::int64_t m_step = 1;
};
