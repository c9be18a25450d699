#pragma once
// One worksheet substream of the legacy workbook: a table's titles as its first row, then its
// rows, text cells through the shared string table and number cells as numbers.

#include "Biff8Stream.h"
#include "Biff8StringTable.h"
#include "ExportTables.h"

#include <QString>

struct Biff8SheetForm
{
    QString name;
    bool firstSheet = false; // selected and shown when the workbook opens
    int textColumn = -1;     // the one text column among numbers; -1: every cell is text
};

// Writes the sheet, BOF to EOF, adding its texts to strings. The stream positions it holds of
// itself (INDEX) are marked in out, to be moved once the sheet is placed in the workbook.
// False, with the reason in why when given, when a number cell is not a plain number
// (ExportNumber) or the table does not fit the format (rows, columns, characters in a cell).
bool WriteBiff8Sheet(Biff8Stream &out, const ExportTable &table, const Biff8SheetForm &form,
                     Biff8StringTable &strings, QString *why = nullptr);
