#pragma once
// The export as an Office Open XML workbook (.xlsx): the same two sheets and cell types as the
// legacy workbook, for users who name their file .xlsx.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the workbook through the safe writer (inputs: files the target must not be); the
// finished workbook is read back and checked before it replaces anything. False on any failure,
// with the reason in error when given (an old file is then left as it was).
bool WriteXlsxWorkbook(const QString &path, const ExportTables &tables, const QStringList &inputs = {},
                       QString *error = nullptr);

// Whether a finished workbook holds every entry whole (sizes and CRCs) and both sheets as
// well-formed XML with every row of tables. The library does not report every failed write of
// its own temporary files, so a full disk can leave a well-formed archive around a worksheet
// that was cut short.
bool XlsxWorkbookComplete(const QByteArray &workbook, const ExportTables &tables);
