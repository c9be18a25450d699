#pragma once
// What the meter view needs from the program around it (the main frame). The view never talks
// to the instrument and does not know the frame's class: its buttons go out as command ids,
// and the state it shows comes in through these calls. Everything runs on the UI thread.

class CLumoView;
class CTestCtrl;

class MeterViewHost
{
public:
    virtual ~MeterViewHost() = default;

    // A button of the view: carry out the command synchronously (CmdRefreshQuery, CmdSetTime,
    // CmdReadParameters, CmdSetParameters, CmdDataDownload, CmdStopRecord).
    virtual void SendCommand(int commandId) = 0;

    // m_bConnected: a connect attempt passed identification.
    virtual bool IsConnected() const = 0;
    // g_bLiveValid: the last live-values exchange succeeded.
    virtual bool IsLiveValid() const = 0;
    // The instrument data: g_LiveValues and the meter fonts.
    virtual const CTestCtrl &InstrumentData() const = 0;

    // The shared polling settings "EnAutoReadParam" (0 or 1) and "ReadParamInterval"
    // (seconds, 1-10) that the frame's timer reads.
    virtual int AutoRefresh() const = 0;
    virtual void SetAutoRefresh(int on) = 0;
    virtual int RefreshInterval() const = 0;
    virtual void SetRefreshInterval(int seconds) = 0;
    // A monitoring session runs: it polls with automatic polling on at its own interval, so the
    // view leaves the two polling controls alone until it ends.
    virtual bool IsMonitoring() const = 0;
    // m_nLastPollTick = -1: the next timer tick polls at once.
    virtual void RestartPolling() = 0;
    // The status-bar lamp follows the polling settings.
    virtual void UpdateStatusImage() = 0;

    // m_pMeterView: the program's one meter view, or null before it is first shown. The view
    // registers itself in its initial update and never unregisters (it lives as long as the
    // program); a host that may outlive it should keep it in a QPointer.
    virtual CLumoView *MeterView() const = 0;
    virtual void SetMeterView(CLumoView *view) = 0;
};
