/*
 * Hands the current recorder to the tracing layers under a lock, and turns a finished call into a
 * timed event.
 */
#include "TraceTap.h"

#include "TraceFormat.h"
#include "TraceRecorder.h"

#include <algorithm>

void TraceTap::Attach(std::shared_ptr<TraceRecorder> recorder)
{
    std::lock_guard lock(m_mutex);
    m_recorder = std::move(recorder);
}

std::shared_ptr<TraceRecorder> TraceTap::Detach()
{
    std::lock_guard lock(m_mutex);
    // Taken and cleared under one lock, so of two stops only one gets the recorder.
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

std::vector<std::uint8_t> TraceCall::Bytes(std::span<const std::uint8_t> data, std::ptrdiff_t count)
{
    // A negative count becomes 0 before the cast, which would otherwise make -1 a huge size; count
    // 5 over 3 bytes copies at most 3.
    const std::size_t n = std::min({std::size_t(std::max<std::ptrdiff_t>(count, 0)), data.size(),
                                    std::size_t(TraceFormat::kMaxByteRun)});
    return {data.begin(), data.begin() + std::ptrdiff_t(n)};
}
