#include "Ch9326Bridge.h"

#include "Ch9326Framing.h"
#include "HidapiSystem.h"
#include "SystemDeviceWatcher.h"
#include "TracingHidSystem.h"

#include <cstring>

Ch9326Bridge::Ch9326Bridge() : Ch9326Bridge(std::make_unique<HidapiSystem>()) {}

Ch9326Bridge::Ch9326Bridge(std::unique_ptr<HidSystem> system) : m_system(std::move(system)) {}

Ch9326Bridge::~Ch9326Bridge()
{
    m_ports.clear(); // before the system they belong to
}

void Ch9326Bridge::Init() { m_system->Init(); }

QString Ch9326Bridge::DeviceInterfaceClass() const { return SystemDeviceInterfaceClass(); }

std::unique_ptr<DeviceWatcher> Ch9326Bridge::CreateDeviceWatcher(QObject *parent)
{
    return CreateSystemDeviceWatcher(parent);
}

HidPort *Ch9326Bridge::Find(BridgeHandle handle)
{
    const auto it = m_ports.find(handle);
    return it == m_ports.end() ? nullptr : it->second.get();
}

BridgeHandle Ch9326Bridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<HidPort> port = m_system->Open(vendorId, productId);
    if (!port)
        return kNoHandle;
    const BridgeHandle handle = m_nextHandle++;
    m_ports.emplace(handle, std::move(port));
    return handle;
}

bool Ch9326Bridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    std::lock_guard lock(m_mutex);
    HidPort *port = Find(handle);
    const std::optional<Ch9326::Report> report = Ch9326::LineSetupReport(baud, parity, stopBits, dataBits, interval);
    return port != nullptr && report && port->SendSetupReport(*report);
}

bool Ch9326Bridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    std::lock_guard lock(m_mutex);
    if (Find(handle) == nullptr)
        return false;
    m_timeOuts.Set(writeMs, readMs);
    return true;
}

bool Ch9326Bridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    HidPort *port = Find(handle);
    if (port == nullptr || data == nullptr || length <= 0)
        return false;
    // A reply that came after its read gave up would be taken for the answer to this request.
    Ch9326::Report stale;
    if (const std::optional<std::int64_t> late = port->TakeLateWrite()) {
        // A request given up at its write time-out went out after all: its reply may come for
        // as long as a reply is waited for.
        const std::int64_t until = *late + m_timeOuts.readMs;
        for (std::int64_t now = m_system->NowMs(); now < until; now = m_system->NowMs())
            if (port->ReadReport(stale, static_cast<int>(until - now)) < 0)
                return false;
    }
    while (port->ReadReport(stale, 0) > 0) {
    }
    const std::int64_t deadline = m_system->NowMs() + m_timeOuts.writeMs;
    for (const Ch9326::Report &report : Ch9326::SplitIntoReports({data, static_cast<std::size_t>(length)})) {
        const std::int64_t left = deadline - m_system->NowMs();
        if (left < 0 || !port->WriteReport(report, static_cast<int>(left)))
            return false;
    }
    return true;
}

bool Ch9326Bridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                            ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    HidPort *port = Find(handle);
    if (port == nullptr || buffer == nullptr || length == nullptr || *length <= 0)
        return false;
    Ch9326::ReplyAssembler reply(static_cast<std::size_t>(*length), static_cast<std::size_t>(std::max(expectedLength, 0)),
                                 m_timeOuts.readMs, m_system->NowMs());
    Ch9326::Report report;
    for (int wait = reply.WaitMs(m_system->NowMs()); wait >= 0; wait = reply.WaitMs(m_system->NowMs())) {
        const int n = port->ReadReport(report, wait);
        if (n < 0)
            return false; // the device has gone
        reply.Feed({report.data(), static_cast<std::size_t>(n)});
    }
    // Whatever already waits behind a complete reply belongs to it: a reply that is too long
    // shows as such. (A tail still on the line is not waited for: that would cost every full
    // 31-byte reply the chip's receive interval.)
    for (int n = 0; reply.Complete() && !reply.Full() && (n = port->ReadReport(report, 0)) > 0;)
        reply.Feed({report.data(), static_cast<std::size_t>(n)});
    if (!reply.Received())
        return false;
    std::memcpy(buffer, reply.Data().data(), reply.Data().size());
    *length = static_cast<int>(reply.Data().size());
    return true;
}

void Ch9326Bridge::CloseDevice(BridgeHandle handle)
{
    std::unique_ptr<HidPort> port;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_ports.find(handle);
        if (it == m_ports.end())
            return;
        port = std::move(it->second);
        m_ports.erase(it);
    }
}

void Ch9326Bridge::TraceReports(std::shared_ptr<const TraceTap> tap)
{
    std::lock_guard lock(m_mutex);
    m_system = std::make_unique<TracingHidSystem>(std::move(m_system), std::move(tap));
}
