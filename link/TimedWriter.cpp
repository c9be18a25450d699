/*
 * Runs a blocking write on its own thread so that callers can give up at a deadline. Write and
 * Loop hand over through m_pending and the flags, all under m_mutex, and one condition variable
 * serves both sides. Completed writes are numbered by m_done, which is how a caller recognises its
 * own and Loop recognises an abandoned one.
 */
#include "TimedWriter.h"

#include <algorithm>
#include <chrono>
#include <utility>

TimedWriter::TimedWriter(std::function<bool(const std::vector<std::uint8_t> &)> write)
    : m_write(std::move(write)), m_thread([this] { Loop(); })
{
}

TimedWriter::~TimedWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Loop tests m_asked before it leaves, so a write already handed over is still carried out
        // before the join returns.
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool TimedWriter::Write(std::vector<std::uint8_t> bytes, int timeoutMs)
{
    // One deadline covers both waits: time spent behind an earlier write is taken from this one's.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_until(lock, deadline, [this] { return !m_busy; }))
        return false; // an earlier write still holds the device
    if (m_lateEnd)
        return false; // an earlier write went out late: its answer comes first
    m_pending = std::move(bytes);
    m_asked = true;
    m_busy = true;
    // With m_done at 4, this write is number 5; m_busy keeps other writes from being handed over
    // before it ends.
    const std::uint64_t mine = m_done + 1;
    // Callers and the thread wait on the same condition variable, so waking just one could wake
    // the wrong one.
    m_changed.notify_all();
    if (!m_changed.wait_until(lock, deadline, [&] { return m_done >= mine; })) {
        m_abandoned = mine;
        return false;
    }
    return m_written;
}

bool TimedWriter::WaitIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] { return !m_busy; });
}

std::optional<std::int64_t> TimedWriter::TakeLateEnd()
{
    std::lock_guard lock(m_mutex);
    // Taking the value also clears it, which lets Write accept bytes again.
    return std::exchange(m_lateEnd, std::nullopt);
}

std::int64_t TimedWriter::SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TimedWriter::Busy()
{
    std::lock_guard lock(m_mutex);
    return m_busy;
}

void TimedWriter::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_asked; });
        if (!m_asked)
            return; // stopping with nothing asked for
        const std::vector<std::uint8_t> bytes = std::move(m_pending);
        m_pending.clear();
        m_asked = false;
        // The device call runs unlocked; otherwise a waiting caller could not reacquire the mutex
        // to return at its deadline.
        lock.unlock();
        const bool written = m_write(bytes);
        lock.lock();
        m_written = written;
        m_busy = false;
        ++m_done;
        // An abandoned write that failed records nothing, so it does not hold up the next one.
        if (m_done == m_abandoned && written)
            m_lateEnd = SteadyMs();
        m_changed.notify_all();
    }
}
