/*
 * Plays a request and its reply over the simulated cable: WriteData sends the request and stores
 * the answer, and ReadData takes it once the line time has passed. All handles share one pending
 * reply and one set of time-outs, guarded by m_mutex. A handle remembers the cable generation it
 * was opened in and is refused once that has changed.
 */
#include "SimBridge.h"

#include "BridgeSettings.h"
#include "Ch9326Framing.h"

#include <algorithm>
#include <cstring>

SimBridge::SimBridge(const SimOptions &options, SimClock::HostMs host) : SimulatedBridge(options, std::move(host)) {}

void SimBridge::Init() {}

bool SimBridge::IsOpenLocked(BridgeHandle handle) const
{
    const auto it = m_handles.find(handle);
    // A handle opened in generation 3 stays invalid in generation 4, even with the cable plugged
    // in again.
    return it != m_handles.end() && m_cable.CablePlugged() && it->second == m_cable.Generation();
}

BridgeHandle SimBridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    if (vendorId != BridgeSettings::kVendorId || productId != BridgeSettings::kProductId)
        return kNoHandle;
    const std::optional<int> generation = m_cable.Attach();
    if (!generation)
        return kNoHandle;
    std::lock_guard lock(m_mutex);
    const BridgeHandle handle = m_nextHandle++;
    m_handles[handle] = *generation;
    // A reply left from an earlier exchange must not answer the first read of the new handle.
    m_pending.clear();
    return handle;
}

bool SimBridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    std::lock_guard lock(m_mutex);
    const std::optional<Ch9326::Report> report = Ch9326::LineSetupReport(baud, parity, stopBits, dataBits, interval);
    if (!IsOpenLocked(handle) || !report)
        return false;
    // The baud argument is an index into this table; the cable is given the rate found there.
    for (const Ch9326::BaudRate &r : Ch9326::kBaudRates)
        if (r.index == baud)
            m_cable.SetLine(r.baud, (*report)[1]);
    return true;
}

bool SimBridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle))
        return false;
    m_timeOuts.Set(writeMs, readMs);
    return true;
}

bool SimBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle) || data == nullptr || length <= 0)
        return false;
    m_cable.Carry(length);
    // Replaces a reply that was never read, so a read gets the answer to the latest request only.
    m_pending = m_cable.Transmit({data, static_cast<std::size_t>(length)});
    return true;
}

bool SimBridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                         ManualResetEvent *)
{
    std::vector<std::uint8_t> reply;
    int timeoutMs = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!IsOpenLocked(handle) || buffer == nullptr || length == nullptr || *length <= 0)
            return false;
        // The swap empties m_pending, so a reply is read once. The lock ends with this block and
        // is not held while the line drains.
        reply.swap(m_pending);
        timeoutMs = m_timeOuts.readMs;
    }
    // The reply comes a byte at a time: the read ends once the expected length is in, else at the
    // time-out with what came by then.
    const auto timeOut = SimLine::Clock::now() + std::chrono::milliseconds(timeoutMs);
    const bool inTime = SimLine::ByteTime(static_cast<long long>(reply.size())) <= std::chrono::milliseconds(timeoutMs);
    // With 16 bytes expected, a reply of 10 is still returned, but only at the time-out; an empty
    // one also lasts until then.
    const bool complete = !reply.empty() && static_cast<int>(reply.size()) >= expectedLength && inTime;
    const SimLine::Clock::time_point arrived = m_cable.Carry(static_cast<long long>(reply.size()));
    m_cable.Line().Drain(complete ? arrived : timeOut);
    if (!inTime)
        reply.clear(); // too slow for the time-out (taken as nothing: a time-out of 0, say)
    // Pulled after the drain and without m_mutex held; the reply already taken is still delivered.
    if (m_cable.TakeUnplugDue())
        m_cable.PullCable();
    if (reply.empty())
        return false;
    // *length goes in as the buffer's size and comes out as the bytes copied. A 20-byte reply into
    // 16 loses the last 4.
    const std::size_t n = std::min(reply.size(), static_cast<std::size_t>(*length));
    std::memcpy(buffer, reply.data(), n);
    *length = static_cast<int>(n);
    return true;
}

void SimBridge::CloseDevice(BridgeHandle handle)
{
    std::lock_guard lock(m_mutex);
    // Closing an unknown or already closed handle leaves the pending reply alone.
    if (m_handles.erase(handle) != 0)
        m_pending.clear();
}
