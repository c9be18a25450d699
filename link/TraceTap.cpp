#include "TraceTap.h"

#include "TraceRecorder.h"

void TraceTap::Attach(std::shared_ptr<TraceRecorder> recorder)
{
    std::lock_guard lock(m_mutex);
    m_recorder = std::move(recorder);
}

std::shared_ptr<TraceRecorder> TraceTap::Detach()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_recorder, nullptr);
}

std::shared_ptr<TraceRecorder> TraceTap::Current() const
{
    std::lock_guard lock(m_mutex);
    return m_recorder;
}

void TraceCall::Record(TraceEvent event)
{
    if (!m_recorder)
        return;
    event.durationUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
    m_recorder->Record(std::move(event));
}
