#include "XlsxWorkbook.h"

#include "XlsxReadBack.h"

#include "RecordRowTexts.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <functional>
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

bool WriteText(lxw_worksheet *sheet, lxw_row_t row, int column, const QString &text, QString &why)
{
    const QByteArray utf8 = text.toUtf8();
    return Check(worksheet_write_string(sheet, row, lxw_col_t(column), utf8.constData(), nullptr), why);
}

bool WriteTitles(lxw_worksheet *sheet, const QStringList &titles, QString &why)
{
    for (int c = 0; c < titles.size(); ++c)
        if (!WriteText(sheet, 0, c, titles.at(c), why))
            return false;
    return true;
}

// The columns as wide as the legacy workbook makes them, so that times and long texts show
// whole. The library writes them ahead of the rows when it assembles the file, so they can be
// set once the rows, measured as they went out, are written.
bool SetWidths(lxw_worksheet *sheet, const std::vector<int> &widest, QString &why)
{
    const std::vector<int> chars = ExportColumnChars(widest);
    for (std::size_t c = 0; c < chars.size(); ++c)
        if (!Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(chars[c]), nullptr), why))
            return false;
    return true;
}

// Wall-clock seconds of calendar fields, to tell where the times step back.
std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int Digits(std::int64_t n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// The record sheets as their rows go out: a new sheet, with the titles, where one is full;
// each sheet's widths measured on its own rows; where the times first step back. The rows come
// whole (Write) or a reading at a time (Add, then Finish), numbered from 1 either way.
class RecordSheets
{
public:
    RecordSheets(lxw_workbook *book, const QStringList &titles, lxw_format *timeFormat, std::size_t perSheet)
        : m_book(book), m_titles(titles), m_timeFormat(timeFormat), m_perSheet(perSheet)
    {
    }

    bool Write(const ExportTables &tables)
    {
        const std::size_t rows = ExportRecordRows(tables);
        for (std::size_t r = 0; r < rows; ++r) {
            if (!(tables.readings ? Add(tables.readings->times[r], tables.readings->levels[r], tables.readings->base)
                                  : AddTexts(tables.records.rows[r])))
                return false;
        }
        return Finish();
    }

    bool Add(std::int64_t time, float level, TimeBase base)
    {
        if (!RoomForRow() || !WriteReading(time, level, base))
            return false;
        return Written();
    }

    // The last sheet's widths; the titles alone where no row came.
    bool Finish()
    {
        if (m_sheet == nullptr && !NextSheet())
            return false;
        return SetWidths(m_sheet, m_widest, m_why);
    }

    // The record rows written so far.
    std::size_t Rows() const { return m_rows; }
    const QString &Why() const { return m_why; }
    // The list's text of the first time that comes before the one above it; empty when none does.
    const QString &RepeatedFrom() const { return m_repeatedFrom; }

private:
    bool RoomForRow() { return (m_sheet != nullptr && m_row <= m_perSheet) || NextSheet(); }
    bool Written()
    {
        ++m_row;
        ++m_rows;
        return true;
    }
    bool AddTexts(const QStringList &cells)
    {
        if (!RoomForRow() || !WriteTexts(cells))
            return false;
        return Written();
    }

    bool NextSheet()
    {
        if (m_sheet != nullptr && !SetWidths(m_sheet, m_widest, m_why))
            return false;
        m_name = XlsxRecordSheetName(m_sheets++);
        m_sheet = workbook_add_worksheet(m_book, m_name.toUtf8().constData());
        if (m_sheet == nullptr)
            return Check(LXW_ERROR_MEMORY_MALLOC_FAILED, m_why);
        m_widest.clear();
        ExportMeasureRow(m_widest, m_titles);
        m_row = 1;
        return WriteTitles(m_sheet, m_titles, m_why);
    }

    void Widen(int column, int width) { m_widest[std::size_t(column)] = std::max(m_widest[std::size_t(column)], width); }

    void NoteTime(std::int64_t wall, const auto &text)
    {
        if (m_repeatedFrom.isEmpty() && m_previousWall && wall < *m_previousWall)
            m_repeatedFrom = text();
        m_previousWall = wall;
    }

    // A row of the list's texts: the time a date-time cell where it reads as one, every other
    // cell a number, an empty one left out as the legacy workbook does.
    bool WriteTexts(const QStringList &cells)
    {
        ExportMeasureRow(m_widest, cells);
        const int columns = int(m_titles.size());
        for (int c = 0; c < columns && c < cells.size(); ++c) {
            const QString &text = cells.at(c);
            if (c == ExportSheets::kTextColumn) {
                const std::optional<ExportWallTime> t = ExportTimeOf(text);
                if (!t) {
                    if (!WriteText(m_sheet, m_row, c, text, m_why))
                        return false;
                    continue;
                }
                NoteTime(WallSeconds(t->year, t->month, t->day, t->hour, t->minute, t->second), [&] { return text; });
                lxw_datetime value{t->year, t->month, t->day, t->hour, t->minute, double(t->second)};
                if (!Check(worksheet_write_datetime(m_sheet, m_row, lxw_col_t(c), &value, m_timeFormat), m_why))
                    return false;
                continue;
            }
            if (text.isEmpty())
                continue;
            const std::optional<double> number = ExportNumber(text);
            if (!number) {
                m_why = ExportNotANumberText(m_name, ExportCellName(c, int(m_row)), text);
                return false;
            }
            if (!Check(worksheet_write_number(m_sheet, m_row, lxw_col_t(c), *number, nullptr), m_why))
                return false;
        }
        return true;
    }

    // A reading from its values, with the cells its texts would give: its number, its time as a
    // date-time from its calendar fields, its level as the number its text reads as.
    bool WriteReading(std::int64_t time, float level, TimeBase base)
    {
        const int columns = int(std::min<qsizetype>(m_titles.size(), 3));
        if (m_widest.size() < std::size_t(columns))
            m_widest.resize(std::size_t(columns), 0);
        if (columns > 0) {
            const std::int64_t place = std::int64_t(m_rows) + 1;
            Widen(0, Digits(place));
            if (!Check(worksheet_write_number(m_sheet, m_row, 0, double(place), nullptr), m_why))
                return false;
        }
        if (columns > ExportSheets::kTextColumn && !WriteReadingTime(time, base))
            return false;
        if (columns > 2) {
            const std::optional<double> number = ExportLevelNumber(level);
            if (!number) {
                m_why = ExportNotANumberText(m_name, ExportCellName(2, int(m_row)), RecordLevelText(level));
                return false;
            }
            Widen(2, ExportLevelWidth(level));
            if (!Check(worksheet_write_number(m_sheet, m_row, 2, *number, nullptr), m_why))
                return false;
        }
        return true;
    }

    bool WriteReadingTime(std::int64_t time, TimeBase base)
    {
        constexpr int column = ExportSheets::kTextColumn;
        std::tm f{};
        // A second the list's time could not show as a time (none, a leap second) is its text.
        if (!TimeFields(time, base, f) || f.tm_sec > 59) {
            const QString text = RecordTimeText(time, base);
            Widen(column, ExportTextWidth(text));
            return WriteText(m_sheet, m_row, column, text, m_why);
        }
        constexpr int kTimeChars = 17; // "dd/mm/yy hh:mm:ss"
        Widen(column, kTimeChars);
        const int year = f.tm_year + 1900, month = f.tm_mon + 1;
        NoteTime(WallSeconds(year, month, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec),
                 [&] { return RecordTimeText(time, base); });
        lxw_datetime value{year, month, f.tm_mday, f.tm_hour, f.tm_min, double(f.tm_sec)};
        return Check(worksheet_write_datetime(m_sheet, m_row, column, &value, m_timeFormat), m_why);
    }

    lxw_workbook *m_book;
    const QStringList &m_titles;
    lxw_format *m_timeFormat;
    std::size_t m_perSheet;
    lxw_worksheet *m_sheet = nullptr;
    QString m_name;
    std::size_t m_sheets = 0;
    lxw_row_t m_row = 0;
    std::size_t m_rows = 0;
    std::vector<int> m_widest;
    std::optional<std::int64_t> m_previousWall;
    QString m_repeatedFrom;
    QString m_why;
};

// The parameter rows the workbook writes: the list's, and the Times row where the readings' times
// step back. Excel keeps no time zone: where the clocks went back, an hour of times comes twice
// and only the rows' order tells the two apart. Said once, beside the parameters.
ExportTable XlsxParameters(const ExportTables &tables, const QString &repeatedFrom)
{
    ExportTable parameters = tables.parameters;
    if (!repeatedFrom.isEmpty())
        parameters.rows.push_back(
            {QString::fromLatin1(XlsxTexts::kTimesTitle), QString::fromLatin1(XlsxTexts::kRepeatedTimes).arg(repeatedFrom)});
    return parameters;
}

// A sheet of texts: the parameters, or a survey's marks.
bool WriteParameters(lxw_worksheet *sheet, const ExportTable &table, QString &why)
{
    if (!SetWidths(sheet, [&] {
            std::vector<int> widest;
            ExportMeasureRow(widest, table.titles);
            for (const QStringList &row : table.rows)
                ExportMeasureRow(widest, row);
            return widest;
        }(), why)
        || !WriteTitles(sheet, table.titles, why))
        return false;
    const int columns = int(table.titles.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < columns && c < table.rows[r].size(); ++c)
            if (!WriteText(sheet, lxw_row_t(r + 1), c, table.rows[r].at(c), why))
                return false;
    return true;
}

// The rows each sheet of the workbook holds, titles included, in the order of its sheets: the
// readings', the parameters', and a survey's marks where it has them.
std::vector<std::int64_t> SheetRows(std::size_t readings, std::size_t perSheet, std::size_t parameterRows,
                                    const std::optional<ExportTable> &marks)
{
    std::vector<std::int64_t> rows;
    std::size_t left = readings;
    do {
        const std::size_t here = std::min(left, perSheet);
        rows.push_back(std::int64_t(here) + 1);
        left -= here;
    } while (left > 0);
    rows.push_back(std::int64_t(parameterRows) + 1);
    if (marks)
        rows.push_back(std::int64_t(marks->rows.size()) + 1);
    return rows;
}

// Where the times first step back, found as the writer finds it: for checking a workbook that
// was written before.
QString RepeatedFrom(const ExportTables &tables)
{
    std::optional<std::int64_t> previous;
    const std::size_t rows = ExportRecordRows(tables);
    for (std::size_t r = 0; r < rows; ++r) {
        std::optional<std::int64_t> wall;
        QString text;
        if (tables.readings) {
            std::tm f{};
            if (TimeFields(tables.readings->times[r], tables.readings->base, f) && f.tm_sec <= 59)
                wall = WallSeconds(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
            text = RecordTimeText(tables.readings->times[r], tables.readings->base);
        } else if (tables.records.rows[r].size() > ExportSheets::kTextColumn) {
            text = tables.records.rows[r].at(ExportSheets::kTextColumn);
            if (const std::optional<ExportWallTime> t = ExportTimeOf(text))
                wall = WallSeconds(t->year, t->month, t->day, t->hour, t->minute, t->second);
        }
        if (!wall)
            continue;
        if (previous && *wall < *previous)
            return text;
        previous = wall;
    }
    return {};
}

} // namespace

QString XlsxRecordSheetName(std::size_t sheet)
{
    const QString first = QString::fromLatin1(ExportSheets::kRecords);
    return sheet == 0 ? first : first + QLatin1Char(' ') + QString::number(sheet + 1);
}

bool XlsxWorkbookComplete(const QString &fileName, const ExportTables &tables, std::size_t sheetReadings)
{
    const ExportTable parameters = XlsxParameters(tables, RepeatedFrom(tables));
    return XlsxSheetsComplete(fileName,
                              SheetRows(ExportRecordRows(tables), sheetReadings, parameters.rows.size(), tables.marks));
}

namespace {

// The workbook of tables with its record rows from writeRows, which writes them to the sheets
// it is given (and finishes them), then the parameters and a survey's marks; read back after.
bool WriteBook(const QString &fileName, const ExportTables &tables, const std::function<bool(RecordSheets &)> &writeRows,
               QString *why, std::size_t sheetReadings)
{
    QString reason;
    const auto failed = [why, &reason] {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (sheetReadings == 0) {
        reason = LibraryFailure(LXW_ERROR_PARAMETER_VALIDATION);
        return failed();
    }
    // Its own temporary files go beside the workbook, not to a /tmp that may be smaller.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    std::size_t parameterRows = 0;
    std::size_t readings = 0;
    {
        // Rows go out in order, so each can be written as it is made, its texts inline, rather
        // than a shared table of tens of thousands of times being kept and sorted.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(folder.constData());
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new_opt(QFile::encodeName(fileName).constData(), &options));
        lxw_format *timeFormat = workbook ? workbook_add_format(workbook.get()) : nullptr;
        if (timeFormat == nullptr) {
            reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return failed();
        }
        format_set_num_format(timeFormat, kExportTimeFormat);
        RecordSheets records(workbook.get(), tables.records.titles, timeFormat, sheetReadings);
        if (!writeRows(records)) {
            // A feed that failed says why to its caller, who knows the file it reads.
            reason = records.Why().isEmpty() ? QStringLiteral("The readings could not be read") : records.Why();
            return failed();
        }
        // The parameters come last, and once every reading is written: they say where the
        // times stepped back.
        lxw_worksheet *parameters = workbook_add_worksheet(workbook.get(), ExportSheets::kParameters);
        if (parameters == nullptr) {
            reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return failed();
        }
        const ExportTable parameterTable = XlsxParameters(tables, records.RepeatedFrom());
        parameterRows = parameterTable.rows.size();
        readings = records.Rows();
        if (!WriteParameters(parameters, parameterTable, reason))
            return failed();
        // A survey's marks as a sheet of their own after the parameters, every cell a text.
        if (tables.marks) {
            lxw_worksheet *marks = workbook_add_worksheet(workbook.get(), ExportSheets::kMarks);
            if (marks == nullptr) {
                reason = LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
                return failed();
            }
            if (!WriteParameters(marks, *tables.marks, reason))
                return failed();
        }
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
    if (!XlsxSheetsComplete(fileName, SheetRows(readings, sheetReadings, parameterRows, tables.marks))) {
        reason = QStringLiteral("The file written was incomplete");
        return failed();
    }
    return true;
}

} // namespace

bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, QString *why, std::size_t sheetReadings)
{
    return WriteBook(fileName, tables, [&tables](RecordSheets &sheets) { return sheets.Write(tables); }, why,
                     sheetReadings);
}

bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, const ExportReadingFeed &feed,
                       TimeBase base, QString *why, std::size_t sheetReadings)
{
    const auto writeRows = [&](RecordSheets &sheets) {
        ExportReading reading;
        ExportFeedStep step;
        while ((step = feed(reading)) == ExportFeedStep::Reading)
            if (!sheets.Add(reading.time, reading.level, base))
                return false;
        return step == ExportFeedStep::End && sheets.Finish();
    };
    return WriteBook(fileName, tables, writeRows, why, sheetReadings);
}
