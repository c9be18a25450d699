#pragma once
// The simulated instrument on the end of its cable, as both simulated bridges meet it: the
// cable (which can be pulled and plugged), the rate the bridge chip runs its serial line at
// (9600 baud when plugged in, until set), the serial line's cost, faults drawn from the seed,
// and the instrument itself. SimBridge talks to it a whole request at a time; SimChip hands it
// the bytes of the chip's output reports. Thread-safe: the download worker may exchange while
// another thread pulls the cable.
//
// Requests sent while the chip runs at another rate or frame than the instrument's 115200 baud
// 8N1 reach the instrument as noise: it stays silent.

#include "SimFaults.h"
#include "SimInstrument.h"
#include "SimLine.h"
#include "SimOptions.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class SimCable
{
public:
    // host: the PC's clock in ms since 1970 UTC (the system clock when empty).
    SimCable(const SimOptions &options, SimClock::HostMs host);
    // Saves the state file when there is one.
    ~SimCable();
    SimCable(const SimCable &) = delete;
    SimCable &operator=(const SimCable &) = delete;

    const SimOptions &Options() const { return m_options; }

    // The state file of the options: Load takes the instrument from it (a missing file keeps the
    // fresh instrument; a bad one is refused and changes nothing), Save writes it. Nothing is
    // written to the file until a Load has succeeded, so a refused file is never overwritten.
    bool LoadState(QString *error);
    bool SaveState(QString *error);

    // The cable. Pulling makes every open handle fail; plugging resets the chip to 9600 baud.
    // Listeners hear every change, on the thread that made it.
    void PullCable();
    void PlugCable();
    bool CablePlugged() const;
    using CableListener = std::function<void(bool plugged)>;
    int AddCableListener(CableListener listener);
    void RemoveCableListener(int id);

    // The instrument, under the cable's lock.
    void PressButton();
    SimMemory Memory();
    template <class F>
    auto WithInstrument(F &&f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_instrument);
    }

    // Replaces the fault rates from the next exchange on (draws start again from the seed).
    void SetFaults(const SimFaultRates &rates);

    // Line figures: line time of everything carried, requests written.
    std::chrono::nanoseconds LineTime() const;
    int Exchanges() const;

    // The bridges' side.
    // An open of the chip: the cable's generation at the open, none while the cable is out
    // (after the options' number of refused opens it is plugged back in, and the listeners hear
    // it). A pull right after the open cuts the handle.
    std::optional<int> Attach();
    // Cable generation: changes with every pull, so a handle knows it has been cut.
    int Generation() const;
    // The chip's line as a set-up report sets it: the rate in baud, and the frame from the
    // report's second byte (parity, stop bits, data bits).
    void SetLine(int baud, std::uint8_t frame);
    int LineRate() const;

    // One request as the instrument hears it; its reply (faults applied), empty when it stays
    // silent. Counts the exchange; the line time is the caller's to count or carry.
    std::vector<std::uint8_t> Transmit(std::span<const std::uint8_t> request);
    // Counts the line time of bytes whose timing the caller keeps itself.
    void CountLine(long long bytes, int rate);
    // The line as SimBridge times it: the bytes are put after whatever is on it; when the line
    // will have carried them. Counts their line time.
    SimLine::Clock::time_point Carry(long long bytes);
    const SimLine &Line() const { return m_line; }
    // True once, after the exchange the options pull the cable after.
    bool TakeUnplugDue();

    static constexpr int kPowerOnRate = 9600;
    static constexpr int kInstrumentRate = 115200;

private:
    void SaveIfChangedLocked();
    void Announce(bool plugged);
    bool PlugLocked();

    const SimOptions m_options;
    mutable std::mutex m_mutex;
    bool m_stateBound = false; // the state file was loaded (or found missing): saving may replace it
    SimInstrument m_instrument;
    SimFaults m_faults;
    SimLine m_line;
    bool m_plugged = true;
    int m_generation = 0;
    int m_rate = kPowerOnRate;
    bool m_instrumentFrame = true; // 8N1, as after plug-in
    int m_exchanges = 0;
    bool m_unplugDone = false;
    int m_refusedOpens = 0;

    std::mutex m_listenerMutex; // held while listeners are told, so removal waits for them
    std::map<int, CableListener> m_listeners;
    int m_nextListener = 0;
};
