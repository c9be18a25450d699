#pragma once
// Choosing and writing an export file. The user's path decides the form: a name ending in "xls"
// (any case) gets the legacy workbook, one ending in ".xlsx" a current workbook, anything else
// the UTF-16 text file. Every form replaces an existing file only once the new one is complete.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class ExportKind {
    None,     // no usable extension: nothing is written
    Workbook, // .xls
    Xlsx,     // .xlsx
    Text,     // anything else
};

// The kind for a path as the user chose it, blanks around it already removed: None when it has
// no full stop or its last full stop is its first character.
ExportKind ExportKindOf(const QString &path);

// Writes tables to path in the form of kind; false on failure (an old file is left as it was).
bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables);

// Bytes written to path through a new file that replaces the old one once complete.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);

// Moves a complete file from over to, replacing what is there in one step.
bool ReplaceFile(const QString &from, const QString &to);
