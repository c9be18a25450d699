#pragma once
// The export as an Office Open XML workbook (.xlsx): the same two sheets as the legacy workbook,
// for users who name their file .xlsx, but with each reading's time a date-time cell (the local
// wall-clock time the list shows, in its format) that spreadsheets sort, chart and filter by.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>

// Writes the workbook into the file fileName (the writing rule's temporary; the library's own
// temporary files go beside it) and reads it back: false, with the reason in why when given,
// when the library fails or what it wrote is not whole.
bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, QString *why = nullptr);

// Whether a finished workbook holds every entry whole (sizes and CRCs) and both sheets as
// well-formed XML with every row of tables. The library does not report every failed write of
// its own temporary files, so a full disk can leave a well-formed archive around a worksheet
// that was cut short.
bool XlsxWorkbookComplete(const QByteArray &workbook, const ExportTables &tables);

namespace XlsxTexts {
inline constexpr char kTimesTitle[] = "Times";
inline constexpr char kRepeatedTimes[] =
    "Local wall-clock times without a time zone; from %1 an hour of times comes twice (the clocks "
    "went back): the rows' order tells them apart";
} // namespace XlsxTexts

// The parameter rows the workbook writes: the list's, and the Times row where the readings' times
// step back.
ExportTable XlsxParameters(const ExportTables &tables);
