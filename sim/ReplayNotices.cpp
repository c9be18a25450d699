/*
 * Moves due notices out under one lock, then tells the listener under another.
 */
#include "ReplayNotices.h"

#include <vector>

void ReplayNotices::Reach(long long requests)
{
    std::vector<Notice> due;
    {
        std::lock_guard lock(m_mutex);
        // Only the front is tested, so notices must be added in ascending order of after.
        while (!m_pending.empty() && m_pending.front().after <= requests) {
            if (!m_pending.front().arrival)
                ++m_generation;
            due.push_back(std::move(m_pending.front()));
            m_pending.pop_front();
        }
    }
    // m_mutex is free by now, so the listener may call Generation().
    std::lock_guard told(m_listenerMutex);
    if (m_listener)
        for (const Notice &n : due)
            m_listener(n.arrival, n.path);
}

int ReplayNotices::Generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void ReplayNotices::SetListener(Listener listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}
