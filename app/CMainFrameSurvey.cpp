// The main frame's surveys: opening one in the record view, its marks written through the undo
// stack, the Marks dock, Edit > Mark..., a recording made a survey when it is marked, and Save
// Survey As.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CDataView.h"
#include "CLumoApp.h"
#include "CMarksPanel.h"
#include "CStatsPanel.h"
#include "CommandIds.h"
#include "SurveyAssessmentStore.h"
#include "SurveyFile.h"
#include "SurveyStatsRows.h"
#include "SurveyTime.h"
#include "SurveyWriter.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QUndoStack>

namespace {

const char kAddMarkText[] = "Mark";
const char kDeleteMarkText[] = "Delete Mark";
const char kEditMarkText[] = "Edit Mark";

bool HasKind(const SurveyContents &contents, SurveyMarkKind kind)
{
    for (const SurveyMark &mark : contents.marks)
        if (mark.kind == kind)
            return true;
    return false;
}

// "exclude", "excluded", "residual", "specific", "note", in any case.
std::optional<SurveyMarkKind> MarkKindOfAnswer(QString answer)
{
    answer = answer.trimmed().toLower();
    if (answer == QLatin1String("exclude"))
        return SurveyMarkKind::Excluded;
    return SurveyMarkKindFromName(answer);
}

} // namespace

void CMainFrame::CreateMarksDock()
{
    m_pUndoStack = new QUndoStack(this);
    connect(m_pUndoStack, &QUndoStack::indexChanged, this, &CMainFrame::UpdateCommandUI);
    m_pMarksDock = new QDockWidget(QStringLiteral("Marks"), this);
    m_pMarksDock->setObjectName(QStringLiteral("MarksDock"));
    m_pMarksDock->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea | Qt::LeftDockWidgetArea);
    m_pMarksPanel = new CMarksPanel(m_pMarksDock);
    m_pMarksDock->setWidget(m_pMarksPanel);
    addDockWidget(Qt::BottomDockWidgetArea, m_pMarksDock);
    m_pMarksDock->hide();
    connect(m_pMarksDock, &QDockWidget::visibilityChanged, this,
            [this](bool) { Action(CmdViewMarks)->setChecked(!m_pMarksDock->isHidden()); });
    connect(m_pMarksPanel, &CMarksPanel::editAsked, this, &CMainFrame::OnEditMarkRow);
    connect(m_pMarksPanel, &CMarksPanel::deleteAsked, this, &CMainFrame::OnDeleteMarkRow);
    connect(m_pMarksPanel, &CMarksPanel::goToAsked, this, &CMainFrame::OnGoToMark);
}

bool CMainFrame::LoadSurveyFile(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto survey = std::make_unique<SurveyDocument>();
    QString why;
    const bool opened = survey->Open(path, why);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        const QString cannot = FormatMessage(AppTexts::kCannotOpen, qUtf8Printable(QDir::toNativeSeparators(path)));
        ShowWarning(FormatMessage("%s\n%s", qUtf8Printable(cannot), qUtf8Printable(why)), this);
        return false;
    }
    // The view lends the frame's record set: the survey's readings move there.
    m_recordSet = std::move(survey->Records());
    m_pUndoStack->clear();
    m_pSurvey = std::move(survey);
    ShowLoadedRecords(path, QString());
    // A survey keeps its own assessment settings, in its file.
    SetAssessmentStore(std::make_unique<SurveyAssessmentStore>(path));
    return true;
}

void CMainFrame::CloseSurvey()
{
    if (!m_pSurvey)
        return;
    // The view is left alone: the records it lends may already be the next file's, and the
    // load that follows clears its survey.
    m_pSurvey.reset();
    m_pUndoStack->clear();
    SetAssessmentStore(nullptr); // the program's own settings again
    ShowSurveyMarks();
}

void CMainFrame::ReloadSurvey()
{
    if (!m_pSurvey)
        return;
    // Sources may have come or gone: read whole, as on opening; the marks' undo steps name
    // marks of what was, and go.
    const QString path = m_pSurvey->Path();
    LoadSurveyFile(path);
}

void CMainFrame::ShowSurveyMarks()
{
    if (m_pSurvey && m_pRecordView != nullptr)
        m_pRecordView->SetSurvey(m_pSurvey->Contents());
    if (m_pSurvey)
        m_pMarksPanel->ShowMarks(m_pSurvey->Contents().marks, m_pSurvey->Contents().conditions);
    else
        m_pMarksPanel->ShowMarks({});
    ShowRecordStatistics();
    UpdateCommandUI();
}

std::optional<std::int64_t> CMainFrame::AddSurveyMark(const SurveyMark &mark)
{
    if (!m_pSurvey)
        return std::nullopt;
    QString why;
    const std::optional<std::int64_t> n = m_pSurvey->AddMark(mark, why);
    if (!n)
        ShowWarning(FormatMessage(AppTexts::kMarkNotSaved, qUtf8Printable(why)), this);
    ShowSurveyMarks();
    return n;
}

bool CMainFrame::RemoveSurveyMark(std::int64_t n)
{
    if (!m_pSurvey)
        return false;
    QString why;
    const bool removed = m_pSurvey->RemoveMark(n, why);
    if (!removed)
        ShowWarning(FormatMessage(AppTexts::kMarkNotSaved, qUtf8Printable(why)), this);
    ShowSurveyMarks();
    return removed;
}

void CMainFrame::OnMarkAsked(const SurveyMark &mark)
{
    if (!m_pSurvey) {
        OfferSurveyFor(mark);
        return;
    }
    m_pUndoStack->push(new SurveyMarkCommand(*this, QString::fromLatin1(kAddMarkText), mark, std::nullopt));
}

void CMainFrame::OfferSurveyFor(const SurveyMark &mark)
{
    if (m_pRecordView == nullptr || !Prompts().AskOkCancel(this, QString::fromLatin1(AppTexts::kOfferSurvey)))
        return;
    // A session's times are the PC's, as the survey's marks are: the span stays as it is. A
    // recording's are its own clock's: its readings stand at the same places in the survey (one
    // source set on the PC's clock by one offset), so the span is taken anew from those rows.
    const bool pcClock = m_recordSet.Base() == TimeBase::Pc;
    const std::pair<int, int> rows = m_pRecordView->ChosenRows();
    if (!SaveSurveyAs())
        return;
    if (pcClock) {
        OnMarkAsked(mark);
        return;
    }
    m_pRecordView->ChooseRows(rows.first, rows.second);
    const std::optional<std::pair<std::int64_t, std::int64_t>> span = m_pRecordView->ChosenSpanMs();
    if (!span)
        return;
    SurveyMark onSurvey = mark;
    onSurvey.fromMs = span->first;
    onSurvey.toMs = span->second;
    OnMarkAsked(onSurvey);
}

bool CMainFrame::SaveSurveyAs()
{
    // A recording or session becomes a survey with it as its source; a survey is copied whole.
    const bool survey = m_pSurvey != nullptr;
    if (!survey && (m_strRecordFile.isEmpty() || !QFileInfo(m_strRecordFile).isFile())) {
        ShowWarning(QString::fromLatin1(AppTexts::kSaveFileFirst), this);
        return false;
    }
    FileDialogRequest request;
    request.title = QLatin1String(AppTexts::kSaveSurveyTitle);
    const QFileInfo from(m_strRecordFile);
    request.proposedPath = from.absolutePath() + QLatin1Char('/') + from.completeBaseName()
                           + (survey ? QStringLiteral("-copy.") : QStringLiteral(".")) + QLatin1String(AppTexts::kSurveyExtension);
    request.defaultExtension = QLatin1String(AppTexts::kSurveyExtension);
    request.filter = QString::asprintf(AppTexts::kSurveyFilter, AppTexts::kSurveyExtension);
    const QString path = Prompts().SaveFile(this, request).trimmed();
    if (path.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    if (survey) {
        why = m_pSurvey->SaveCopyAs(path);
    } else {
        SurveyFacts facts;
        facts.title = from.completeBaseName();
        facts.operatorName = SurveyWriter::UserName();
        why = SurveyWriter::Create(path, facts, {m_strRecordFile});
    }
    QApplication::restoreOverrideCursor();
    if (!why.isEmpty()) {
        ShowWriteFailure(path, why, FormatMessage(AppTexts::kSurveyNotSaved, qUtf8Printable(path)), this);
        return false;
    }
    if (!LoadSurveyFile(path))
        return false;
    m_app.AddToRecentFileList(path);
    return true;
}

void CMainFrame::OnEditMark()
{
    if (m_pRecordView == nullptr || !m_bRecordLoaded)
        return;
    SurveyMark mark;
    QString why;
    std::optional<std::int64_t> times[2];
    const char *labels[2] = {AppTexts::kMarkFrom, AppTexts::kMarkTo};
    for (int i = 0; i < 2; ++i) {
        const std::optional<QString> text = Prompts().AskText(this, QString::fromLatin1(labels[i]), {});
        if (!text)
            return;
        times[i] = ParseSurveyTime(text->trimmed(), why);
        if (!times[i]) {
            ShowWarning(FormatMessage(AppTexts::kMarkBadTime, qUtf8Printable(why)), this);
            return;
        }
    }
    if (*times[1] <= *times[0]) {
        ShowWarning(FormatMessage(AppTexts::kMarkBadTime, "A mark must end after it starts"), this);
        return;
    }
    const std::optional<QString> kindText = Prompts().AskText(this, QString::fromLatin1(AppTexts::kMarkKind), {});
    if (!kindText)
        return;
    const std::optional<SurveyMarkKind> kind = MarkKindOfAnswer(*kindText);
    if (!kind) {
        ShowWarning(FormatMessage(AppTexts::kMarkBadTime, "The kind is one of exclude, residual, specific or note"),
                    this);
        return;
    }
    mark.kind = *kind;
    mark.fromMs = *times[0];
    mark.toMs = *times[1];
    if (mark.kind == SurveyMarkKind::Excluded || mark.kind == SurveyMarkKind::Note) {
        const bool excluded = mark.kind == SurveyMarkKind::Excluded;
        const std::optional<QString> text = Prompts().AskText(
            this, QString::fromLatin1(excluded ? AppTexts::kMarkEditReason : AppTexts::kMarkEditNote), {});
        if (!text || (excluded && text->trimmed().isEmpty()))
            return;
        (excluded ? mark.reason : mark.text) = text->trimmed();
    }
    if (!m_pSurvey) {
        // A recording's times are its own clock's: the survey is made first, then marked.
        if (!Prompts().AskOkCancel(this, QString::fromLatin1(AppTexts::kOfferSurvey)) || !SaveSurveyAs())
            return;
    }
    OnMarkAsked(mark);
}

void CMainFrame::OnEditMarkRow(qint64 n)
{
    const SurveyMark *found = m_pSurvey ? m_pSurvey->Mark(n) : nullptr;
    if (found == nullptr)
        return;
    const SurveyMark old = *found;
    SurveyMark changed = old;
    // The reason of an exclusion and the note of any mark; the span is marked anew instead.
    if (old.kind == SurveyMarkKind::Excluded) {
        const std::optional<QString> reason =
            Prompts().AskText(this, QString::fromLatin1(AppTexts::kMarkEditReason), old.reason);
        if (!reason || reason->trimmed().isEmpty())
            return;
        changed.reason = reason->trimmed();
    }
    const std::optional<QString> note = Prompts().AskText(this, QString::fromLatin1(AppTexts::kMarkEditNote), old.text);
    if (!note)
        return;
    changed.text = note->trimmed();
    if (changed.reason == old.reason && changed.text == old.text)
        return;
    changed.n = 0;
    changed.madeBy.clear();
    changed.madeMs = 0;
    m_pUndoStack->push(new SurveyMarkCommand(*this, QString::fromLatin1(kEditMarkText), changed, old));
}

void CMainFrame::OnDeleteMarkRow(qint64 n)
{
    const SurveyMark *found = m_pSurvey ? m_pSurvey->Mark(n) : nullptr;
    if (found == nullptr)
        return;
    m_pUndoStack->push(new SurveyMarkCommand(*this, QString::fromLatin1(kDeleteMarkText), std::nullopt, *found));
}

void CMainFrame::OnGoToMark(qint64 n)
{
    const SurveyMark *found = m_pSurvey ? m_pSurvey->Mark(n) : nullptr;
    if (found == nullptr || m_pRecordView == nullptr)
        return;
    ShowRecordView();
    m_pRecordView->GoToTime(found->fromMs);
}

void CMainFrame::ShowSurveyStatistics()
{
    // The rows a survey adds above the figures; none for a recording.
    std::vector<StatsRow> rows;
    if (m_pSurvey && m_pRecordView != nullptr && m_pRecordView->ShownSurveyFigures())
        rows = SurveyStatsRows(*m_pRecordView->ShownSurveyFigures(),
                               HasKind(m_pSurvey->Contents(), SurveyMarkKind::Residual),
                               HasKind(m_pSurvey->Contents(), SurveyMarkKind::Specific));
    m_pStatsPanel->SetLeadingRows(std::move(rows));
}
