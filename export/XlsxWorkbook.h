#pragma once
// The export as an Office Open XML workbook (.xlsx): the same two sheets and cell types as the
// legacy workbook, for users who name their file .xlsx.

#include "ExportTables.h"

#include <QString>

// Writes the workbook; an existing file at path is replaced only once the new one is complete.
// False on any failure (an old file is then left as it was).
bool WriteXlsxWorkbook(const QString &path, const ExportTables &tables);
