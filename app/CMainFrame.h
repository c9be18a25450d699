#pragma once
// The main window and the hub of the program. It owns the link to the instrument and the
// connection state, polls the live values on a timer, shows the connection in the status bar,
// decides which commands are enabled, carries out the instrument commands, and switches
// between the meter view and the record view in its tab area.
//
// Its members are defined by concern:
//   CMainFrame.cpp            construction, bars, size, close
//   CMainFrameConnection.cpp  connect, disconnect, device arrival and removal, instrument commands
//   CMainFrameTimers.cpp      timers 1-3, polling, the status lamp and pane
//   CMainFrameViews.cpp       views and their titles, record files, drop, help
//   CMainFrameDownload.cpp    the record download: start, progress dialog, end, saving
//   CMainFrameSurvey.cpp      surveys: open, marks and their undo, the Marks dock, Save Survey As
//   CMainFrameMonitor.cpp     monitoring sessions: start, the polls they take, gaps, stop, the
//                             live trend dock
//
// Everything runs on the user-interface thread.

#include "AssessmentPeriods.h"
#include "AssessmentSettingsStore.h"
#include "BusyInputFilter.h"
#include "DeviceWatcher.h"
#include "DownloadLoop.h"
#include "DownloadWorker.h"
#include "FrameLogic.h"
#include "InstrumentLink.h"
#include "MeterViewHost.h"
#include "RecordViewHost.h"
#include "RecordSet.h"
#include "RecordsLoadWorker.h"
#include "SurveyDocument.h"
#include "SurveyMarkCommand.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CChildFrame;
class CDataView;
class CDlgWaitInfo;
class CHelpWindow;
class CLiveTrendPanel;
class CLumoApp;
class LiveMonitor;
class CMarksPanel;
class CStatsPanel;
class QUndoStack;
class QDockWidget;
class CommandActions;
class QMdiArea;
class QMdiSubWindow;
class QProgressDialog;
class StatusPanes;

class CMainFrame : public QMainWindow, public MeterViewHost, public RecordViewHost, public SurveyMarkTarget
{
    Q_OBJECT

public:
    // Timer numbers and periods.
    enum TimerId { kPollTimer = 1, kStatusTimer = 2, kDownloadTimer = 3 };
    static constexpr int kPollPeriodMs = 500;
    static constexpr int kStatusPeriodMs = 100;
    static constexpr int kDownloadDelayMs = 50;
    // Connect: attempts and the pause after each failed one.
    static constexpr int kConnectAttempts = 6;
    static constexpr int kConnectRetryMs = 500;

    explicit CMainFrame(CLumoApp &app);
    ~CMainFrame() override;

    // Builds bars, tab area and timers, and starts watching for the bridge; false when the
    // window cannot be made.
    bool Create();
    // Shows the window as the user left it: its docks, its outer size ("Cx", "Cy") and place,
    // fitted to the screen that shows it, maximised when it was.
    void ShowFromSettings();

    // Commands ---------------------------------------------------------------------------------
    // Carries out a command by id (menus, toolbar, views' buttons, posted commands).
    void OnCommand(int commandId);
    // Applies the enable rules to every command and refreshes the connection pane.
    void UpdateCommandUI();
    QAction *Action(int commandId) const;

    // Connection and instrument commands.
    bool ConnectAttempt();
    void OnConnect();
    void OnDisconnect();
    void OnReadParameters();
    void OnSetParameters();
    void OnSetTime();
    void OnStopRecord();
    void OnDataDownload();
    void OnQueryRefresh();
    // Bridge arrival or removal, with the device's upper-cased interface path.
    void OnDeviceChange(DeviceWatcher::Change change, const QString &path);

    // Download: timer 3 posts RecvTestData once the user confirmed Data Download.
    void RecvTestData();
    // The worker's progress: code 0 started, 1 range, 2 position, 3 end with its result.
    void OnDownloadNotify(int code, int value);
    // Asks for a file name and writes buffer as a record file; false when cancelled or failed.
    bool SaveRecordFile(std::span<std::uint8_t> buffer);
    // The progress dialog while a download runs; null otherwise.
    CDlgWaitInfo *WaitDialog() const { return m_pWaitDlg; }
    // Seams for tests: the worker's pacing waits, and how its thread is started.
    void SetDownloadPacing(DownloadLoop::PacingWait wait) { m_downloadPacing = std::move(wait); }
    void SetDownloadThreadStarter(DownloadWorker::ThreadStarter starter) { m_threadStarter = std::move(starter); }

    // Timers and status bar.
    void OnTimer(int timerId);
    void UpdateStatusImage() override;
    QString StatusPaneText() const;
    int StatusImage() const { return m_nStatusImage; }
    StatusPanes &Panes() const { return *m_pPanes; }

    // Views and record files.
    void ShowMeterView();
    void ShowRecordView();
    void UpdateViewTitle() override;
    void OnFileOpen();
    // File > New Survey...: the new survey is opened as a chosen file is.
    void OnFileNewSurvey();
    void OnSurveyDetails();
    // Opens a record file or a session (CMainFrameRecords.cpp). A session larger than the
    // background size is read on a thread of its own, with its progress shown in a dialog that
    // leaves the window free: true then says the read has started, and a failure is told when it
    // ends. A read under way is cancelled by the next open. False: the file cannot be opened.
    bool LoadRecordFile(const QString &path);
    // Sessions of more bytes than this are read in the background (a smaller one is read before
    // a progress dialog could be seen); tests set it.
    static constexpr std::int64_t kBackgroundLoadBytes = 8 << 20;
    void SetBackgroundLoadBytes(std::int64_t bytes) { m_nBackgroundLoadBytes = bytes; }
    // The background read under way and its dialog; null when none runs.
    RecordsLoadWorker *RecordsLoad() const { return m_pLoadWorker.get(); }
    QProgressDialog *RecordsLoadDialog() const;
    // Stops a background read and waits for it; the records shown stay.
    void CancelRecordsLoad();
    // Files dropped on the window: the first one is opened when it is a record file.
    void OnDropFiles(const QStringList &paths);
    void OnHelp();
    // Help > Record a Cable Trace...: tells what a trace holds, asks for its file and starts
    // recording; chosen again, ends the trace and puts it in place.
    void OnRecordTrace();
    // The status bar's trace pane, shown while a trace is being recorded.
    void UpdateTracePane();
    QMdiArea *MdiArea() const { return m_pMdiArea; }
    // The dock with the statistics of the record view's readings (hidden until asked for).
    QDockWidget *StatsDock() const { return m_pStatsDock; }
    CStatsPanel *StatsPanel() const { return m_pStatsPanel; }
    // Shows the record view's statistics in the dock.
    void ShowRecordStatistics();
    // The Statistics dock's periods were changed by the user.
    void OnPeriodsChanged(const AssessmentPeriods &periods);
    // View > Assessment...: the dialog over the settings kept; OK stores them, and the record
    // view and the dock follow.
    void OnAssessment();
    // Where the assessment settings are kept: the program's settings (the default, and what
    // null puts back) or a survey's table; the record view takes those kept there at once.
    void SetAssessmentStore(std::unique_ptr<AssessmentSettingsStore> store);
    AssessmentSettingsStore &AssessmentStore() const { return *m_pAssessmentStore; }
    // The settings kept, for the record view (a problem is said in the message pane).
    AssessmentSettings LoadAssessmentSettings();
    // Puts a new document window into the tab area and shows it.
    void AddDocumentWindow(CChildFrame *child);

    // Surveys (CMainFrameSurvey.cpp). LoadRecordFile opens a survey too, told by its contents:
    // a survey made elsewhere (a New Survey dialog, through SurveyWriter::Create) is shown by
    // LoadRecordFile(path) and m_app.AddToRecentFileList(path), as File > Open does.
    // The survey the record view shows, or null.
    const SurveyDocument *Survey() const { return m_pSurvey.get(); }
    // Reads the open survey again, whole, after its file changed (its facts, sources, checks
    // or conditions, as a details dialog changes them): view, figures and Marks dock follow.
    void ReloadSurvey();
    // A span the record view marked: into the open survey as one undo step, or, for a
    // recording, after offering to make it a survey (Save Survey As) with that file as source.
    void OnMarkAsked(const SurveyMark &mark);
    // File > Save Survey As...: a survey copied whole, or the recording shown made a survey;
    // either way through the writing rule, and the view then shows the new file. False when
    // cancelled or failed (said).
    bool SaveSurveyAs();
    // Edit > Mark...: a span from a time to a time (local, or with an offset), its kind and reason.
    void OnEditMark();
    // The Marks dock's buttons.
    void OnEditMarkRow(qint64 n);
    void OnDeleteMarkRow(qint64 n);
    void OnGoToMark(qint64 n);
    QUndoStack *UndoStack() const { return m_pUndoStack; }
    QDockWidget *MarksDock() const { return m_pMarksDock; }
    CMarksPanel *MarksPanel() const { return m_pMarksPanel; }
    // SurveyMarkTarget: each change written at once, then shown.
    std::optional<std::int64_t> AddSurveyMark(const SurveyMark &mark) override;
    bool RemoveSurveyMark(std::int64_t n) override;

    // Monitoring sessions.
    // Communication > Start Monitoring...: asks for the session file, starts the session and
    // turns polling on.
    void OnStartMonitoring();
    // Communication > Stop Monitoring (and closing the program): ends the session.
    void OnStopMonitoring();
    // The session running, or the last one (ended), or null before the first.
    const LiveMonitor *Monitor() const { return m_pMonitor.get(); }
    QDockWidget *LiveTrendDock() const { return m_pLiveDock; }
    CLiveTrendPanel *LiveTrendPanel() const { return m_pLivePanel; }

    // MeterViewHost.
    void SendCommand(int commandId) override { OnCommand(commandId); }
    bool IsConnected() const override { return m_bConnected != 0; }
    bool IsLiveValid() const override;
    const CTestCtrl &InstrumentData() const override;
    int AutoRefresh() const override;
    void SetAutoRefresh(int on) override;
    int RefreshInterval() const override;
    void SetRefreshInterval(int seconds) override;
    bool IsMonitoring() const override;
    void RestartPolling() override { m_nLastPollTick = -1; }
    CLumoView *MeterView() const override { return m_pMeterView; }
    void SetMeterView(CLumoView *view) override { m_pMeterView = view; }

    // RecordViewHost.
    CDataView *RecordView() const override { return m_pRecordView; }
    void SetRecordView(CDataView *view) override { m_pRecordView = view; }
    bool RecordsLoaded() const override { return m_bRecordLoaded != 0; }
    QString RecordFolder() const override;
    QString RecordFile() const override { return m_strRecordFile; }
    int TrendPos() const override;
    void SetTrendPos(int orientation) override;

    InstrumentLink &Link() { return m_link; }
    FrameState State() const;

    // Seams for tests: the monotonic millisecond clock of polling and blinking, and the pause
    // between connect attempts (by default a wait that keeps painting but takes no input).
    void SetTickClock(std::function<std::int64_t()> clock) { m_tickClock = std::move(clock); }
    // Stops the timer that polls: a test that calls OnTimer itself then gives the only ticks,
    // however slowly it runs.
    void StopPollTimer() { m_timer1.stop(); }
    // The PC's clock in ms since 1970 UTC, as a monitoring session stamps its readings.
    void SetWallClock(std::function<std::int64_t()> clock) { m_wallClock = std::move(clock); }
    // An empty wait restores the default.
    void SetRetryWait(std::function<void(int milliseconds)> wait);

    // Connection state.
    int m_bConnected = 0;
    int m_bPollEnabled = 1;
    std::int64_t m_nLastPollTick = -1;
    int m_bDownloadRequested = 0;
    // The bridge arrived while a download ran: reconnect once the download has ended.
    int m_bReconnectPending = 0;
    QString m_strDevicePattern;

    // Views and records.
    CLumoView *m_pMeterView = nullptr;
    CDataView *m_pRecordView = nullptr;
    int m_nActiveView = 0;
    QString m_strRecordFile;
    int m_bRecordLoaded = 0;
    std::vector<std::uint8_t> m_pDownloadBuf; // shared by downloads and record-file reading
    RecordSet m_recordSet;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Window (CMainFrame.cpp).
    void CreateActions();
    void CreateStatusBar();
    void CreateMdiArea();
    void CreateStatsDock();
    void CreateLiveTrendDock();
    void ApplyInterfaceFonts();
    void FitStoredSize();
    // The stored outer rectangle (at topLeft when no place is stored) fitted to the free area of
    // the screen it lies on.
    QRect FittedOuter(QPoint topLeft) const;
    void StoreWindowLayout();
    void UpdateFrameTitle();
    // The tab in front changed: the active view, the titles and the record view's commands
    // follow it.
    void OnSubWindowActivated(QMdiSubWindow *child);
    void ShowRecordSummary();
    // While the record view is in front the tab area keeps the least room its chart needs: docks
    // (dragged wider, or brought back from the settings as wide as they were) give way first.
    void KeepRoomForActiveView();
    void RefreshKeyLocks();

    // Connection (CMainFrameConnection.cpp).
    void CloseBridge();
    void SendMeterView(int commandId);

    // Surveys (CMainFrameSurvey.cpp).
    void CreateMarksDock();
    bool LoadSurveyFile(const QString &path);
    // A recording or a download replaces the survey shown.
    void CloseSurvey();
    void ShowSurveyMarks();
    void ShowSurveyStatistics();
    void OfferSurveyFor(const SurveyMark &mark);

    // Monitoring (CMainFrameMonitor.cpp).
    // A poll of the timer ended (answered or not): the session takes it when it is due.
    void MonitorPoll(bool answered);
    // No polls for a while (disconnected, a download): the session records a gap.
    void HoldMonitor();
    void EndMonitoring(bool tellUser);
    void MonitorFailed();
    void ShowMonitorState();
    std::int64_t WallNow() const { return m_wallClock(); }

    // Download (CMainFrameDownload.cpp).
    void BeginDownload();
    void ShowWaitDialog();
    void EndDownload(int result);
    void ShowDownloadedRecords();
    void SetViewsEnabled(bool enabled);
    void AbandonDownload();

    std::int64_t TickNow() const { return m_tickClock(); }
    QMdiSubWindow *FrameOf(QWidget *view) const;
    QWidget *ViewOf(int viewIndex) const;
    void ShowViewFrame(QWidget *view);

    CLumoApp &m_app;
    InstrumentLink m_link;
    std::unique_ptr<DeviceWatcher> m_pWatcher;
    CommandActions *m_pActions = nullptr;
    StatusPanes *m_pPanes = nullptr;
    QPointer<CHelpWindow> m_pHelpWindow; // the guide, where no desktop program opens HTML
    QMdiArea *m_pMdiArea = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QDockWidget *m_pStatsDock = nullptr;
    CStatsPanel *m_pStatsPanel = nullptr;
    std::unique_ptr<AssessmentSettingsStore> m_pAssessmentStore;
    QDockWidget *m_pLiveDock = nullptr;
    CLiveTrendPanel *m_pLivePanel = nullptr;
    std::unique_ptr<LiveMonitor> m_pMonitor;
    std::unique_ptr<SurveyDocument> m_pSurvey;
    QUndoStack *m_pUndoStack = nullptr;
    QDockWidget *m_pMarksDock = nullptr;
    CMarksPanel *m_pMarksPanel = nullptr;

    QTimer m_timer1;
    QTimer m_timer2;
    QTimer m_timer3;
    StatusLampBlinker m_lamp;
    int m_nStatusImage = -1;

    std::function<std::int64_t()> m_tickClock;
    std::function<std::int64_t()> m_wallClock;
    std::function<void(int)> m_retryWait;
    // Fitting the stored outer size once the window manager's frame is known.
    static constexpr int kSizeFitPeriodMs = 25;
    static constexpr int kSizeFitTries = 80; // two seconds
    QTimer m_sizeFitTimer;
    int m_nSizeFitTries = 0;
    bool m_bSizeFitted = false;
    bool m_bMaximizePending = false; // kept maximised: maximise once the size is fitted

    // Record files (CMainFrameRecords.cpp).
    bool StartRecordsLoad(const QString &path);
    void OnRecordsLoadProgress();
    void OnRecordsLoaded();
    void ShowLoadedRecords(const QString &path, const QString &cutShort);
    void EndRecordsLoad();
    std::int64_t m_nBackgroundLoadBytes = kBackgroundLoadBytes;
    std::unique_ptr<RecordsLoadWorker> m_pLoadWorker;
    QPointer<QProgressDialog> m_pLoadDlg;

    // Download. Declared last so that a worker still running stops before the link and the
    // buffer it uses go.
    DownloadLoop::PacingWait m_downloadPacing;
    DownloadWorker::ThreadStarter m_threadStarter;
    std::unique_ptr<BusyInputFilter> m_pBusyFilter;
    CDlgWaitInfo *m_pWaitDlg = nullptr;
    std::unique_ptr<DownloadWorker> m_pWorker;
};
