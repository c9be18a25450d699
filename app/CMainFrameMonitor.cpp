// Monitoring sessions as the main frame runs them: Start Monitoring asks for the session file,
// reads the instrument's programmed block for its meta and turns polling on; the poll timer
// hands every poll to the session, which keeps one per polling interval; whatever keeps the
// polls from happening (Disconnect, a failed reconnect, a download) is a gap in the session; Stop
// Monitoring, and closing the program, end it. A pulled cable keeps the session: its polls fail
// (a gap), and the reconnect the plug brings resumes the readings. The Live Trend dock shows it.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CLiveTrendPanel.h"
#include "CLumoApp.h"
#include "CommandIds.h"
#include "LiveMonitor.h"
#include "StatusPanes.h"
#include "UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QScrollArea>

bool CMainFrame::IsMonitoring() const { return m_pMonitor && m_pMonitor->IsRunning(); }

void CMainFrame::CreateLiveTrendDock()
{
    // Beside the tab area like the statistics, sharing their place as a tab of its own.
    m_pLiveDock = new QDockWidget(QStringLiteral("Live Trend"), this);
    m_pLiveDock->setObjectName(QStringLiteral("LiveTrendDock"));
    m_pLiveDock->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea | Qt::LeftDockWidgetArea);
    m_pLivePanel = new CLiveTrendPanel(m_pLiveDock);
    m_pLivePanel->SetClock([this] { return WallNow() / 1000; });
    m_pLivePanel->SetEventPolls(m_app.m_settings.m_nEventPolls);
    connect(m_pLivePanel, &CLiveTrendPanel::eventPollsChanged, this,
            [this](int polls) { m_app.m_settings.m_nEventPolls = polls; });
    // The trend, its figures and its events ask for more height than a short window has (at
    // interface scale 2 the window would grow past the screen): the panel scrolls instead.
    auto *scroller = new QScrollArea(m_pLiveDock);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(m_pLivePanel);
    m_pLiveDock->setWidget(scroller);
    addDockWidget(Qt::RightDockWidgetArea, m_pLiveDock);
    tabifyDockWidget(m_pStatsDock, m_pLiveDock);
    m_pLiveDock->hide();
    connect(m_pLiveDock, &QDockWidget::visibilityChanged, this,
            [this](bool) { Action(CmdViewLiveTrend)->setChecked(!m_pLiveDock->isHidden()); });
}

void CMainFrame::OnStartMonitoring()
{
    if (!m_bConnected || m_app.g_bBusy || IsMonitoring())
        return;
    FileDialogRequest request;
    request.title = QLatin1String(AppTexts::kStartMonitoringTitle);
    request.proposedPath = ProposedMonitorFile(m_app.m_strRecordFolder, WallNow());
    request.defaultExtension = QLatin1String(AppTexts::kMonitorExtension);
    request.filter = QString::asprintf(AppTexts::kMonitorFilter, AppTexts::kMonitorExtension);
    const QString path = Prompts().SaveFile(this, request);
    if (path.isEmpty())
        return;

    // The session keeps the instrument's programmed block (serial number, test name, limits)
    // as it is now.
    MonitorStart start;
    if (!m_link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, start.params)) {
        ShowWarning(QLatin1String(AppTexts::kMonitorNoParameters), this);
        return;
    }
    start.startMs = WallNow();
    start.pollInterval = m_app.m_settings.m_nReadParamInterval;
    start.minPolls = m_app.m_settings.m_nEventPolls;
    MonitorCreateOptions options;
    options.replaceExisting = true; // the save dialog asked before a file was chosen to replace
    QString why;
    std::unique_ptr<LiveMonitor> monitor = LiveMonitor::Start(path, start, TickNow(), options, &why);
    if (!monitor) {
        ShowWriteFailure(path, why, FormatMessage(AppTexts::kMonitorCannotSave, qUtf8Printable(QDir::toNativeSeparators(path))),
                         this);
        return;
    }
    m_pMonitor = std::move(monitor);

    // Polling on, from the next tick; the meter view holds its polling controls meanwhile.
    m_app.m_settings.m_nEnAutoReadParam = 1;
    m_bPollEnabled = 1;
    m_nLastPollTick = -1;
    m_pLivePanel->SetEventPollsEditable(false);
    m_pLivePanel->SetMonitor(m_pMonitor.get());
    m_pLiveDock->show();
    m_pLiveDock->raise();
    SendMeterView(CmdUpdataControl);
    UpdateStatusImage();
    ShowMonitorState();
}

void CMainFrame::OnStopMonitoring() { EndMonitoring(true); }

void CMainFrame::EndMonitoring(bool tellUser)
{
    if (!IsMonitoring())
        return;
    if (!m_pMonitor->Stop(WallNow()) && tellUser) {
        if (!m_pMonitor->ErrorText().isEmpty())
            ShowWarning(m_pMonitor->ErrorText(), this);
        ShowWarning(FormatMessage(AppTexts::kMonitorCloseFailed, qUtf8Printable(QDir::toNativeSeparators(m_pMonitor->Path()))),
                    this);
    }
    if (!tellUser)
        return; // the frame is going: nothing to show any more
    m_pLivePanel->SetEventPollsEditable(true);
    SendMeterView(CmdUpdataControl);
    ShowMonitorState();
}

void CMainFrame::MonitorPoll(bool answered)
{
    if (!IsMonitoring())
        return;
    const LiveMonitor::Taken taken =
        m_pMonitor->OnPoll(answered, m_app.m_testCtrl.g_LiveValues, WallNow(), TickNow());
    if (taken == LiveMonitor::Taken::NotDue)
        return;
    if (taken == LiveMonitor::Taken::Failed) {
        MonitorFailed();
        return;
    }
    ShowMonitorState();
}

void CMainFrame::HoldMonitor()
{
    if (!IsMonitoring())
        return;
    if (!m_pMonitor->MarkGap(WallNow())) {
        MonitorFailed();
        return;
    }
    ShowMonitorState();
}

void CMainFrame::MonitorFailed()
{
    // The session has ended with what it could write; the user learns why.
    m_pLivePanel->SetEventPollsEditable(true);
    SendMeterView(CmdUpdataControl);
    ShowMonitorState();
    if (!m_pMonitor->ErrorText().isEmpty())
        ShowWarning(m_pMonitor->ErrorText(), this);
    ShowWarning(FormatMessage(AppTexts::kMonitorWriteFailed, qUtf8Printable(QDir::toNativeSeparators(m_pMonitor->Path()))),
                this);
}

void CMainFrame::ShowMonitorState()
{
    m_pPanes->SetMonitorText(IsMonitoring() ? MonitorPaneText(m_pMonitor->ReadingCount()) : QString());
    m_pLivePanel->Refresh();
    UpdateCommandUI();
}
