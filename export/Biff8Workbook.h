#pragma once
// The legacy Excel workbook (.xls, BIFF8): the record list on the sheet "Data Record" (the time
// column as text, every other column as numbers) and the parameter list on "Parameters" (all
// text), each with its titles as the first row.

#include "Biff8Records.h"
#include "ExportTables.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The Workbook stream. Empty cells are left out. Nothing when a record cell outside the text
// column is not a plain C-locale decimal number ("52.4", "-3", "1e3"; no spaces, separators,
// "inf" or "nan"), or when the tables do not fit: more rows or columns than Biff8 allows, or a
// text longer than Biff8::kMaxCellChars; the reason is then in why when given.
std::optional<QByteArray> BuildBiff8Workbook(const ExportTables &tables, QString *why = nullptr);

// The whole .xls file: the Workbook stream in its compound-file container.
std::optional<QByteArray> BuildXlsFile(const ExportTables &tables, QString *why = nullptr);
