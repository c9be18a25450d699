#include "XlsxWorkbook.h"

#include "ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <xlsxwriter.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

// What the library's failure means to the user.
QString LibraryFailure(lxw_error error)
{
    return QStringLiteral("The .xlsx writer failed: %1").arg(QString::fromUtf8(lxw_strerror(error)));
}

bool Check(lxw_error error, QString &why)
{
    if (error == LXW_NO_ERROR)
        return true;
    why = LibraryFailure(error);
    return false;
}

bool WriteText(lxw_worksheet *sheet, int row, int column, const QString &text, QString &why)
{
    const QByteArray utf8 = text.toUtf8();
    return Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr), why);
}

// The titles, and the columns as wide as the legacy workbook makes them, so that times and
// long texts show whole.
bool WriteHead(lxw_worksheet *sheet, const ExportTable &table, QString &why)
{
    const std::vector<int> widths = ExportColumnWidths(table);
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (!Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(widths[c]), nullptr), why))
            return false;
    for (int c = 0; c < table.titles.size(); ++c)
        if (!WriteText(sheet, 0, c, table.titles.at(c), why))
            return false;
    return true;
}

// A reading's time as a date-time cell, so that a spreadsheet sorts, charts and filters by it;
// a text that is no time of the list stays a text.
bool WriteTime(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format, QString &why)
{
    const std::optional<ExportWallTime> t = ExportTimeOf(text);
    if (!t)
        return WriteText(sheet, row, column, text, why);
    lxw_datetime value{t->year, t->month, t->day, t->hour, t->minute, double(t->second)};
    return Check(worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(column), &value, format), why);
}

bool WriteRecords(lxw_worksheet *sheet, const ExportTable &table, lxw_format *timeFormat, QString &why)
{
    if (!WriteHead(sheet, table, why))
        return false;
    const int columns = int(table.titles.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList &cells = table.rows[r];
        const int row = int(r) + 1;
        for (int c = 0; c < columns && c < cells.size(); ++c) {
            const QString &text = cells.at(c);
            if (c == ExportSheets::kTextColumn) {
                if (!WriteTime(sheet, row, c, text, timeFormat, why))
                    return false;
                continue;
            }
            if (text.isEmpty())
                continue; // an empty cell is left out, as the legacy workbook does
            const std::optional<double> number = ExportNumber(text);
            if (!number) {
                why = ExportNotANumberText(QString::fromLatin1(ExportSheets::kRecords), ExportCellName(c, row), text);
                return false;
            }
            if (!Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(c), *number, nullptr), why))
                return false;
        }
    }
    return true;
}

bool WriteParameters(lxw_worksheet *sheet, const ExportTable &table, QString &why)
{
    if (!WriteHead(sheet, table, why))
        return false;
    const int columns = int(table.titles.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < columns && c < table.rows[r].size(); ++c)
            if (!WriteText(sheet, int(r) + 1, c, table.rows[r].at(c), why))
                return false;
    return true;
}

// The number of rows of a worksheet's XML, or nothing when it is not whole, well-formed XML.
std::optional<int> SheetRows(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    int rows = 0;
    bool ended = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("row"))
            ++rows;
        else if (reader.isEndElement() && reader.name() == QLatin1String("worksheet"))
            ended = true;
    }
    if (reader.hasError() || !ended)
        return std::nullopt;
    return rows;
}

} // namespace

ExportTable XlsxParameters(const ExportTables &tables)
{
    ExportTable parameters = tables.parameters;
    // Excel keeps no time zone: where the clocks went back, an hour of times comes twice and
    // only the rows' order tells the two apart. Said once, beside the parameters.
    std::optional<ExportWallTime> previous;
    for (const QStringList &row : tables.records.rows) {
        const std::optional<ExportWallTime> t =
            row.size() > ExportSheets::kTextColumn ? ExportTimeOf(row.at(ExportSheets::kTextColumn)) : std::nullopt;
        if (!t)
            continue;
        if (previous && *t < *previous) {
            parameters.rows.push_back({QString::fromLatin1(XlsxTexts::kTimesTitle),
                                       QString::fromLatin1(XlsxTexts::kRepeatedTimes)
                                           .arg(row.at(ExportSheets::kTextColumn))});
            break;
        }
        previous = t;
    }
    return parameters;
}

bool XlsxWorkbookComplete(const QByteArray &workbook, const ExportTables &tables)
{
    const std::optional<QMap<QString, QByteArray>> entries = ReadZipEntries(workbook);
    if (!entries)
        return false;
    const auto rows = [&](const char *sheet) { return SheetRows(entries->value(QLatin1String(sheet))); };
    return rows("xl/worksheets/sheet1.xml") == int(tables.records.rows.size()) + 1
           && rows("xl/worksheets/sheet2.xml") == int(XlsxParameters(tables).rows.size()) + 1
           && (!tables.marks || rows("xl/worksheets/sheet3.xml") == int(tables.marks->rows.size()) + 1);
}

bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, QString *why)
{
    QString reason;
    const auto failed = [why, &reason] {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    // Its own temporary files go beside the workbook, not to a /tmp that may be smaller.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    {
        // Rows go out in order, so each can be written as it is made, its texts inline, rather
        // than a shared table of tens of thousands of times being kept and sorted.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(folder.constData());
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new_opt(QFile::encodeName(fileName).constData(), &options));
        if (!workbook) {
            reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return failed();
        }
        lxw_worksheet *records = workbook_add_worksheet(workbook.get(), ExportSheets::kRecords);
        lxw_worksheet *parameters = workbook_add_worksheet(workbook.get(), ExportSheets::kParameters);
        // A survey's marks as a third sheet, every cell text.
        lxw_worksheet *marks = tables.marks ? workbook_add_worksheet(workbook.get(), ExportSheets::kMarks) : nullptr;
        if (records == nullptr || parameters == nullptr || (tables.marks && marks == nullptr)) {
            reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return failed();
        }
        lxw_format *timeFormat = workbook_add_format(workbook.get());
        if (timeFormat == nullptr) {
            reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return failed();
        }
        format_set_num_format(timeFormat, kExportTimeFormat);
        if (!WriteRecords(records, tables.records, timeFormat, reason)
            || !WriteParameters(parameters, XlsxParameters(tables), reason)
            || (tables.marks && !WriteParameters(marks, *tables.marks, reason)))
            return failed();
        // The archive is assembled here. When a write of it fails, the library reports a zip or
        // temporary file error and leaves the system's reason in errno, as its own messages
        // show it: that reason ("No space left on device") is the one the user can act on.
        errno = 0;
        const lxw_error closed = workbook_close(workbook.release());
        const int systemError = errno;
        if (closed != LXW_NO_ERROR) {
            const bool system = closed == LXW_ERROR_ZIP_FILE_OPERATION || closed == LXW_ERROR_CREATING_TMPFILE;
            reason = system && systemError != 0 ? qt_error_string(systemError) : LibraryFailure(closed);
            return failed();
        }
    }
    QFile finished(fileName);
    if (!finished.open(QIODevice::ReadOnly) || !XlsxWorkbookComplete(finished.readAll(), tables)) {
        reason = QStringLiteral("The file written was incomplete");
        return failed();
    }
    return true;
}
