// The main frame's record files: reading a record file or a session into the frame's record
// set and showing it in the record view. A large session is read in the background
// (RecordsLoadWorker), its progress in a dialog that leaves the window free and can cancel it.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CDataView.h"
#include "CLumoApp.h"
#include "RecordsFile.h"
#include "RegularFile.h"
#include "SurveyFile.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <cstring>

namespace {
const char kReadingSession[] = "Reading %s ...";
constexpr int kProgressSteps = 1000;
} // namespace

bool CMainFrame::LoadRecordFile(const QString &path)
{
    // The next open replaces a read still under way.
    CancelRecordsLoad();
    // A survey, told by its contents whatever its name, shows its sources' readings merged.
    if (IsSurveyFile(path))
        return LoadSurveyFile(path);
    // A monitoring session, told by its contents whatever its name, is read as it stands, also
    // while this program or another still writes it; a record file through the download buffer.
    // They are told apart once, here, and read as told. A large session is read in the
    // background.
    const RecordsFileKind kind = RecordsFileKindOf(path);
    if (kind == RecordsFileKind::Session && QFileInfo(path).size() > m_nBackgroundLoadBytes)
        return StartRecordsLoad(path);
    QString reason;
    QString cutShort;
    if (!LoadRecordsFile(path, kind, m_recordSet, &reason, &cutShort, m_pDownloadBuf, {})) {
        const QString cannot = FormatMessage(AppTexts::kCannotOpen, qUtf8Printable(QDir::toNativeSeparators(path)));
        // A session of a newer program or a damaged one says so under the message.
        ShowWarning(reason.isEmpty() ? cannot : FormatMessage("%s\n%s", qUtf8Printable(cannot), qUtf8Printable(reason)),
                    this);
        return false;
    }
    ShowLoadedRecords(path, cutShort);
    return true;
}

void CMainFrame::ShowLoadedRecords(const QString &path, const QString &cutShort)
{
    // Another file replaces the survey shown; a survey just opened is this one.
    if (m_pSurvey && m_pSurvey->Path() != path)
        CloseSurvey();
    m_strRecordFile = path;
    m_app.m_settings.m_strDatRecFile = path;
    m_bRecordLoaded = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every command that loads a file brings the record view first; a caller that did not
    // still gets its records shown.
    if (m_pRecordView == nullptr)
        ShowRecordView();
    if (m_pRecordView != nullptr)
        m_pRecordView->LoadRecords(&m_recordSet);
    if (m_nActiveView != AppTexts::kRecordViewIndex)
        ShowRecordView();
    ShowSurveyMarks();
    QApplication::restoreOverrideCursor();
    UpdateCommandUI();
    // A file cut short shows what it holds, and says that is not all it named.
    if (!cutShort.isEmpty())
        ShowWarning(FormatMessage(AppTexts::kFileCutShort, qUtf8Printable(path), qUtf8Printable(cutShort)), this);
}

bool CMainFrame::StartRecordsLoad(const QString &path)
{
    m_pLoadWorker = std::make_unique<RecordsLoadWorker>(path, RecordsFileKind::Session);
    connect(m_pLoadWorker.get(), &RecordsLoadWorker::Progressed, this, &CMainFrame::OnRecordsLoadProgress);
    connect(m_pLoadWorker.get(), &RecordsLoadWorker::Finished, this, &CMainFrame::OnRecordsLoaded);
    if (!m_pLoadWorker->Start()) {
        m_pLoadWorker.reset();
        ShowWarning(FormatMessage(AppTexts::kCannotOpen, qUtf8Printable(QDir::toNativeSeparators(path))), this);
        return false;
    }
    if (m_pLoadDlg.isNull()) {
        // Not modal: the window goes on working while the file is read; Cancel stops the read.
        m_pLoadDlg = new QProgressDialog(this);
        m_pLoadDlg->setWindowModality(Qt::NonModal);
        m_pLoadDlg->setAutoClose(false);
        m_pLoadDlg->setAutoReset(false);
        m_pLoadDlg->setMinimumDuration(0);
        m_pLoadDlg->setRange(0, kProgressSteps);
        connect(m_pLoadDlg.data(), &QProgressDialog::canceled, this, &CMainFrame::CancelRecordsLoad);
    }
    m_pLoadDlg->setWindowTitle(QFileInfo(path).fileName());
    m_pLoadDlg->setLabelText(FormatMessage(kReadingSession, qUtf8Printable(QFileInfo(path).fileName())));
    m_pLoadDlg->setValue(0);
    m_pLoadDlg->show();
    return true;
}

void CMainFrame::OnRecordsLoadProgress()
{
    // Announcements of a read already replaced may still arrive: only the current one counts.
    if (!m_pLoadWorker || m_pLoadDlg.isNull())
        return;
    const std::int64_t total = m_pLoadWorker->Total();
    if (total > 0)
        m_pLoadDlg->setValue(int(std::clamp<std::int64_t>(m_pLoadWorker->Done() * kProgressSteps / total, 0,
                                                          kProgressSteps - 1)));
}

void CMainFrame::OnRecordsLoaded()
{
    // The end of a read cancelled and replaced may arrive while its successor runs.
    if (!m_pLoadWorker || !m_pLoadWorker->IsDone())
        return;
    m_pLoadWorker->Join();
    const std::unique_ptr<RecordsLoadWorker> worker = std::move(m_pLoadWorker);
    EndRecordsLoad();
    if (worker->Cancelled())
        return;
    const QString &path = worker->Path();
    if (!worker->Succeeded()) {
        const QString cannot = FormatMessage(AppTexts::kCannotOpen, qUtf8Printable(QDir::toNativeSeparators(path)));
        const QString &reason = worker->Reason();
        ShowWarning(reason.isEmpty() ? cannot : FormatMessage("%s\n%s", qUtf8Printable(cannot), qUtf8Printable(reason)),
                    this);
        return;
    }
    // A record file's bytes stay in the download buffer, as when it is read in the foreground.
    const std::vector<std::uint8_t> &bytes = worker->RecordingBytes();
    if (!bytes.empty())
        std::memcpy(m_pDownloadBuf.data(), bytes.data(), std::min(bytes.size(), m_pDownloadBuf.size()));
    m_recordSet = worker->TakeRecords();
    ShowLoadedRecords(path, worker->Warning());
}

void CMainFrame::CancelRecordsLoad()
{
    if (!m_pLoadWorker)
        return;
    m_pLoadWorker->RequestCancel();
    m_pLoadWorker->Join();
    m_pLoadWorker.reset();
    EndRecordsLoad();
}

void CMainFrame::EndRecordsLoad()
{
    if (!m_pLoadDlg.isNull())
        m_pLoadDlg->hide();
}

QProgressDialog *CMainFrame::RecordsLoadDialog() const { return m_pLoadWorker ? m_pLoadDlg.data() : nullptr; }
