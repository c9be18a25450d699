// The record view's export and its copy of the trend: both act on what the view shows, the
// lists' rows under the current date filter and the chart as drawn.

#include "CDataView.h"

#include "CMyListCtrl.h"
#include "CTrendWave.h"
#include "CommandIds.h"
#include "ExportFile.h"
#include "RecordListModel.h"
#include "RecordViewHost.h"
#include "SaveProposal.h"
#include "SurveyExportTables.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

namespace {
const char kExportExtension[] = "xls";
const char kExportFilter[] = "Excel File(*.xls);;Excel Workbook(*.xlsx);;Text File(*.txt)";
const char kExported[] = "File:%s\nSuccessfully Exported.";
const char kExportFailed[] = "File:%s\nExport Failed!";
} // namespace

bool CDataView::OnCommand(int commandId)
{
    switch (commandId) {
    case CmdExport:
        OnExport();
        return true;
    case CmdCopyTrend:
        OnCopyTrend();
        return true;
    case CmdReport:
        OnReport();
        return true;
    case CmdPrintReport: {
        QPrinter printer(QPrinter::HighResolution);
        OnPrintReport(printer);
        return true;
    }
    case CmdPrintPreview: {
        QPrinter printer(QPrinter::HighResolution);
        OnPrintPreview(printer);
        return true;
    }
    default:
        return false;
    }
}

ExportTables CDataView::BuildExportTables() const
{
    if (m_surveyContents && m_surveyFigures)
        return ExportWithRecordTexts(BuildExportReadings());
    ExportTables tables;
    const RecordListModel &rows = *m_pRows;
    tables.records.titles = rows.ColumnTitles();
    const int columns = rows.columnCount();
    tables.records.rows.reserve(std::size_t(rows.ReadingCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A session's gaps have no level to write: the times of the rows around them show
        // them, as the companion's export has it.
        if (rows.IsGap(r))
            continue;
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << rows.CellText(r, c);
        tables.records.rows.push_back(std::move(cells));
    }

    AddParameterRows(tables);
    return tables;
}

ExportTables CDataView::BuildExportReadings() const
{
    // A survey's: the readings its figures count, its facts, and its marks as a sheet.
    if (m_surveyContents && m_surveyFigures)
        return SurveyExportTables(*m_surveyContents, *m_surveyFigures, m_surveyContents->sources.size());
    ExportTables tables;
    const RecordListModel &rows = *m_pRows;
    tables.records.titles = rows.ColumnTitles();
    ExportReadings readings;
    readings.base = rows.Base();
    readings.times.reserve(std::size_t(rows.ReadingCount()));
    readings.levels.reserve(std::size_t(rows.ReadingCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.IsGap(r))
            continue; // no level to write, as in the lists' texts above
        readings.times.push_back(rows.Time(r));
        readings.levels.push_back(rows.Level(r));
    }
    tables.readings = std::move(readings);
    AddParameterRows(tables);
    return tables;
}

void CDataView::AddParameterRows(ExportTables &tables) const
{
    const CMyListCtrl &params = *m_pParamList;
    for (int c = 0; c < params.columnCount(); ++c)
        tables.parameters.titles << (params.horizontalHeaderItem(c) ? params.horizontalHeaderItem(c)->text() : QString());
    for (int r = 0; r < params.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < params.columnCount(); ++c)
            cells << (params.item(r, c) ? params.item(r, c)->text() : QString());
        tables.parameters.rows.push_back(std::move(cells));
    }
}

void CDataView::OnExport()
{
    if (!m_pHost->RecordsLoaded())
        return;
    FileDialogRequest request;
    // Named after the record file, in the folder the export or the report went to last.
    request.proposedPath = ProposedSavePath({m_strExportPath, m_strSaveFolder, m_pHost->RecordFolder(),
                                             m_pHost->RecordFile(), QString(), QLatin1String(kExportExtension)});
    request.defaultExtension = QLatin1String(kExportExtension);
    request.filter = QLatin1String(kExportFilter);
    const QString chosen = Prompts().SaveFile(this, request);
    if (chosen.isEmpty())
        return;
    m_strExportPath = chosen.trimmed();
    const ExportKind kind = ExportKindOf(m_strExportPath);
    if (kind == ExportKind::None)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The record file the view shows is the export's input: an export never replaces it. More
    // readings than the form holds are told before anything is made: of a survey, those outside
    // its exclusions, which are all it writes.
    const std::size_t readings = m_surveyContents && m_surveyFigures ? m_surveyFigures->counted.times.size()
                                                                     : std::size_t(m_pRows->ReadingCount());
    QString why = ExportSizeRefusal(kind, readings);
    const bool written = why.isEmpty()
                         && WriteExport(m_strExportPath, kind, BuildExportReadings(), {m_pHost->RecordFile()}, &why);
    QApplication::restoreOverrideCursor();
    const QByteArray path = QDir::toNativeSeparators(m_strExportPath).toUtf8();
    if (written) {
        m_strSaveFolder = QFileInfo(m_strExportPath).absolutePath();
        ShowInfo(FormatMessage(kExported, path.constData()), this);
    } else {
        ShowWriteFailure(m_strExportPath, why, FormatMessage(kExportFailed, path.constData()), this);
    }
}

void CDataView::OnCopyTrend()
{
    // The chart's whole window as it is on screen, scroll bar and read-out included.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    clipboard->setImage(m_pChart->grab().toImage());
}
