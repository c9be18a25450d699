/*
 * Keeps one simulated instrument, its line settings and its fault draws behind one mutex. A bridge
 * attaches to get the cable's generation, sets the line and transmits; a pull raises the
 * generation, so numbers handed out earlier stop matching. Changed instrument memory goes to the
 * state file after an exchange or button press, once a load has bound that file. Listeners sit
 * behind a second mutex and are told after the first is released.
 */
#include "SimCable.h"

#include "Ch9326Framing.h"
#include "SimStateFile.h"

SimCable::SimCable(const SimOptions &options, SimClock::HostMs host)
    : m_options(options), m_instrument(options.seed, options.records, std::move(host), options.accel),
      m_faults(options.faults, options.seed), m_line(options.lineLatency)
{
    m_instrument.SetSendsSums(options.replySums);
}

SimCable::~SimCable()
{
    if (!m_options.stateFile.isEmpty())
        SaveState(nullptr);
}

bool SimCable::LoadState(QString *error)
{
    if (m_options.stateFile.isEmpty())
        return true;
    // Read into a local before the lock is taken, so a bad file leaves the instrument as it was.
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

bool SimCable::SaveState(QString *error)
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

void SimCable::SaveIfChangedLocked()
{
    // TakeChanged stands first so that it runs even with no file bound. Without a state file
    // LoadState never sets m_stateBound, so nothing is written to an empty path.
    if (m_instrument.TakeChanged() && m_stateBound)
        SaveSimState(m_options.stateFile, m_instrument.Memory(), nullptr);
}

// Cable ----------------------------------------------------------------------------------------

bool SimCable::PlugLocked()
{
    if (m_plugged)
        return false;
    m_plugged = true;
    m_rate = kPowerOnRate;
    m_instrumentFrame = true;
    return true;
}

// Call without m_mutex: SimChip's listener takes the chip's mutex, and the chip calls the cable
// while holding that one, so the two orders could deadlock. A listener must not add or remove
// listeners, as m_listenerMutex is held here.
void SimCable::Announce(bool plugged)
{
    std::lock_guard lock(m_listenerMutex);
    for (auto &entry : m_listeners)
        entry.second(plugged);
}

void SimCable::PullCable()
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_plugged) {
            m_plugged = false;
            // Counted at the pull, not the plug: a handle opened at 0 sees 1 after the pull and
            // still 1 once replugged, so it stays cut.
            ++m_generation;
            m_refusedOpens = 0;
            changed = true;
        }
    }
    if (changed)
        Announce(false);
}

void SimCable::PlugCable()
{
    bool changed;
    {
        std::lock_guard lock(m_mutex);
        changed = PlugLocked();
    }
    if (changed)
        Announce(true);
}

bool SimCable::CablePlugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

int SimCable::AddCableListener(CableListener listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.emplace(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void SimCable::RemoveCableListener(int id)
{
    std::lock_guard lock(m_listenerMutex);
    m_listeners.erase(id);
}

std::optional<int> SimCable::Attach()
{
    bool replugged = false;
    int generation;
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged) {
            // With replugAfter 2, two opens are refused and the third plugs the cable in; 0 leaves
            // it out until PlugCable.
            if (m_options.replugAfter == 0 || m_refusedOpens < m_options.replugAfter) {
                ++m_refusedOpens;
                return std::nullopt;
            }
            replugged = PlugLocked();
        }
        generation = m_generation;
    }
    if (replugged)
        Announce(true);
    return generation;
}

int SimCable::Generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void SimCable::SetLine(int baud, std::uint8_t frame)
{
    std::lock_guard lock(m_mutex);
    m_rate = baud;
    // No parity, one stop bit, 8 data bits, as the instrument speaks.
    constexpr std::uint8_t kFrameBits = 0x3F, k8N1 = Ch9326::kParityNone | Ch9326::kOneStopBit | 0x03;
    // The top two bits of the frame byte are masked off and do not affect the match.
    m_instrumentFrame = (frame & kFrameBits) == k8N1;
}
// Instrument -----------------------------------------------------------------------------------

void SimCable::PressButton()
{
    std::lock_guard lock(m_mutex);
    m_instrument.PressButton();
    SaveIfChangedLocked();
}

SimMemory SimCable::Memory()
{
    std::lock_guard lock(m_mutex);
    return m_instrument.Memory();
}

void SimCable::SetFaults(const SimFaultRates &rates)
{
    std::lock_guard lock(m_mutex);
    m_faults = SimFaults(rates, m_options.seed);
}

std::chrono::nanoseconds SimCable::LineTime() const
{
    std::lock_guard lock(m_mutex);
    return m_line.Carried();
}

int SimCable::Exchanges() const
{
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

std::vector<std::uint8_t> SimCable::Transmit(std::span<const std::uint8_t> request)
{
    std::lock_guard lock(m_mutex);
    ++m_exchanges;
    std::vector<std::uint8_t> reply;
    if (m_rate == kInstrumentRate && m_instrumentFrame) {
        reply = m_instrument.Handle(request);
        // With cleanExchanges 3, the fourth exchange is the first that can be spoiled. A silent
        // instrument draws no fault, and a request too short for a second byte draws with 0.
        if (!reply.empty() && m_exchanges > m_options.cleanExchanges)
            m_faults.Apply(m_faults.Draw(request.size() > 1 ? request[1] : 0), reply);
        SaveIfChangedLocked();
    }
    return reply;
}

void SimCable::CountLine(long long bytes, int rate)
{
    std::lock_guard lock(m_mutex);
    m_line.Count(bytes, rate);
}

int SimCable::LineRate() const
{
    std::lock_guard lock(m_mutex);
    return m_rate;
}

SimLine::Clock::time_point SimCable::Carry(long long bytes)
{
    std::lock_guard lock(m_mutex);
    return m_line.Carry(bytes);
}

bool SimCable::TakeUnplugDue()
{
    std::lock_guard lock(m_mutex);
    // Uses >= because several exchanges may pass between two calls. It only reports: the caller
    // pulls the cable, since PullCable takes this same mutex.
    if (m_options.unplugAfter <= 0 || m_unplugDone || m_exchanges < m_options.unplugAfter)
        return false;
    m_unplugDone = true;
    return true;
}
