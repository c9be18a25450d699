// The main frame as a window: construction, bars, tab area, size and close.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "BridgeSettings.h"
#include "CLumoApp.h"
#include "CDataView.h"
#include "CLumoView.h"
#include "CommandActions.h"
#include "CommandIds.h"
#include "CAssessmentDlg.h"
#include "CStatsPanel.h"
#include "CLiveTrendPanel.h"
#include "LiveMonitor.h"
#include "FontFromDesc.h"
#include "ResourceIds.h"
#include "StatusPanes.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QUndoStack>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace {

// The frame's interface font: "Microsoft Sans Serif", 16 pixels high, 8 wide.
const FontDesc kInterfaceFont{QStringLiteral("Microsoft Sans Serif"), 16, 8, 400};

std::int64_t MonotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// Waits on a local event loop: timers and painting go on, input waits until it is over.
void WaitKeepingPaint(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

CMainFrame::CMainFrame(CLumoApp &app)
    : m_pDownloadBuf(RecordLayout::kDownloadBufferSize, 0),
      m_app(app),
      m_link(app.BridgeLib(), app.m_testCtrl.g_LiveValues),
      m_tickClock(&MonotonicMs),
      m_wallClock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_retryWait(&WaitKeepingPaint)
{
    // A recording's or session's assessments are kept with the program's settings.
    m_pAssessmentStore = std::make_unique<MemoryAssessmentStore>(app.m_settings.m_assessment);
    m_strDevicePattern =
        QString::asprintf(AppTexts::kDevicePattern, unsigned(BridgeSettings::kVendorId), unsigned(BridgeSettings::kProductId));
    m_strRecordFile = app.m_settings.m_strDatRecFile;
    // Every accepted live-values reply redraws the meter.
    m_link.SetRefreshDisplay([this] { SendMeterView(CmdRefreshDisp); });

    setWindowTitle(QLatin1String(AppTexts::kAppTitle));
    QIcon icon;
    for (int size : kAppIconSizes)
        icon.addFile(AppIconPath(size), QSize(size, size));
    setWindowIcon(icon);
    resize(app.m_settings.m_nCx, app.m_settings.m_nCy);
}

CMainFrame::~CMainFrame()
{
    AbandonDownload();
    // A session still running ends with the frame, its end written (without a word to anyone).
    EndMonitoring(false);
    m_timer1.stop();
    m_timer2.stop();
    m_timer3.stop();
    m_pWatcher.reset();
    QApplication::instance()->removeEventFilter(this);
    // The views go while the frame is whole, and without their tab area reporting activations
    // as it empties.
    if (m_pMdiArea != nullptr)
        m_pMdiArea->disconnect(this);
    delete m_pMdiArea;
    // The docks are hidden by the base class once this part is gone; their visibility must
    // no longer reach the frame's menu.
    for (QDockWidget *dock : {m_pStatsDock, m_pLiveDock, m_pMarksDock})
        if (dock != nullptr)
            dock->disconnect(this);
    // The marks' undo steps go before the frame's parts their stack's signals reach.
    if (m_pUndoStack != nullptr)
        m_pUndoStack->disconnect(this);
    delete m_pUndoStack;
    m_pUndoStack = nullptr;
    m_pMdiArea = nullptr;
    m_pMeterView = nullptr;
    m_pRecordView = nullptr;
    CloseBridge();
}

void CMainFrame::SetRetryWait(std::function<void(int)> wait)
{
    m_retryWait = wait ? std::move(wait) : std::function<void(int)>(&WaitKeepingPaint);
}

bool CMainFrame::Create()
{
    ApplyInterfaceFonts();
    CreateMdiArea();
    CreateActions();
    CreateStatusBar();
    CreateStatsDock();
    CreateLiveTrendDock();
    CreateMarksDock();
    setAcceptDrops(true);
    QApplication::instance()->installEventFilter(this); // Caps, Num and Scroll Lock follow the keyboard

    m_pWatcher = m_app.BridgeLib().CreateDeviceWatcher(this);
    if (m_pWatcher) {
        connect(m_pWatcher.get(), &DeviceWatcher::DeviceNotice, this, &CMainFrame::OnDeviceChange);
        m_pWatcher->Start(); // without notices the program still works; plugging in needs Connect
    }

    connect(&m_timer1, &QTimer::timeout, this, [this] { OnTimer(kPollTimer); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { OnTimer(kStatusTimer); });
    connect(&m_timer3, &QTimer::timeout, this, [this] { OnTimer(kDownloadTimer); });
    connect(&m_sizeFitTimer, &QTimer::timeout, this, &CMainFrame::FitStoredSize);
    m_timer3.setSingleShot(true);
    m_timer1.start(kPollPeriodMs);
    m_timer2.start(kStatusPeriodMs);

    UpdateStatusImage();
    UpdateCommandUI();
    return true;
}

void CMainFrame::ApplyInterfaceFonts()
{
    const QFont font = FontFromDesc(kInterfaceFont);
    menuBar()->setFont(font);
    statusBar()->setFont(font);
}

void CMainFrame::CreateMdiArea()
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(false);
    m_pMdiArea->setFrameShape(QFrame::NoFrame);
    // Tabs as wide as their titles, each with its document's icon.
    if (auto *tabs = m_pMdiArea->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly))
        tabs->setExpanding(false);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
}

void CMainFrame::CreateStatsDock()
{
    // Beside the tab area, so the views keep their own layout; View > Statistics shows it.
    m_pStatsDock = new QDockWidget(QStringLiteral("Statistics"), this);
    m_pStatsDock->setObjectName(QStringLiteral("StatisticsDock"));
    m_pStatsDock->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea | Qt::LeftDockWidgetArea);
    m_pStatsPanel = new CStatsPanel(m_pStatsDock);
    m_pStatsDock->setWidget(m_pStatsPanel);
    addDockWidget(Qt::RightDockWidgetArea, m_pStatsDock);
    m_pStatsDock->hide();
    connect(m_pStatsDock, &QDockWidget::visibilityChanged, this,
            [this](bool) { Action(CmdViewStatistics)->setChecked(!m_pStatsDock->isHidden()); });
    m_pStatsPanel->SetPeriods(m_app.m_settings.m_periods);
    connect(m_pStatsPanel, &CStatsPanel::periodsChanged, this, &CMainFrame::OnPeriodsChanged);
}

AssessmentSettings CMainFrame::LoadAssessmentSettings()
{
    AssessmentSettings settings;
    QStringList problems;
    QString why;
    if (!m_pAssessmentStore->Load(settings, &problems, &why))
        problems << QStringLiteral("The assessment settings could not be read: %1").arg(why);
    if (!problems.isEmpty())
        m_pPanes->SetMessageText(problems.join(QLatin1Char(' ')));
    return settings;
}

void CMainFrame::SetAssessmentStore(std::unique_ptr<AssessmentSettingsStore> store)
{
    m_pAssessmentStore = store ? std::move(store) : std::make_unique<MemoryAssessmentStore>(m_app.m_settings.m_assessment);
    if (m_pRecordView != nullptr)
        m_pRecordView->SetAssessmentSettings(LoadAssessmentSettings());
}

void CMainFrame::OnAssessment()
{
    CAssessmentDlg dialog(LoadAssessmentSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<AssessmentSettings> settings = dialog.Settings();
    if (!settings)
        return; // OK is off while a field does not read
    QString why;
    if (!m_pAssessmentStore->Store(*settings, &why)) {
        ShowWarning(QStringLiteral("The assessment settings were not kept: %1").arg(why), this);
        return;
    }
    if (m_pRecordView != nullptr)
        m_pRecordView->SetAssessmentSettings(*settings);
}

void CMainFrame::OnPeriodsChanged(const AssessmentPeriods &periods)
{
    // Kept as the setting; the record view sums its readings up anew, and the dock follows.
    m_app.m_settings.m_periods = periods;
    if (m_pRecordView != nullptr)
        m_pRecordView->SetAssessmentPeriods(periods);
}

void CMainFrame::CreateActions()
{
    m_pActions = new CommandActions(*this, [this](int id) { OnCommand(id); });
    m_pActions->SetRecentFiles(m_app.m_recentFiles.Entries());
    m_pActions->CreateMenus([this] {
        m_pActions->SetRecentFiles(m_app.m_recentFiles.Entries());
        UpdateCommandUI();
    });
    m_pToolBar = m_pActions->CreateToolBar(QLatin1String(AppTexts::kToolBarTitle));
    m_pToolBar->setFont(FontFromDesc(kInterfaceFont));
    m_pToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::RightToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    connect(m_pToolBar, &QToolBar::visibilityChanged, Action(CmdViewToolBar), &QAction::setChecked);
}

void CMainFrame::CreateStatusBar()
{
    m_pPanes = new StatusPanes(*statusBar());
    m_pPanes->SetSimulated(m_app.BridgeLib().IsSimulated());
    UpdateTracePane();
    RefreshKeyLocks();
}

QAction *CMainFrame::Action(int commandId) const { return m_pActions ? m_pActions->Action(commandId) : nullptr; }

FrameState CMainFrame::State() const
{
    FrameState s;
    s.connected = m_bConnected != 0;
    s.liveValid = m_app.g_bLiveValid != 0;
    s.busy = m_app.g_bBusy != 0;
    s.recordsLoaded = m_bRecordLoaded != 0;
    s.monitoring = IsMonitoring();
    return s;
}

void CMainFrame::UpdateCommandUI()
{
    if (m_pActions == nullptr)
        return;
    m_pActions->Update(State());
    // The record view's own commands are in the menu and the toolbar only while it is in front.
    const bool recordViewActive = m_nActiveView == AppTexts::kRecordViewIndex;
    for (int id : {CmdExport, CmdCopyTrend, CmdReport, CmdPrintReport, CmdPrintPreview})
        Action(id)->setVisible(recordViewActive);
    // Undo and Redo cover the survey's marks: enabled while its stack has a step to take.
    if (m_pUndoStack != nullptr) {
        Action(CmdEditUndo)->setEnabled(Action(CmdEditUndo)->isEnabled() && m_pUndoStack->canUndo());
        Action(CmdEditRedo)->setEnabled(Action(CmdEditRedo)->isEnabled() && m_pUndoStack->canRedo());
    }
    Action(CmdSurveyDetails)->setEnabled(Action(CmdSurveyDetails)->isEnabled() && m_pSurvey != nullptr);
    m_pPanes->SetConnectionText(StatusPaneText());
}

void CMainFrame::OnCommand(int commandId)
{
    switch (commandId) {
    case CmdConnect: OnConnect(); break;
    case CmdDisconnect: OnDisconnect(); break;
    case CmdReadParameters: OnReadParameters(); break;
    case CmdSetParameters: OnSetParameters(); break;
    case CmdSetTime: OnSetTime(); break;
    case CmdDataDownload: OnDataDownload(); break;
    case CmdRefreshQuery: OnQueryRefresh(); break;
    case CmdStopRecord: OnStopRecord(); break;
    case CmdRecvTestData: RecvTestData(); break;
    case CmdMeterView: ShowMeterView(); break;
    case CmdRecordView: ShowRecordView(); break;
    case CmdFileOpen: OnFileOpen(); break;
    case CmdNewSurvey: OnFileNewSurvey(); break;
    case CmdHelp: OnHelp(); break;
    case CmdRecordTrace: OnRecordTrace(); break;
    case CmdExport:
    case CmdCopyTrend:
    case CmdReport:
    case CmdPrintReport:
    case CmdPrintPreview:
        // The record view's own commands, while it is in front.
        if (m_pRecordView != nullptr && m_nActiveView == AppTexts::kRecordViewIndex)
            m_pRecordView->OnCommand(commandId);
        break;
    case CmdAbout: m_app.OnAppAbout(); break;
    case CmdExit: close(); break;
    case CmdViewToolBar: m_pToolBar->setVisible(!m_pToolBar->isVisible()); break;
    case CmdAssessment: OnAssessment(); break;
    case CmdViewStatistics:
        m_pStatsDock->setVisible(m_pStatsDock->isHidden());
        Action(CmdViewStatistics)->setChecked(!m_pStatsDock->isHidden());
        break;
    case CmdStartMonitoring: OnStartMonitoring(); break;
    case CmdStopMonitoring: OnStopMonitoring(); break;
    case CmdSaveSurveyAs: SaveSurveyAs(); break;
    case CmdSurveyDetails: OnSurveyDetails(); break;
    case CmdEditUndo: m_pUndoStack->undo(); break;
    case CmdEditRedo: m_pUndoStack->redo(); break;
    case CmdEditMark: OnEditMark(); break;
    case CmdViewMarks:
        m_pMarksDock->setVisible(m_pMarksDock->isHidden());
        if (!m_pMarksDock->isHidden())
            m_pMarksDock->raise();
        Action(CmdViewMarks)->setChecked(!m_pMarksDock->isHidden());
        break;
    case CmdViewLiveTrend:
        m_pLiveDock->setVisible(m_pLiveDock->isHidden());
        if (!m_pLiveDock->isHidden())
            m_pLiveDock->raise(); // in front of the statistics where they share a place
        Action(CmdViewLiveTrend)->setChecked(!m_pLiveDock->isHidden());
        break;
    case CmdViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        Action(CmdViewStatusBar)->setChecked(statusBar()->isVisible());
        break;
    default:
        if (commandId >= CmdRecentFileFirst && commandId <= CmdRecentFileLast)
            m_app.OnOpenRecentFile(commandId - CmdRecentFileFirst);
        break;
    }
    UpdateCommandUI();
}

void CMainFrame::UpdateFrameTitle()
{
    // The application title followed by the active document's, as "title - document".
    QString title = QLatin1String(AppTexts::kAppTitle);
    if (QMdiSubWindow *active = m_pMdiArea->activeSubWindow(); active != nullptr && active->widget() != nullptr) {
        const QString document = active->widget()->windowTitle();
        if (!document.isEmpty())
            title += QLatin1String(" - ") + document;
    }
    setWindowTitle(title);
}

void CMainFrame::RefreshKeyLocks()
{
    if (m_pPanes != nullptr)
        m_pPanes->SetKeyLocks(ReadKeyLocks());
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            RefreshKeyLocks();
    } else if (watched == this && event->type() == QEvent::WindowActivate) {
        RefreshKeyLocks();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // "Cx" and "Cy" are the outer size, stored from the framed window at exit. A reparenting
    // window manager tells us its frame only some time after the window is shown: until then
    // the frame reads as none, and taking nothing off would let the size grow at every run.
    // So look again for a while; without a window manager no frame ever comes.
    if (!m_bSizeFitted && !m_sizeFitTimer.isActive()) {
        m_nSizeFitTries = 0;
        m_sizeFitTimer.start(kSizeFitPeriodMs);
        FitStoredSize();
    }
}

void CMainFrame::ShowFromSettings()
{
    const AppSettings &stored = m_app.m_settings;
    // Until the window manager's frame is known the outer size stands for the client's; a
    // stored size larger than the screen (another scale, a smaller monitor) is fitted to it.
    const QRect outer = FittedOuter(stored.m_bHasWindowPos ? QPoint(stored.m_nWindowX, stored.m_nWindowY) : pos());
    resize(outer.size());
    if (stored.m_bHasWindowPos)
        move(outer.topLeft());
    // A window kept maximised is maximised once its normal size is fitted to its frame, so that
    // it goes back to that size.
    m_bMaximizePending = stored.m_nMaximized != 0;
    show();
    // Then the docks, once the window has its size (before, the layout shares out a size the
    // window does not have): which are open, where and how large, as Qt keeps them. A state
    // that is not one of this window's is refused and leaves them as made.
    if (!stored.m_dockState.isEmpty())
        restoreState(stored.m_dockState);
}

QRect CMainFrame::FittedOuter(QPoint topLeft) const
{
    const QRect outer(topLeft, QSize(m_app.m_settings.m_nCx, m_app.m_settings.m_nCy));
    QScreen *shows = QGuiApplication::screenAt(outer.center());
    if (shows == nullptr)
        shows = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return shows != nullptr ? FitToScreen(outer, shows->availableGeometry()) : outer;
}

void CMainFrame::FitStoredSize()
{
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!frame.isNull()) {
        m_bSizeFitted = true;
        m_sizeFitTimer.stop();
        if (!isMaximized()) {
            const AppSettings &stored = m_app.m_settings;
            const QRect fitted =
                FittedOuter(stored.m_bHasWindowPos ? QPoint(stored.m_nWindowX, stored.m_nWindowY) : outer.topLeft());
            resize(ClientSizeForOuter(fitted.size(), frame));
            if (fitted.topLeft() != outer.topLeft())
                move(fitted.topLeft());
        }
    } else if (++m_nSizeFitTries >= kSizeFitTries) {
        m_sizeFitTimer.stop();
    } else {
        return;
    }
    if (m_bMaximizePending) {
        m_bMaximizePending = false;
        showMaximized();
    }
}

void CMainFrame::StoreWindowLayout()
{
    AppSettings &settings = m_app.m_settings;
    // A maximised window keeps the size and place it goes back to, outer edges included.
    QRect outer = frameGeometry();
    settings.m_nMaximized = isMaximized() ? 1 : 0;
    if (isMaximized() && normalGeometry().isValid()) {
        const QRect inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        outer = normalGeometry().marginsAdded(frame);
    }
    settings.m_nCx = outer.width();
    settings.m_nCy = outer.height();
    settings.m_bHasWindowPos = true;
    settings.m_nWindowX = outer.x();
    settings.m_nWindowY = outer.y();
    settings.m_dockState = saveState();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!Prompts().AskOkCancel(this, QLatin1String(AppTexts::kAskExit))) {
        event->ignore();
        return;
    }
    StoreWindowLayout();
    // A session running ends here, its end written, before the link goes.
    EndMonitoring(true);
    CloseBridge();
    event->accept();
}
