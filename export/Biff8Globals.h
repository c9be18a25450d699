#pragma once
// The workbook globals substream: what a new workbook holds before its sheets (code page,
// window, date system, fonts, cell formats, styles), the sheet list, the country and the
// shared strings, in the order the format gives them.

#include "Biff8Stream.h"
#include "Biff8StringTable.h"

#include <QStringList>
#include <vector>

// Writes the globals, BOF to EOF, for sheets of these names in this order. Returns, for each
// sheet, where its BOUNDSHEET record holds the stream position of the sheet's BOF, to be set
// once the sheets are placed after the globals.
std::vector<qsizetype> WriteBiff8Globals(Biff8Stream &out, const QStringList &sheetNames,
                                         const Biff8StringTable &strings);
