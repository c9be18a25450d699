#pragma once
// The legacy Excel workbook (.xls, BIFF8): the record list on the sheet "Data Record" (the time
// column as text, every other column as numbers) and the parameter list on "Parameters" (all
// text), each with its titles as the first row.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Biff8 {
inline constexpr int kMaxRows = 65536;     // titles row included
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxCellChars = 32767; // what a cell can hold once opened
} // namespace Biff8

// The Workbook stream. Empty cells are left out. Nothing when a record cell outside the text
// column is not a plain C-locale decimal number ("52.4", "-3", "1e3"; no spaces, separators,
// "inf" or "nan"), or when the tables do not fit: more rows or columns than above, or a text
// longer than kMaxCellChars.
std::optional<QByteArray> BuildBiff8Workbook(const ExportTables &tables);

// Builds the workbook and writes it to path inside its container, through the safe writer
// (inputs: files the target must not be). False (the old file untouched) when the workbook
// cannot be built or written; the reason of a failed write in error when given.
bool WriteXlsWorkbook(const QString &path, const ExportTables &tables, const QStringList &inputs = {},
                      QString *error = nullptr);
