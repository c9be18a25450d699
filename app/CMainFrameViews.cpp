// The main frame's views: switching between the meter view and the record view, their titles,
// opening record files (menu, drop, recent files, command line; the read itself is in
// CMainFrameRecords.cpp) and the help file.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CLumoApp.h"
#include "CChildFrame.h"
#include "CDataView.h"
#include "CLumoView.h"
#include "CNewSurveyDlg.h"
#include "CSurveyDetailsDlg.h"
#include "CommandIds.h"
#include "CHelpWindow.h"
#include "CStatsPanel.h"
#include "HelpFiles.h"
#include "ProgramFolders.h"
#include "RecordFile.h"
#include "RecordsFile.h"
#include "StatusPanes.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

QMdiSubWindow *CMainFrame::FrameOf(QWidget *view) const
{
    return view != nullptr ? qobject_cast<QMdiSubWindow *>(view->parentWidget()) : nullptr;
}

QWidget *CMainFrame::ViewOf(int viewIndex) const
{
    if (viewIndex == AppTexts::kMeterViewIndex)
        return m_pMeterView;
    if (viewIndex == AppTexts::kRecordViewIndex)
        return m_pRecordView;
    return nullptr;
}

void CMainFrame::AddDocumentWindow(CChildFrame *child)
{
    child->setWindowIcon(windowIcon());
    m_pMdiArea->addSubWindow(child);
    // The view's title is its document's: the tab and the frame's caption follow it.
    if (QWidget *view = child->widget()) {
        connect(view, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle);
        if (auto *records = qobject_cast<CDataView *>(view)) {
            connect(records, &CDataView::summaryChanged, this, &CMainFrame::ShowRecordSummary);
            connect(records, &CDataView::statisticsChanged, this, &CMainFrame::ShowRecordStatistics);
            connect(records, &CDataView::markAsked, this, &CMainFrame::OnMarkAsked);
            records->SetAssessmentPeriods(m_app.m_settings.m_periods);
            records->SetAssessmentSettings(LoadAssessmentSettings());
        }
    }
    child->show();
    // A tabbed document fills the area. The view's first show may have shrunk its frame to the
    // form while the frame already counted as maximized, so maximize it anew.
    child->showNormal();
    child->showMaximized();
    UpdateFrameTitle();
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow *child)
{
    // Activation comes from the user's click on a tab as well as from the View commands; the
    // active view index follows the tab in front either way. (Null: the program lost focus.)
    if (child != nullptr && child->widget() != nullptr) {
        if (child->widget() == m_pMeterView)
            m_nActiveView = AppTexts::kMeterViewIndex;
        else if (child->widget() == m_pRecordView)
            m_nActiveView = AppTexts::kRecordViewIndex;
    }
    UpdateFrameTitle();
    ShowRecordSummary();
    KeepRoomForActiveView();
    UpdateCommandUI();
}

void CMainFrame::KeepRoomForActiveView()
{
    QSize least(0, 0);
    if (m_nActiveView == AppTexts::kRecordViewIndex && m_pRecordView != nullptr) {
        // The view's least size, and around it what the area takes for its tabs.
        const QSize around = m_pMdiArea->size() - m_pMdiArea->viewport()->size();
        least = m_pRecordView->minimumSizeHint() + around.expandedTo(QSize(0, 0));
    }
    m_pMdiArea->setMinimumSize(least);
}

void CMainFrame::ShowRecordSummary()
{
    // The record view's summary (serial number, test name, counts, the date option) stands in
    // the message pane while that view is in front.
    const bool record = m_nActiveView == AppTexts::kRecordViewIndex && m_pRecordView != nullptr;
    m_pPanes->SetMessageText(record ? m_pRecordView->SummaryText() : QString());
}

QString CMainFrame::RecordFolder() const { return m_app.m_strRecordFolder; }

void CMainFrame::ShowRecordStatistics()
{
    if (m_pRecordView == nullptr)
        return;
    ShowSurveyStatistics();
    m_pStatsPanel->ShowStats(m_pRecordView->Statistics(), m_pRecordView->StatisticsLimits());
    m_pStatsPanel->ShowAssessments(m_pRecordView->Assessments());
}

int CMainFrame::TrendPos() const { return m_app.m_settings.m_nTrendPos; }

void CMainFrame::SetTrendPos(int orientation) { m_app.m_settings.m_nTrendPos = orientation; }

void CMainFrame::ShowViewFrame(QWidget *view)
{
    QMdiSubWindow *child = FrameOf(view);
    if (child == nullptr)
        return;
    // A closed (hidden) view comes back with its tab; a frame minimised or restored fills the
    // area again.
    if (child->isHidden() || !child->isMaximized())
        child->showMaximized();
    m_pMdiArea->setActiveSubWindow(child);
}

void CMainFrame::ShowMeterView()
{
    m_nActiveView = AppTexts::kMeterViewIndex;
    if (m_pMeterView == nullptr)
        m_app.MeterTemplate().OpenDocumentFile(*this);
    else
        ShowViewFrame(m_pMeterView);
}

void CMainFrame::ShowRecordView()
{
    m_nActiveView = AppTexts::kRecordViewIndex;
    if (m_pRecordView == nullptr) {
        // The view registers in its initial update, which its first show runs; a frame not on
        // screen yet must not leave it unregistered (the next command would make another).
        if (CChildFrame *child = m_app.RecordTemplate().OpenDocumentFile(*this))
            if (auto *view = qobject_cast<CDataView *>(child->widget()))
                view->OnInitialUpdate();
    } else {
        ShowViewFrame(m_pRecordView);
    }
}

void CMainFrame::UpdateViewTitle()
{
    QWidget *view = ViewOf(m_nActiveView);
    if (view == nullptr)
        return;
    view->setWindowTitle(ViewTitle(m_nActiveView, m_bRecordLoaded != 0, m_strRecordFile));
}

void CMainFrame::OnFileOpen()
{
    ShowRecordView();
    if (m_pRecordView == nullptr)
        return;
    FileDialogRequest request;
    request.title = QLatin1String(AppTexts::kOpenRecordTitle);
    request.proposedPath = !m_strRecordFile.isEmpty() ? m_strRecordFile : m_app.m_strRecordFolder + QLatin1Char('/');
    request.defaultExtension = QLatin1String(AppTexts::kRecordExtension);
    request.filter = QString::asprintf(AppTexts::kOpenFilter, AppTexts::kRecordExtension, AppTexts::kMonitorExtension,
                                       AppTexts::kSurveyExtension, AppTexts::kRecordExtension,
                                       AppTexts::kMonitorExtension, AppTexts::kSurveyExtension);
    const QString path = Prompts().OpenFile(this, request);
    if (!path.isEmpty() && LoadRecordFile(path))
        m_app.AddToRecentFileList(path);
}

void CMainFrame::OnFileNewSurvey()
{
    const QString path = RunNewSurveyDialog(this, m_app.m_strRecordFolder);
    if (path.isEmpty())
        return;
    ShowRecordView();
    if (m_pRecordView != nullptr && LoadRecordFile(path))
        m_app.AddToRecentFileList(path);
}

void CMainFrame::OnSurveyDetails()
{
    if (!m_pSurvey)
        return;
    // Each change the dialog makes is written at once: read the survey again after any.
    if (EditSurveyDetails(this, m_pSurvey->Path()))
        ReloadSurvey();
}

void CMainFrame::OnDropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QString &path = paths.first();
    if (!IsRecordFileName(path))
        return;
    OnCommand(CmdRecordView);
    if (m_pRecordView != nullptr && LoadRecordFile(path))
        m_app.AddToRecentFileList(path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void CMainFrame::OnHelp()
{
    // A missing help file shows nothing.
    const QString &folder = m_app.m_strProgramFolder;
    const HelpChoice help = ChooseHelpFile(folder, InstalledHelpFolder(folder), &DesktopOpens);
    if (!help.inProgram) {
        Prompts().OpenDocument(help.path);
        return;
    }
    if (m_pHelpWindow.isNull())
        m_pHelpWindow = new CHelpWindow(help.path, this);
    m_pHelpWindow->show();
    m_pHelpWindow->raise();
    m_pHelpWindow->activateWindow();
}

// MeterViewHost --------------------------------------------------------------------------------

bool CMainFrame::IsLiveValid() const { return m_app.g_bLiveValid != 0; }

const CTestCtrl &CMainFrame::InstrumentData() const { return m_app.m_testCtrl; }

int CMainFrame::AutoRefresh() const { return m_app.m_settings.m_nEnAutoReadParam; }

void CMainFrame::SetAutoRefresh(int on) { m_app.m_settings.m_nEnAutoReadParam = on; }

int CMainFrame::RefreshInterval() const { return m_app.m_settings.m_nReadParamInterval; }

void CMainFrame::SetRefreshInterval(int seconds) { m_app.m_settings.m_nReadParamInterval = seconds; }
