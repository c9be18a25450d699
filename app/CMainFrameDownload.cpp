// The record download as the main frame runs it: RecvTestData prepares the instrument and the
// buffer, makes the program busy and shows the progress dialog, and starts the worker; the
// worker's progress codes drive the dialog; the end code leaves the busy state and, for a
// complete download, saves the buffer as a record file and shows the records.
//
// While busy, BusyInputFilter holds back input and timers outside the progress dialog and
// polling is off, so the worker has the link to itself. The worker's questions and warnings
// are shown here, on the user-interface thread, while the progress dialog stays open.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CDataView.h"
#include "CDlgWaitInfo.h"
#include "CLumoApp.h"
#include "CLumoView.h"
#include "CTestCtrl.h"
#include "DownloadFrameTexts.h"
#include "FontFromDesc.h"
#include "MeterForm.h"
#include "ProgramFolders.h"
#include "RecordFile.h"
#include "UserPrompts.h"
#include "WaitInfoLayout.h"

#include <QApplication>
#include <QDir>
#include <cstring>
#include <ctime>

void CMainFrame::RecvTestData()
{
    m_bDownloadRequested = 0;
    if (!m_bConnected) {
        m_bPollEnabled = 1;
        return;
    }
    BeginDownload();
}

void CMainFrame::BeginDownload()
{
    // One download at a time: a second start would rewrite the buffer under the worker.
    if (m_app.g_bBusy)
        return;
    // The download's records replace whatever a background read would bring.
    CancelRecordsLoad();
    // Download preparation, PC time and the recording's block into the header, line rate and
    // time-outs on the open handle.
    if (!DownloadLoop::Prepare(m_link, m_pDownloadBuf, static_cast<std::int64_t>(std::time(nullptr)))) {
        m_bPollEnabled = 1;
        return;
    }
    m_bPollEnabled = 0;
    // The download has the line to itself: a session running takes no readings meanwhile.
    HoldMonitor();

    m_app.g_bBusy = 1;
    SetViewsEnabled(false);
    UpdateCommandUI();
    if (!m_pBusyFilter)
        m_pBusyFilter = std::make_unique<BusyInputFilter>(this);
    m_pBusyFilter->Install();

    m_pWorker = std::make_unique<DownloadWorker>(m_link, m_pDownloadBuf, g_nDevType);
    m_pWorker->SetPrompts([this](const QString &question) { return Prompts().AskOkCancel(this, question); },
                          [this](const QString &message) { ShowWarning(message, this); });
    if (m_downloadPacing)
        m_pWorker->SetPacingWait(m_downloadPacing);
    connect(m_pWorker.get(), &DownloadWorker::Progress, this, &CMainFrame::OnDownloadNotify);

    ShowWaitDialog();

    if (!m_pWorker->Start(m_threadStarter)) {
        // Without a worker nothing will end the download: tell the user as a failed download
        // would, and leave the busy state here.
        ShowWarning(QString::fromLatin1(DownloadTexts::kDownloadError), this);
        EndDownload(DownloadResult::kError);
    }
}

void CMainFrame::ShowWaitDialog()
{
    if (m_pWaitDlg == nullptr)
        m_pWaitDlg = new CDlgWaitInfo(QString::fromLatin1(DownloadFrameTexts::kPrompt),
                                      FontFromDesc(WaitInfoTemplate::kTextFont), this);
    m_pBusyFilter->SetDialog(m_pWaitDlg);
    connect(m_pWaitDlg, &CDlgWaitInfo::CancelRequested, m_pWorker.get(), &DownloadWorker::RequestCancel);
    connect(m_pWorker.get(), &DownloadWorker::TextChanged, m_pWaitDlg, &CDlgWaitInfo::SetProgressText);
    m_pWaitDlg->move(WaitInfoLayout::CentredTopLeft(frameGeometry(), m_pWaitDlg->frameGeometry().size()));
    m_pWaitDlg->show();
    // Centred on its outer size, which includes the border only once the window is shown.
    const QPoint centred = WaitInfoLayout::CentredTopLeft(frameGeometry(), m_pWaitDlg->frameGeometry().size());
    if (m_pWaitDlg->pos() != centred)
        m_pWaitDlg->move(centred);
}

void CMainFrame::OnDownloadNotify(int code, int value)
{
    switch (code) {
    case DownloadNotify::kStarted:
        if (m_pWaitDlg != nullptr) {
            m_pWaitDlg->activateWindow();
            m_pWaitDlg->setFocus();
        }
        break;
    case DownloadNotify::kRange:
        if (m_pWaitDlg != nullptr)
            m_pWaitDlg->SetRange(value & 0xFFFF);
        break;
    case DownloadNotify::kPosition:
        if (m_pWaitDlg != nullptr)
            m_pWaitDlg->SetPosition(value);
        break;
    case DownloadNotify::kEnd: EndDownload(value); break;
    default: break;
    }
}

void CMainFrame::EndDownload(int result)
{
    if (!m_app.g_bBusy)
        return;
    if (m_pWorker)
        m_pWorker->Join(); // it has sent its last word
    m_app.g_bBusy = 0;
    if (m_pBusyFilter)
        m_pBusyFilter->Remove();
    setEnabled(true);
    SetViewsEnabled(true);

    delete m_pWaitDlg;
    m_pWaitDlg = nullptr;
    activateWindow();
    setFocus();
    m_bPollEnabled = 1;
    UpdateCommandUI();

    if (result == DownloadResult::kComplete && SaveRecordFile(m_pDownloadBuf))
        ShowDownloadedRecords();
    if (m_bReconnectPending) {
        m_bReconnectPending = 0;
        if (m_bConnected)
            OnConnect();
    }
}

void CMainFrame::ShowDownloadedRecords()
{
    ShowRecordView();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The records are decoded and the recording's parameters shown whether or not the record
    // view could be made. A download replaces a survey shown.
    CloseSurvey();
    DecodeRecords(m_pDownloadBuf, m_recordSet, g_nDevType);
    m_bRecordLoaded = 1;
    if (m_pRecordView != nullptr)
        m_pRecordView->LoadRecords(&m_recordSet);
    if (m_nActiveView != AppTexts::kRecordViewIndex)
        ShowRecordView();
    CTestCtrl &data = m_app.m_testCtrl;
    std::memcpy(&data.g_RecParamSet, m_pDownloadBuf.data() + RecordLayout::kParamOffset, sizeof(ParamBlock));
    if (m_pMeterView != nullptr)
        m_pMeterView->ShowParamBlock(IdcRecordList, &data.g_RecParamSet);
    QApplication::restoreOverrideCursor();
    UpdateCommandUI();
}

bool CMainFrame::SaveRecordFile(std::span<std::uint8_t> buffer)
{
    FileDialogRequest request;
    request.title = QLatin1String(DownloadFrameTexts::kSaveRecordTitle);
    request.proposedPath = !m_strRecordFile.isEmpty()
                               ? m_strRecordFile
                               : PathInFolder(m_app.m_strRecordFolder, QLatin1String(DownloadFrameTexts::kUntitled));
    request.defaultExtension = QLatin1String(AppTexts::kRecordExtension);
    request.filter = QString::asprintf(AppTexts::kRecordFilter, AppTexts::kRecordExtension);
    const QString path = Prompts().SaveFile(this, request);
    if (path.isEmpty())
        return false;
    QString why;
    if (!WriteRecordFile(g_nDevType, path, buffer, &why)) {
        ShowWriteFailure(path, why, FormatMessage(DownloadFrameTexts::kCannotSave, qUtf8Printable(QDir::toNativeSeparators(path))), this);
        return false;
    }
    m_strRecordFile = path;
    m_app.m_settings.m_strDatRecFile = path;
    m_app.AddToRecentFileList(path);
    return true;
}

void CMainFrame::SetViewsEnabled(bool enabled)
{
    if (m_pMeterView != nullptr)
        m_pMeterView->setEnabled(enabled);
    if (m_pRecordView != nullptr)
        m_pRecordView->setEnabled(enabled);
}

void CMainFrame::AbandonDownload()
{
    if (m_pWorker)
        m_pWorker->Abandon();
    if (m_pBusyFilter)
        m_pBusyFilter->Remove();
}
