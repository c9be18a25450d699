/*
 * Answers bridge calls from a trace. WriteData takes the recorded exchange for a request and holds
 * it in m_current; the next ReadData delivers it and counts it in m_answered, which sets when
 * notices are told. There is one pending request for the whole bridge, not one per handle. Waits
 * happen outside m_mutex, so other calls can run meanwhile.
 */
#include "ReplayBridge.h"

#include "ReplayDeviceWatcher.h"
#include "ReplayKey.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

ReplayBridge::ReplayBridge(double speed) : m_speed(speed) {}

QString ReplayBridge::DeviceInterfaceClass() const { return QStringLiteral("hidraw"); }

std::unique_ptr<DeviceWatcher> ReplayBridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<ReplayDeviceWatcher>(m_replay.Notices(), parent);
}

// At speed 2 a recorded 10,000 us sleeps for 5,000; at speed 0 or below there is no sleep.
void ReplayBridge::Wait(std::int64_t us) const
{
    if (m_speed > 0 && us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(double(us) / m_speed)));
}

// The caller holds m_mutex. A handle counts as open only while the notices' generation is the one
// stored when it was opened.
bool ReplayBridge::IsOpenLocked(BridgeHandle handle) const
{
    const auto it = m_handles.find(handle);
    return it != m_handles.end() && it->second == m_replay.Notices().Generation();
}

BridgeHandle ReplayBridge::OpenDevice(std::uint16_t, std::uint16_t)
{
    // Notices already due come first, so the generation stored below includes them and the new
    // handle does not start out stale.
    m_replay.Notices().Reach(m_answered);
    std::lock_guard lock(m_mutex);
    if (m_replay.TakeOpen() != true)
        return kNoHandle;
    const BridgeHandle handle = m_nextHandle++;
    m_handles[handle] = m_replay.Notices().Generation();
    // A request left from before must not be answered through the new handle.
    m_current.reset();
    m_written = false;
    return handle;
}

bool ReplayBridge::SetRate(BridgeHandle handle, int, int, int, int, int)
{
    std::lock_guard lock(m_mutex);
    return IsOpenLocked(handle);
}

bool ReplayBridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle))
        return false;
    m_timeOuts.Set(writeMs, readMs);
    return true;
}

bool ReplayBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    std::int64_t delay = 0;
    bool ok = false;
    {
        std::lock_guard lock(m_mutex);
        if (!IsOpenLocked(handle) || data == nullptr || length <= 0)
            return false;
        // Without a recorded answer m_current stays empty but m_written is set, so ReadData waits
        // out the time-out.
        m_current = m_replay.Take(ReplayKey({data, static_cast<std::size_t>(length)}));
        m_written = true;
        ok = !m_current || m_current->writeOk; // a silent instrument's cable still takes the request
        delay = m_current ? m_current->writeUs : 0;
        // A write that failed in the trace ends its exchange here, as no read will count it.
        if (!ok) {
            m_current.reset();
            m_written = false;
            ++m_answered;
        }
    }
    Wait(delay);
    if (!ok)
        m_replay.Notices().Reach(m_answered);
    return ok;
}

bool ReplayBridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int, ManualResetEvent *)
{
    std::optional<ReplayExchange> answer;
    std::int64_t delay = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!IsOpenLocked(handle) || buffer == nullptr || length == nullptr || *length <= 0)
            return false;
        if (!m_written)
            return false; // nothing was asked: nothing comes
        answer = std::move(m_current);
        // Moving from an optional leaves it engaged, so it has to be emptied explicitly.
        m_current.reset();
        m_written = false;
        ++m_answered;
        // With no recorded read, a read time-out of 500 ms gives a delay of 500,000 us before
        // scaling.
        delay = answer && answer->read ? answer->readUs : std::int64_t(m_timeOuts.readMs) * 1000;
    }
    Wait(delay);
    bool ok = false;
    if (answer && answer->read && answer->readOk && !answer->reply.empty()) {
        std::lock_guard lock(m_mutex);
        // A pull the trace has after this exchange comes after it here too, not under it.
        ok = IsOpenLocked(handle);
        if (ok) {
            // A 16-byte reply into an 8-byte buffer delivers 8 bytes; the rest is dropped.
            const std::size_t n = std::min(answer->reply.size(), static_cast<std::size_t>(*length));
            std::memcpy(buffer, answer->reply.data(), n);
            *length = static_cast<int>(n);
        }
    }
    m_replay.Notices().Reach(m_answered);
    return ok;
}

void ReplayBridge::CloseDevice(BridgeHandle handle)
{
    std::lock_guard lock(m_mutex);
    // Closing an unknown handle leaves the pending request alone.
    if (m_handles.erase(handle) != 0) {
        m_current.reset();
        m_written = false;
    }
}
