// The main frame's timers: timer 1 polls the live values, timer 2 animates the connection lamp,
// timer 3 turns a confirmed Data Download into the start of the download. Also the status
// lamp and the connection pane.

#include "CMainFrame.h"

#include "CLumoApp.h"
#include "CommandIds.h"
#include "StatusPanes.h"

void CMainFrame::OnTimer(int timerId)
{
    const int autoRead = m_app.m_settings.m_nEnAutoReadParam;
    if (timerId == kStatusTimer && autoRead != 0) {
        UpdateStatusImage();
        return;
    }
    if (!m_bConnected)
        return;
    if (timerId == kDownloadTimer) {
        m_timer3.stop();
        if (m_bDownloadRequested) {
            // Posted, as a command from the menu would be: the confirmation's handler has long
            // returned when the download starts.
            QMetaObject::invokeMethod(this, [this] { OnCommand(CmdRecvTestData); }, Qt::QueuedConnection);
        }
        return;
    }
    if (timerId != kPollTimer)
        return;
    PollInputs in;
    in.connected = m_bConnected != 0;
    in.autoRead = autoRead;
    in.pollEnabled = m_bPollEnabled != 0;
    in.interval = m_app.m_settings.m_nReadParamInterval;
    in.lastPollTick = m_nLastPollTick;
    in.now = TickNow();
    if (!ShouldPollOnTick(in))
        return;
    m_nLastPollTick = in.now;
    m_app.g_bLiveValid = m_link.ReadLiveValues() ? 1 : 0;
    SendMeterView(CmdUpdataControl);
    MonitorPoll(m_app.g_bLiveValid != 0);
    UpdateCommandUI();
}

void CMainFrame::UpdateStatusImage()
{
    const int image = m_lamp.Next(m_bConnected != 0, m_app.g_bLiveValid != 0, m_app.m_settings.m_nEnAutoReadParam,
                                  TickNow());
    if (image != m_nStatusImage) {
        m_nStatusImage = image;
        m_pPanes->SetLampImage(image);
    }
    // The framework refreshed the pane texts when idle; the lamp's tick serves as that moment.
    m_pPanes->SetConnectionText(StatusPaneText());
}

QString CMainFrame::StatusPaneText() const { return ConnectionPaneText(m_bConnected != 0, m_app.g_bLiveValid != 0); }
