/*
 * Guards one flag with a mutex; waiting does not clear it, so it takes an explicit Reset.
 */
#include "ManualResetEvent.h"

ManualResetEvent::ManualResetEvent(bool signalled) : m_signalled(signalled) {}

void ManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_signalled;
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // If Reset gets the lock before a woken waiter, the waiter sees false and waits out its
    // remaining time.
    return m_changed.wait_for(lock, timeout, [this] { return m_signalled; });
}
