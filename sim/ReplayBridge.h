#pragma once
// The instrument played from a cable trace, at the level of the bridge's calls
// (sim:replay=FILE). A request written is answered with the next reply the trace recorded for
// it (TraceReplay), after the delay the trace recorded, scaled by the speed (0: none); a
// request the trace holds no more answers for is met as a silent instrument meets it: the
// write goes out, the read gets nothing at its time-out. Opens give what the trace's opens
// gave, in order, and none once they run out; notices come between the same exchanges as in
// the trace, and a removal cuts the open handles. The replay is never kinder than the cable
// was.

#include "BridgeTimeOuts.h"
#include "Bridge.h"
#include "TraceReplay.h"

#include <map>
#include <mutex>
#include <optional>

class ReplayBridge : public Bridge
{
public:
    // speed: the trace's delays are divided by it; 0 replays without delays.
    ReplayBridge(double speed);

    // Reads the trace; false with a reason naming its line.
    bool Load(const QString &path, QString *error) { return m_replay.Load(path, error); }

    void Init() override {}
    QString DeviceInterfaceClass() const override;
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;
    bool IsSimulated() const override { return true; }

private:
    bool IsOpenLocked(BridgeHandle handle) const;
    void Wait(std::int64_t us) const;

    const double m_speed;
    std::mutex m_mutex;
    TraceReplay m_replay;
    std::map<BridgeHandle, int> m_handles; // open handles, with the notices' generation at their open
    BridgeHandle m_nextHandle = 0;
    BridgeTimeOuts m_timeOuts;
    std::optional<ReplayExchange> m_current; // the answer to the request last written
    bool m_written = false;                  // a request was written and not read yet
    long long m_answered = 0;
};
