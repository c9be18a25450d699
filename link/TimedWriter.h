#pragma once
// Writes that a caller stops waiting for at a time-out, for a device whose own write call
// cannot be cut short: the calls run one at a time on a thread of the writer's own. A call that
// outlives its time-out keeps the writer busy until it ends; meanwhile further writes wait for
// it within their own time-out. The destructor waits for a call under way.
//
// A call its caller gave up on may still succeed: the bytes went out late, and whatever answers
// them can still come. The writer keeps when that happened until TakeLateEnd, and refuses the
// next write until then, so nothing new goes out right behind such bytes unnoticed.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TimedWriter
{
public:
    // write: the blocking call; true when the bytes were taken.
    explicit TimedWriter(std::function<bool(const std::vector<std::uint8_t> &)> write);
    ~TimedWriter();
    TimedWriter(const TimedWriter &) = delete;
    TimedWriter &operator=(const TimedWriter &) = delete;

    // Hands the bytes to the call; true when it ended within timeoutMs and succeeded.
    bool Write(std::vector<std::uint8_t> bytes, int timeoutMs);

    // A call is under way (one that outlived its time-out, when asked between writes).
    bool Busy();
    // Waits up to timeoutMs for no call to be under way; true when none is.
    bool WaitIdle(int timeoutMs);

    // When a call its caller had given up on succeeded after all: when it ended, in
    // milliseconds on the steady clock (SteadyMs). Reported once.
    std::optional<std::int64_t> TakeLateEnd();

    static std::int64_t SteadyMs();

private:
    void Loop();

    std::function<bool(const std::vector<std::uint8_t> &)> m_write;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint8_t> m_pending;
    bool m_asked = false;   // m_pending waits for the thread
    bool m_busy = false;    // a write is asked for or under way
    bool m_written = false; // how the last write ended
    std::uint64_t m_done = 0; // writes ended so far
    std::uint64_t m_abandoned = 0; // the write its caller stopped waiting for (0: none)
    std::optional<std::int64_t> m_lateEnd; // when such a write succeeded after all
    bool m_stop = false;
    std::thread m_thread; // last: started once everything above exists
};
