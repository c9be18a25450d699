// The record view's report: the readings the date filter keeps, summed up and drawn as the
// survey report, saved as a PDF, printed or previewed.

#include "CDataView.h"

#include "CommandIds.h"
#include "RecordListModel.h"
#include "RecordSet.h"
#include "RecordViewHost.h"
#include "ReportPaper.h"
#include "SafeFileWriter.h"
#include "SaveProposal.h"
#include "SurveyExclusion.h"
#include "SurveyReportLayout.h"
#include "SurveyReportPdf.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QMarginsF>
#include <QPrinter>
#include <algorithm>

namespace {
const char kReportExtension[] = "pdf";
const char kReportFilter[] = "PDF File(*.pdf)";
const char kReportName[] = "Report"; // the proposed name when the readings come from no file
const char kReportSaved[] = "File:%s\nReport Saved.";
const char kReportFailed[] = "File:%s\nReport Failed!";
const char kPrintFailed[] = "Print Report Failed!";
const char kPreviewTitle[] = "Print Preview";
} // namespace

SurveyReadings CDataView::ShownSurvey() const
{
    const ParamBlock params = m_pRecords != nullptr ? m_pRecords->Params() : ZeroParamBlock();
    const int interval = m_pRecords != nullptr ? m_pRecords->Interval() : 0;
    const std::span<const int> gaps = m_pRows->Gaps();
    KeptReadings shown{m_pRows->Times(), m_pRows->Levels(), {gaps.begin(), gaps.end()}, m_shownLimits,
                       m_pRows->Base(), {}};
    // Sources at different intervals: each record keeps its own.
    if (m_pRecords != nullptr && !m_pRecords->intervals.empty()) {
        const int rows = m_pRows->rowCount();
        shown.intervals.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row)
            shown.intervals.push_back(m_pRecords->RecordInterval(m_pRows->Record(row)));
    }
    SurveyReadings survey = SurveyOfRecording(m_pHost->RecordFile(), params, interval, std::move(shown));
    // A survey's breaks between its sources are no time without readings: no gap is listed.
    if (m_pRecords != nullptr && !m_pRecords->breaks.empty())
        for (const int row : survey.gaps)
            if (std::binary_search(m_pRecords->breaks.begin(), m_pRecords->breaks.end(), m_pRows->Record(row)))
                survey.breaks.push_back(row);
    return survey;
}

SurveyReport CDataView::BuildReport() const
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    // A survey's report: its facts, sources, checks, conditions and marks, and the figures after
    // its exclusions beside those of all its readings; its assessments leave its exclusions out.
    SurveyReport report = m_surveyContents
                              ? MakeSurveyFileReport(ShownSurvey(), *m_surveyContents, QString(), m_periods, now)
                              : MakeSurveyReport(ShownSurvey(), QString(), m_periods, now);
    const std::vector<TimeSpan> excluded = AssessedExclusions();
    // The verdict page says what the Statistics dock says, under the same settings.
    const AssessmentSettings &a = m_assessmentSettings;
    RatingSpans rating = AssessedRatingSpans();
    rating.corrections = a.corrections.value_or(RatingCorrections{});
    AssessSurveyReport(report, a.limits, a.occupational && a.occupational->Any(), excluded, rating);
    report.occupationalRules = a.occupational.value_or(OccupationalRuleSet{});
    return report;
}

bool CDataView::PrintReportTo(QPagedPaintDevice &device) const { return RenderSurveyReport(device, BuildReport()); }

void CDataView::OnReport()
{
    if (!m_pHost->RecordsLoaded())
        return;
    FileDialogRequest request;
    // Named after the record file, in the folder the export or the report went to last.
    request.proposedPath = ProposedSavePath({m_strReportPath, m_strSaveFolder, m_pHost->RecordFolder(),
                                             m_pHost->RecordFile(), QLatin1String(kReportName),
                                             QLatin1String(kReportExtension)});
    request.defaultExtension = QLatin1String(kReportExtension);
    request.filter = QLatin1String(kReportFilter);
    const QString chosen = Prompts().SaveFile(this, request);
    if (chosen.isEmpty())
        return;
    m_strReportPath = chosen.trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Made whole in memory first; the record file it comes from is never replaced.
    const QByteArray pdf = SurveyReportPdf(BuildReport(), DefaultReportPaper());
    QString why;
    const bool written = !pdf.isEmpty() && WriteFileSafely(m_strReportPath, pdf, {m_pHost->RecordFile()}, &why);
    QApplication::restoreOverrideCursor();
    const QByteArray path = QDir::toNativeSeparators(m_strReportPath).toUtf8();
    if (written) {
        m_strSaveFolder = QFileInfo(m_strReportPath).absolutePath();
        ShowInfo(FormatMessage(kReportSaved, path.constData()), this);
        return;
    }
    ShowWriteFailure(m_strReportPath, why, FormatMessage(kReportFailed, path.constData()), this);
}

void CDataView::SetUpReportPrinter(QPrinter &printer, const SurveyReport &report) const
{
    printer.setPageSize(QPageSize(DefaultReportPaper()));
    printer.setPageMargins(QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                           QPageLayout::Millimeter);
    printer.setDocName(report.title);
}

bool CDataView::PrintThroughDialog(QPrinter &printer, const SurveyReport &report, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, LayOutSurveyReport(printer, nullptr, report, 0).pages));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ReportPageRange range{printer.fromPage(), printer.toPage()}; // 0 to 0: all of them
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    bool printed = false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: made whole in memory and written as every file is, the record file
        // it comes from never replaced.
        const QByteArray pdf = SurveyReportPdf(report, printer.pageLayout(), range);
        printed = !pdf.isEmpty() && WriteFileSafely(printer.outputFileName(), pdf, {m_pHost->RecordFile()}, &why);
    } else {
        printed = RenderSurveyReport(printer, report, nullptr, range);
    }
    QApplication::restoreOverrideCursor();
    if (!printed)
        ShowWriteFailure(printer.outputFileName(), why, QLatin1String(kPrintFailed), parent);
    return true;
}

void CDataView::OnPrintReport(QPrinter &printer)
{
    if (!m_pHost->RecordsLoaded())
        return;
    const SurveyReport report = BuildReport();
    SetUpReportPrinter(printer, report);
    PrintThroughDialog(printer, report, this);
}

void CDataView::OnPrintPreview(QPrinter &printer)
{
    if (!m_pHost->RecordsLoaded())
        return;
    const SurveyReport report = BuildReport();
    SetUpReportPrinter(printer, report);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QLatin1String(kPreviewTitle));
    // Every page, on the paper the preview's page set-up has chosen.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter *onto) { RenderSurveyReport(*onto, report); });
    // The preview's own Print would print every page straight onto the printer, a file too,
    // past the writing rule: it opens Print Report's dialog instead, and the preview closes once
    // something was printed.
    for (QAction *action : preview.findChildren<QAction *>()) {
        if (action->text() != QPrintPreviewDialog::tr("Print"))
            continue;
        disconnect(action, nullptr, &preview, nullptr);
        connect(action, &QAction::triggered, &preview, [this, &printer, &report, &preview] {
            if (PrintThroughDialog(printer, report, &preview))
                preview.accept();
        });
    }
    preview.exec();
}
