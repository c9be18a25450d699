#pragma once
// Choosing and writing an export file. The user's path decides the form: a name ending in "xls"
// (any case) gets the legacy workbook, one ending in ".xlsx" a current workbook, anything else
// the UTF-16 text file. The forms only make their contents; this is the one place that writes
// them, through the writing rule (data/SafeFileWriter), so every form replaces an existing file
// only once the new one is complete.

#include "ExportTables.h"

#include <QString>
#include <QStringList>

enum class ExportKind {
    None,     // no usable extension: nothing is written
    Workbook, // .xls
    Xlsx,     // .xlsx
    Text,     // anything else
};

// The kind for a path as the user chose it, blanks around it already removed: None when it has
// no full stop or its last full stop is its first character.
ExportKind ExportKindOf(const QString &path);

// Writes tables to path in the form of kind: false on failure (an old file is left as it was),
// with the reason in error when given. inputs are the files the tables were made from, which
// the target must not be.
bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables, const QStringList &inputs = {},
                 QString *error = nullptr);
