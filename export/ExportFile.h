#pragma once
// Choosing and writing an export file. The user's path decides the form: a name ending in "xls"
// (any case) gets the legacy workbook, one ending in ".xlsx" a current workbook, anything else
// the UTF-16 text file. The forms only make their contents; this is the one place that writes
// them, through the writing rule (data/SafeFileWriter), so every form replaces an existing file
// only once the new one is complete.

#include "ExportTables.h"

#include <QString>
#include <QStringList>
#include <cstddef>

enum class ExportKind {
    None,     // no usable extension: nothing is written
    Workbook, // .xls
    Xlsx,     // .xlsx
    Text,     // anything else
};

// The kind for a path as the user chose it, blanks around it already removed: None when it has
// no full stop or its last full stop is its first character.
ExportKind ExportKindOf(const QString &path);

// Readings a .xls export takes: its sheet's 65,536 rows, the titles one of them.
inline constexpr std::size_t kXlsReadings = 65535;

// Why an export of that many readings cannot be made in the form of kind, naming the form's
// limit and the number asked for; empty when it can. Told before anything is built. A .xlsx
// takes any number, the readings running on from sheet to sheet.
QString ExportSizeRefusal(ExportKind kind, std::size_t readings);

// Writes tables to path in the form of kind: false on failure (an old file is left as it was),
// with the reason in error when given. inputs are the files the tables were made from, which
// the target must not be.
bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables, const QStringList &inputs = {},
                 QString *error = nullptr);
// A .xlsx export whose record rows come from feed as they are read (WriteXlsxWorkbook), through
// the writing rule as WriteExport writes one: a feed that fails leaves an old file as it was.
bool WriteXlsxExport(const QString &path, const ExportTables &tables, const ExportReadingFeed &feed, TimeBase base,
                     const QStringList &inputs = {}, QString *error = nullptr);
