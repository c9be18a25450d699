#pragma once
// The moments a monitoring session polls at: one a polling interval apart from its start, on a
// monotonic clock in ms. A poll is taken at the first moment it comes at or after; moments the
// polls missed (a held timer, a slow exchange) are skipped, not made up by polls in a row. The
// desktop program's session (LiveMonitor) and the companion's monitor keep to the same grid.

#include <cstdint>

class PollGrid
{
public:
    PollGrid(std::int64_t startMs, int intervalSeconds);

    // The next moment a poll is due at.
    std::int64_t Next() const { return m_next; }
    // A poll that came at tickMs: false (the grid unmoved) before the next moment; otherwise it is
    // taken, and the next moment is the first after tickMs.
    bool Take(std::int64_t tickMs);
    // A poll at the next moment has ended at tickMs: the next moment is the first after the one
    // just polled and after tickMs.
    void Passed(std::int64_t tickMs);

private:
    std::int64_t m_next;
    std::int64_t m_intervalMs;
};
