#include "SimBridge.h"

#include "BridgeSettings.h"
#include "Ch9326Framing.h"
#include "SimDeviceWatcher.h"
#include "SimStateFile.h"

#include <algorithm>
#include <cstring>

SimBridge::SimBridge(const SimOptions &options, SimClock::HostMs host)
    : m_options(options), m_instrument(options.seed, options.records, std::move(host), options.accel),
      m_faults(options.faults, options.seed), m_line(options.lineLatency)
{
}

SimBridge::~SimBridge()
{
    if (!m_options.stateFile.isEmpty())
        SaveState(nullptr);
}

bool SimBridge::LoadState(QString *error)
{
    if (m_options.stateFile.isEmpty())
        return true;
    SimMemory memory;
    QString why;
    switch (LoadSimState(m_options.stateFile, memory, &why)) {
    case SimStateLoad::Missing: {
        std::lock_guard lock(m_mutex);
        m_stateBound = true;
        return true;
    }
    case SimStateLoad::Bad:
        if (error != nullptr)
            *error = QStringLiteral("simulator state file %1: %2").arg(m_options.stateFile, why);
        return false;
    case SimStateLoad::Loaded:
        break;
    }
    std::lock_guard lock(m_mutex);
    m_instrument.Restore(memory);
    m_stateBound = true;
    return true;
}

bool SimBridge::SaveState(QString *error)
{
    if (m_options.stateFile.isEmpty())
        return true;
    std::lock_guard lock(m_mutex);
    if (!m_stateBound) {
        if (error != nullptr)
            *error = QStringLiteral("simulator state file %1 was not loaded").arg(m_options.stateFile);
        return false;
    }
    return SaveSimState(m_options.stateFile, m_instrument.Memory(), error);
}

void SimBridge::SaveIfChangedLocked()
{
    if (m_instrument.TakeChanged() && m_stateBound)
        SaveSimState(m_options.stateFile, m_instrument.Memory(), nullptr);
}

// Cable ----------------------------------------------------------------------------------------

bool SimBridge::PullLocked()
{
    if (!m_plugged)
        return false;
    m_plugged = false;
    m_readTimeoutMs.clear();
    m_pending.clear();
    m_refusedOpens = 0;
    return true;
}

bool SimBridge::PlugLocked()
{
    if (m_plugged)
        return false;
    m_plugged = true;
    m_rate = kPowerOnRate;
    return true;
}

void SimBridge::Announce(bool plugged)
{
    std::lock_guard lock(m_listenerMutex);
    for (auto &entry : m_listeners)
        entry.second(plugged);
}

void SimBridge::PullCable()
{
    bool changed;
    {
        std::lock_guard lock(m_mutex);
        changed = PullLocked();
    }
    if (changed)
        Announce(false);
}

void SimBridge::PlugCable()
{
    bool changed;
    {
        std::lock_guard lock(m_mutex);
        changed = PlugLocked();
    }
    if (changed)
        Announce(true);
}

bool SimBridge::CablePlugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

int SimBridge::AddCableListener(CableListener listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.emplace(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void SimBridge::RemoveCableListener(int id)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.erase(id);
}

// Instrument -----------------------------------------------------------------------------------

void SimBridge::PressButton()
{
    std::lock_guard lock(m_mutex);
    m_instrument.PressButton();
    SaveIfChangedLocked();
}

SimMemory SimBridge::Memory()
{
    std::lock_guard lock(m_mutex);
    return m_instrument.Memory();
}

std::chrono::nanoseconds SimBridge::LineTime() const
{
    std::lock_guard lock(m_mutex);
    return m_line.Carried();
}

int SimBridge::Exchanges() const
{
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

// Bridge ---------------------------------------------------------------------------------------

void SimBridge::Init() {}

QString SimBridge::DeviceInterfaceClass() const { return QStringLiteral("orvelin-sim"); }

std::unique_ptr<DeviceWatcher> SimBridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<SimDeviceWatcher>(*this, parent);
}

bool SimBridge::IsOpenLocked(BridgeHandle handle) const
{
    return m_plugged && m_readTimeoutMs.count(handle) != 0;
}

BridgeHandle SimBridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    if (vendorId != BridgeSettings::kVendorId || productId != BridgeSettings::kProductId)
        return kNoHandle;
    bool replugged = false;
    BridgeHandle handle = kNoHandle;
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged) {
            if (m_options.replugAfter == 0 || m_refusedOpens < m_options.replugAfter) {
                ++m_refusedOpens;
                return kNoHandle;
            }
            replugged = PlugLocked();
        }
        handle = m_nextHandle++;
        m_readTimeoutMs[handle] = BridgeSettings::kReadTimeoutMs;
    }
    if (replugged)
        Announce(true);
    return handle;
}

bool SimBridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle) || !Ch9326::LineSetupReport(baud, parity, stopBits, dataBits, interval))
        return false;
    for (const Ch9326::BaudRate &r : Ch9326::kBaudRates)
        if (r.index == baud)
            m_rate = r.baud;
    return true;
}

bool SimBridge::SetTimeOut(BridgeHandle handle, int, int readMs)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle))
        return false;
    m_readTimeoutMs[handle] = std::max(readMs, 0);
    return true;
}

bool SimBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpenLocked(handle) || data == nullptr || length <= 0)
        return false;
    m_line.Carry(length);
    ++m_exchanges;
    m_pending.clear();
    if (m_rate == kInstrumentRate) {
        const std::span<const std::uint8_t> request(data, static_cast<std::size_t>(length));
        m_pending = m_instrument.Handle(request);
        if (!m_pending.empty() && m_exchanges > m_options.cleanExchanges)
            m_faults.Apply(m_faults.Draw(request.size() > 1 ? request[1] : 0), m_pending);
        SaveIfChangedLocked();
    }
    return true;
}

bool SimBridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, ManualResetEvent *)
{
    std::vector<std::uint8_t> reply;
    int timeoutMs = 0;
    SimLine::Clock::time_point until{};
    bool unplugNow = false;
    {
        std::lock_guard lock(m_mutex);
        if (!IsOpenLocked(handle) || buffer == nullptr || length == nullptr || *length <= 0)
            return false;
        reply.swap(m_pending);
        timeoutMs = m_readTimeoutMs[handle];
        if (!reply.empty())
            until = m_line.Carry(static_cast<long long>(reply.size()));
        unplugNow = m_options.unplugAfter > 0 && !m_unplugDone && m_exchanges >= m_options.unplugAfter;
        if (unplugNow)
            m_unplugDone = true;
    }
    if (reply.empty())
        m_line.Idle(std::chrono::milliseconds(timeoutMs));
    else
        m_line.Drain(until);
    if (unplugNow)
        PullCable();
    if (reply.empty())
        return false;
    const std::size_t n = std::min(reply.size(), static_cast<std::size_t>(*length));
    std::memcpy(buffer, reply.data(), n);
    *length = static_cast<int>(n);
    return true;
}

void SimBridge::CloseDevice(BridgeHandle handle)
{
    std::lock_guard lock(m_mutex);
    if (m_readTimeoutMs.erase(handle) != 0)
        m_pending.clear();
}
