#pragma once
// An event that stays set until reset, with timed waits: the download worker paces itself by
// waiting on one, and every exchange hands one to the bridge.

#include <chrono>
#include <condition_variable>
#include <mutex>

class ManualResetEvent
{
public:
    explicit ManualResetEvent(bool signalled = false);

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or the time has passed; true when it was set.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};
