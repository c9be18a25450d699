#pragma once
// A meter-view host standing in for the main frame: records the commands and settings calls
// the view makes and serves live values the test sets.

#include "CLumoView.h"
#include "CTestCtrl.h"
#include "MeterViewHost.h"

#include <vector>

class FakeMeterHost : public MeterViewHost
{
public:
    void SendCommand(int commandId) override { commands.push_back(commandId); }
    bool IsConnected() const override { return connected; }
    bool IsLiveValid() const override { return liveValid; }
    const CTestCtrl &InstrumentData() const override { return data; }
    int AutoRefresh() const override { return autoRefresh; }
    void SetAutoRefresh(int on) override { autoRefresh = on; }
    int RefreshInterval() const override { return interval; }
    void SetRefreshInterval(int seconds) override { interval = seconds; }
    bool IsMonitoring() const override { return monitoring; }
    void RestartPolling() override { ++pollRestarts; }
    void UpdateStatusImage() override { ++statusUpdates; }
    CLumoView *MeterView() const override { return meterView; }
    void SetMeterView(CLumoView *view) override { meterView = view; }

    // Live values as the instrument would report them; level in tenths of a dB.
    void SetLive(std::uint16_t level, std::uint32_t deviceTime, std::uint16_t stored = 0,
                 std::uint8_t modeBits = 0, std::uint16_t low = 0, std::uint16_t high = 1400)
    {
        LiveValues &v = data.g_LiveValues;
        v.level = level;
        v.deviceTime = deviceTime;
        v.storedCount = stored;
        v.modeBits = modeBits;
        v.lowLimit = low;
        v.highLimit = high;
        v.valid = 1;
        liveValid = true;
    }

    CTestCtrl data;
    bool connected = false;
    bool liveValid = false;
    bool monitoring = false;
    int autoRefresh = 1;
    int interval = 1;
    int pollRestarts = 0;
    int statusUpdates = 0;
    std::vector<int> commands;
    CLumoView *meterView = nullptr;
};
