#pragma once
// The bridge to the simulated instrument: the cable (which can be pulled and plugged), the
// bridge chip's line rate (9600 baud when plugged in, until set), the serial line with its
// timing, faults drawn from the seed, and the instrument itself. Thread-safe: the download
// worker may exchange while another thread pulls the cable.
//
// Requests sent while the chip runs at another rate than the instrument's 115200 baud reach the
// instrument as noise: it stays silent.

#include "Bridge.h"
#include "SimFaults.h"
#include "SimInstrument.h"
#include "SimLine.h"
#include "SimOptions.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class SimBridge : public Bridge
{
public:
    // host: the PC's clock in ms since 1970 UTC (the system clock when empty).
    explicit SimBridge(const SimOptions &options, SimClock::HostMs host = {});
    // Saves the state file when there is one.
    ~SimBridge() override;

    const SimOptions &Options() const { return m_options; }

    // The state file of the options: Load takes the instrument from it (a missing file keeps the
    // fresh instrument; a bad one is refused and changes nothing), Save writes it. Nothing is
    // written to the file until a Load has succeeded, so a refused file is never overwritten.
    bool LoadState(QString *error);
    bool SaveState(QString *error);

    // The cable. Pulling closes every handle; plugging resets the chip to 9600 baud. Listeners
    // hear every change, on the thread that made it.
    void PullCable();
    void PlugCable();
    bool CablePlugged() const;
    using CableListener = std::function<void(bool plugged)>;
    int AddCableListener(CableListener listener);
    void RemoveCableListener(int id);

    // The instrument, under the bridge's lock.
    void PressButton();
    SimMemory Memory();
    template <class F>
    auto WithInstrument(F &&f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_instrument);
    }

    // Line figures: line time of everything carried, requests written.
    std::chrono::nanoseconds LineTime() const;
    int Exchanges() const;

    void Init() override;
    QString DeviceInterfaceClass() const override;
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;
    bool IsSimulated() const override { return true; }

    static constexpr int kPowerOnRate = 9600;
    static constexpr int kInstrumentRate = 115200;

private:
    bool IsOpenLocked(BridgeHandle handle) const;
    void SaveIfChangedLocked();
    void Announce(bool plugged);
    bool PlugLocked();
    bool PullLocked();

    const SimOptions m_options;
    mutable std::mutex m_mutex;
    bool m_stateBound = false; // the state file was loaded (or found missing): saving may replace it
    SimInstrument m_instrument;
    SimFaults m_faults;
    SimLine m_line;
    bool m_plugged = true;
    int m_rate = kPowerOnRate;
    std::map<BridgeHandle, int> m_readTimeoutMs; // open handles
    BridgeHandle m_nextHandle = 0;
    std::vector<std::uint8_t> m_pending;         // the reply waiting to be read
    int m_exchanges = 0;
    bool m_unplugDone = false;
    int m_refusedOpens = 0;

    std::mutex m_listenerMutex; // held while listeners are told, so removal waits for them
    std::map<int, CableListener> m_listeners;
    int m_nextListener = 0;
};
