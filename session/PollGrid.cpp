/*
 * Keeps the next due moment and moves it on by whole intervals.
 */
#include "PollGrid.h"

#include <algorithm>

PollGrid::PollGrid(std::int64_t startMs, int intervalSeconds)
    : m_next(startMs), m_intervalMs(std::int64_t(std::max(intervalSeconds, 1)) * 1000)
{
}

bool PollGrid::Take(std::int64_t tickMs)
{
    if (tickMs < m_next)
        return false;
    Passed(tickMs);
    return true;
}

void PollGrid::Passed(std::int64_t tickMs)
{
    m_next += m_intervalMs;
    // Interval 1000, m_next 2000, tickMs 4500: adds 2000 + 1000, giving 5000.
    if (m_next <= tickMs)
        m_next += (tickMs - m_next) / m_intervalMs * m_intervalMs + m_intervalMs;
}
