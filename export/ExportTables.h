#pragma once
// What an export writes: the record list and the parameter list of the record view, as the
// lists show them (titles and cell texts, rows in list order). Every writer takes this one
// table, so the workbook, the text file and the companion's export hold the same texts.
// The record rows may instead come as values (ExportReadings), which is how a big export is
// made: a few bytes a reading rather than three texts, the numbers written as numbers; the
// forms that write texts make each row's texts from them exactly as the list shows them.

#include "DeviceTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct ExportTable {
    QStringList titles;
    std::vector<QStringList> rows; // each row has at most titles.size() cells
};

// The record list's rows as values: the n-th (from 0) is the reading numbered n + 1, taken at
// times[n] on the clock base, of level levels[n] (both vectors the same length).
struct ExportReadings {
    TimeBase base = TimeBase::Pc;
    std::vector<std::int64_t> times;
    std::vector<float> levels;
};

// The record rows of an export handed over a reading at a time as they are read, for an export
// of more readings than are worth holding (a year of a session): each call gives the next
// reading, numbered on from the one before, or says the readings ended or could not be read.
struct ExportReading {
    std::int64_t time = 0; // on the export's clock base
    float level = 0.0f;
};
enum class ExportFeedStep { Reading, End, Failed };
using ExportReadingFeed = std::function<ExportFeedStep(ExportReading &)>;

struct ExportTables {
    ExportTable records;    // "Record", "Time", "Noise(dB)"
    ExportTable parameters; // "Record Parameters", "Content"
    // When set, the record rows (records.rows is then left empty and only its titles count).
    std::optional<ExportReadings> readings = std::nullopt;
    // A survey's marks ("Mark", "Kind", "From", "To", "Length", "Reason", "Note"): a sheet of
    // their own in a workbook, lines after the readings in the text form; none for a plain file.
    std::optional<ExportTable> marks = std::nullopt;
};

// The number of record rows, whichever way they come.
std::size_t ExportRecordRows(const ExportTables &tables);
// The tables with the record rows as texts (the list's texts of each reading's values): what the
// forms that write only texts take. Tables whose rows are texts come back as they are.
ExportTables ExportWithRecordTexts(const ExportTables &tables);

namespace ExportSheets {
inline constexpr char kRecords[] = "Data Record";
inline constexpr char kParameters[] = "Parameters";
inline constexpr char kMarks[] = "Marks";
// Columns of the record sheet: column 1 (the time) is text, every other column a number.
inline constexpr int kTextColumn = 1;
} // namespace ExportSheets

// The number a numeric cell's text stands for: plain C-locale decimals only ("52.4", "-3",
// "1e3"; no blanks, separators, "inf" or "nan"). Nothing for any other text, which no workbook
// takes as a number.
std::optional<double> ExportNumber(const QString &text);

// A cell as a spreadsheet names it: column letters, then the row number counted from 1 at the
// top of the sheet, where the titles are ("A1", "C5", "AA70"). column and row count from 0.
QString ExportCellName(int column, int row);

// Why a workbook was not written: a cell of a number column holds a text that is no number.
QString ExportNotANumberText(const QString &sheet, const QString &cell, const QString &text);

// A reading's local wall-clock time as the record list shows it ("dd/mm/yy hh:mm:ss", years
// 2000 to 2099), read back into its fields; nothing for any other text or an impossible date.
struct ExportWallTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    friend bool operator==(const ExportWallTime &, const ExportWallTime &) = default;
    friend auto operator<=>(const ExportWallTime &, const ExportWallTime &) = default;
};
std::optional<ExportWallTime> ExportTimeOf(const QString &text);
// The cell format the .xlsx gives those times: the list's own order of day, month and year.
inline constexpr char kExportTimeFormat[] = "dd/mm/yy hh:mm:ss";

// The width in characters both workbooks give each column of a table: room for its widest
// text (titles and rows, wide scripts counting two characters) and a margin, never narrower
// than 9 nor wider than 80.
std::vector<int> ExportColumnWidths(const ExportTable &table);
// The same, measured a row at a time as the rows are written: widest holds each column's widest
// text so far (display width); ExportColumnChars turns it into the widths above.
void ExportMeasureRow(std::vector<int> &widest, const QStringList &cells);
int ExportTextWidth(const QString &text);
std::vector<int> ExportColumnChars(const std::vector<int> &widest);

// A reading's level as the number its list text ("%.1f") stands for, found without making the
// text where the level is a whole number of tenths, as every reading's is: that number of
// tenths divided by ten, the very double the text reads back as. Nothing for a level whose
// text is no number (not finite).
std::optional<double> ExportLevelNumber(float level);
// The display width of that text.
int ExportLevelWidth(float level);
