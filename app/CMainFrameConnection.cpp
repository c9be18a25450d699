// The main frame's link to the instrument: connect and disconnect, bridge arrival and removal,
// and the instrument commands of the Communication menu, the toolbar and the meter view.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CLumoApp.h"
#include "CLumoView.h"
#include "CSetParamDlg.h"
#include "CommandIds.h"
#include "DeviceTime.h"
#include "MeterForm.h"
#include "UserPrompts.h"

namespace {

QString Text(const char *text) { return QString::fromUtf8(text); }

} // namespace

void CMainFrame::CloseBridge() { m_link.Close(); }

void CMainFrame::SendMeterView(int commandId)
{
    if (m_pMeterView != nullptr)
        m_pMeterView->OnCommand(commandId);
}

bool CMainFrame::ConnectAttempt()
{
    m_bConnected = 0;
    if (m_link.ConnectAttempt())
        m_bConnected = 1;
    return m_bConnected != 0;
}

void CMainFrame::OnConnect()
{
    bool connected = false;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (ConnectAttempt()) {
            connected = true;
            break;
        }
        m_retryWait(kConnectRetryMs);
    }
    if (connected)
        OnReadParameters();
    else
        HoldMonitor(); // no polls until a connect succeeds: a gap in a session running
    SendMeterView(CmdUpdataControl);
    UpdateCommandUI();
    if (connected) {
        if (m_nActiveView != AppTexts::kMeterViewIndex)
            ShowMeterView();
        ShowInfo(Text(AppTexts::kConnectedOk), this);
    } else {
        ShowWarning(Text(AppTexts::kNoValidDevice), this);
    }
}

void CMainFrame::OnDisconnect()
{
    CloseBridge();
    m_bConnected = 0;
    m_app.g_bLiveValid = 0;
    // A session keeps going without readings until Connect: Stop Monitoring ends it.
    HoldMonitor();
    if (m_pMeterView != nullptr) {
        m_pMeterView->OnCommand(CmdUpdataControl);
        m_pMeterView->update();
    }
}

void CMainFrame::OnDeviceChange(DeviceWatcher::Change change, const QString &path)
{
    if (!m_bConnected || path.toUpper().indexOf(m_strDevicePattern) <= 0)
        return;
    if (change == DeviceWatcher::Change::Arrival) {
        // A connect closes and re-opens the handle: never under a running download. The
        // download ends soon (a pulled cable fails its next block) and the connect follows.
        if (m_app.g_bBusy) {
            m_bReconnectPending = 1;
            return;
        }
        OnConnect();
    } else {
        // The connection stays: polls now fail (the lazy re-open finds no bridge) and the pane
        // shows the instrument silent until the bridge comes back and Connect runs again.
        CloseBridge();
    }
    UpdateCommandUI();
}

void CMainFrame::OnReadParameters()
{
    if (!m_bConnected)
        return;
    CTestCtrl &data = m_app.m_testCtrl;
    if (!m_link.ReadLiveValues()) {
        m_app.g_bLiveValid = 0;
        return;
    }
    m_app.g_bLiveValid = 1;
    const std::uint8_t status = data.g_LiveValues.statusBits;
    if (status == 0) {
        ShowWarning(Text(AppTexts::kNoParameters), this);
        return;
    }
    // A list whose block the instrument does not hold shows its titles with blank values.
    if (m_pMeterView != nullptr && (status == LiveValues::kHasSettings || status == LiveValues::kHasRecording)) {
        const int blankList = status == LiveValues::kHasSettings ? IdcRecordList : IdcSettingList;
        m_pMeterView->ParamTextRecord().Clear();
        m_pMeterView->FillList(blankList, &m_pMeterView->ParamTextRecord());
    }
    if (status & LiveValues::kHasSettings) {
        if (!m_link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, data.g_ParamSet))
            return;
        if (m_pMeterView != nullptr)
            m_pMeterView->ShowParamBlock(IdcSettingList, &data.g_ParamSet);
    }
    if (status & LiveValues::kHasRecording) {
        if (m_link.ReadParamBlock(InstrumentLink::ParamMode::Recording, data.g_RecParamSet) && m_pMeterView != nullptr)
            m_pMeterView->ShowParamBlock(IdcRecordList, &data.g_RecParamSet);
    }
}

void CMainFrame::OnSetParameters()
{
    if (!m_bConnected)
        return;
    CTestCtrl &data = m_app.m_testCtrl;
    CSetParamDlg dlg(this);
    dlg.m_block = data.g_ParamSet;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The block carries the time it was written: a PC clock the instrument cannot hold would
    // stamp it with a wrong date.
    if (!m_link.NowCount()) {
        ShowWarning(PcClockBeyondCountText(m_link.Now()) + QStringLiteral(":\nthe parameters were not written."), this);
        return;
    }
    if (m_link.WriteParamBlock(dlg.m_block)) {
        data.g_ParamSet = dlg.m_block; // with the setting time the write stamped
        if (m_pMeterView != nullptr)
            m_pMeterView->ShowParamBlock(IdcSettingList, &data.g_ParamSet);
        if (data.g_ParamSet.startMode != 0) {
            data.g_RecParamSet = data.g_ParamSet;
            if (m_pMeterView != nullptr)
                m_pMeterView->ShowParamBlock(IdcRecordList, &data.g_RecParamSet);
            ShowInfo(Text(AppTexts::kMeterRecording), this);
        } else {
            ShowInfo(Text(AppTexts::kPressButton), this);
        }
    }
    m_bPollEnabled = 1;
}

void CMainFrame::OnSetTime()
{
    if (!m_bConnected || !m_link.ReadLiveValues())
        return;
    if (m_app.m_testCtrl.g_LiveValues.recordingFlag != 0) {
        ShowWarning(Text(AppTexts::kSamplingNoSetTime), this);
        return;
    }
    if (!m_link.NowCount()) {
        ShowWarning(PcClockBeyondCountText(m_link.Now()) + QStringLiteral(":\nthe time was not set."), this);
        return;
    }
    if (m_link.SetDeviceClock())
        ShowInfo(Text(AppTexts::kSetTimeOk), this);
    else
        ShowWarning(Text(AppTexts::kSetTimeFailed), this);
}

void CMainFrame::OnStopRecord()
{
    if (!m_bConnected)
        return;
    if (!m_link.ReadLiveValues()) {
        m_app.g_bLiveValid = 0;
        m_bPollEnabled = 1;
        return;
    }
    m_app.g_bLiveValid = 1;
    const LiveValues &live = m_app.m_testCtrl.g_LiveValues;
    if ((live.statusBits & LiveValues::kHasRecording) && live.recordingFlag != 0) {
        if (Prompts().AskOkCancel(this, Text(AppTexts::kAskStopRecording))) {
            ParamBlock scratch{};
            m_link.ReadParamBlock(InstrumentLink::ParamMode::Stop, scratch);
        }
    } else {
        ShowWarning(Text(AppTexts::kNotRecording), this);
    }
    m_bPollEnabled = 1;
}

void CMainFrame::OnDataDownload()
{
    if (!m_bConnected)
        return;
    if (!m_link.ReadLiveValues()) {
        m_app.g_bLiveValid = 0;
        return;
    }
    m_app.g_bLiveValid = 1;
    const LiveValues &live = m_app.m_testCtrl.g_LiveValues;
    if ((live.statusBits & LiveValues::kHasRecording) && live.storedCount > 0) {
        if (Prompts().AskOkCancel(this, Text(AppTexts::kAskDownload))) {
            m_bDownloadRequested = 1;
            m_timer3.start(kDownloadDelayMs);
        }
    } else {
        ShowWarning(Text(AppTexts::kNoDataRecord), this);
    }
}

void CMainFrame::OnQueryRefresh()
{
    if (m_bConnected)
        m_app.g_bLiveValid = m_link.ReadLiveValues() ? 1 : 0;
}
