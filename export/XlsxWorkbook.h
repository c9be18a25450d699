#pragma once
// The export as an Office Open XML workbook (.xlsx): the same sheets as the legacy workbook,
// for users who name their file .xlsx, but with each reading's time a date-time cell (the local
// wall-clock time the list shows, in its format) that spreadsheets sort, chart and filter by.
// A sheet holds 1,048,576 rows: more readings than one sheet takes (under its titles) run on to
// "Data Record 2", "Data Record 3", ..., each with the titles, the record numbers running on;
// "Parameters" comes last.

#include "ExportTables.h"

#include <QString>
#include <cstddef>

namespace XlsxLimits {
// Readings a record sheet holds under its titles.
inline constexpr std::size_t kSheetReadings = 1048575;
} // namespace XlsxLimits

// Writes the workbook into the file fileName (the writing rule's temporary; the library's own
// temporary files go beside it) and reads it back: false, with the reason in why when given,
// when the library fails or what it wrote is not whole. sheetReadings is the readings a record
// sheet takes (the form's limit; a smaller one only to test the run-on sheets).
bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, QString *why = nullptr,
                       std::size_t sheetReadings = XlsxLimits::kSheetReadings);

// The same with the record rows from feed, written as they come and kept nowhere, the times on
// the clock base: tables gives the titles and the parameters (its record rows are not used); its
// parameters are read only once the feed has ended, so the feed may fill them in as it ends. A
// feed that fails fails the workbook. The read-back check counts the rows the feed gave.
bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, const ExportReadingFeed &feed,
                       TimeBase base, QString *why = nullptr, std::size_t sheetReadings = XlsxLimits::kSheetReadings);

// Whether the finished workbook in fileName, read in one pass, holds every entry whole (sizes
// and CRCs) and every sheet as well-formed XML with every row of tables (as WriteXlsxWorkbook
// lays them out). The library does not report every failed write of its own temporary files,
// so a full disk can leave a well-formed archive around a worksheet that was cut short.
bool XlsxWorkbookComplete(const QString &fileName, const ExportTables &tables,
                          std::size_t sheetReadings = XlsxLimits::kSheetReadings);

// The name of the record sheet numbered sheet from 0: "Data Record", "Data Record 2", ...
QString XlsxRecordSheetName(std::size_t sheet);

namespace XlsxTexts {
inline constexpr char kTimesTitle[] = "Times";
inline constexpr char kRepeatedTimes[] =
    "Local wall-clock times without a time zone; from %1 an hour of times comes twice (the clocks "
    "went back): the rows' order tells them apart";
} // namespace XlsxTexts
