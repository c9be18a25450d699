#pragma once
// What both simulated bridges share: the simulated instrument on its cable (SimCable), its
// arrival and removal notices, and the controls tests and demos use. SimBridge talks to the
// instrument a request at a time; SimChipBridge runs the real CH9326 backend over a model of
// the chip.

#include "Bridge.h"
#include "SimCable.h"

class SimulatedBridge : public Bridge
{
public:
    SimCable &Cable() { return m_cable; }

    bool LoadState(QString *error) { return m_cable.LoadState(error); }
    void PullCable() { m_cable.PullCable(); }
    void PlugCable() { m_cable.PlugCable(); }
    bool CablePlugged() const { return m_cable.CablePlugged(); }
    int AddCableListener(SimCable::CableListener listener) { return m_cable.AddCableListener(std::move(listener)); }
    void PressButton() { m_cable.PressButton(); }
    SimMemory Memory() { return m_cable.Memory(); }
    template <class F>
    auto WithInstrument(F &&f)
    {
        return m_cable.WithInstrument(std::forward<F>(f));
    }
    std::chrono::nanoseconds LineTime() const { return m_cable.LineTime(); }
    int Exchanges() const { return m_cable.Exchanges(); }

    bool IsSimulated() const override { return true; }
    QString DeviceInterfaceClass() const override;
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;

protected:
    SimulatedBridge(const SimOptions &options, SimClock::HostMs host) : m_cable(options, std::move(host)) {}

    SimCable m_cable;
};
