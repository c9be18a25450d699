#pragma once
// The export's text file: UTF-16 little-endian with its byte order mark, lines ending in CR LF.
// First the parameter list, one line per row with its cells separated by commas; then the record
// list's titles, each in double quotes; then one line per record row.
//
// A field that holds a comma, a double quote, CR or LF is put in double quotes with each quote
// inside doubled (RFC 4180), so it stays one field. The user's own texts, the test name and the
// serial number, get a leading apostrophe when they begin with '=', '+', '-' or '@', which a
// spreadsheet would otherwise run as a formula. A file whose fields hold none of these has the
// bytes it has always had.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>

namespace TextExportLimits {
// Texts are read from the lists through buffers of these sizes; quotes and the apostrophe come
// on top.
inline constexpr qsizetype kTitleChars = 128;
inline constexpr qsizetype kCellChars = 50;
} // namespace TextExportLimits

QByteArray BuildTextExport(const ExportTables &tables);

// The same file a part at a time, for records too many to hold: the head (the byte order mark,
// the parameter list and the record list's titles; tables.records.rows are left out), then the
// record rows in turn, each as the bytes of its line. Head and rows put together are the bytes
// of BuildTextExport.
QByteArray TextExportHead(const ExportTables &tables);
void AppendTextExportRow(QByteArray &bytes, const QStringList &cells, qsizetype columns);
// A survey's marks after the readings: their titles, then a line a mark (empty without marks).
// Reasons and notes are the user's texts, guarded as the test name is.
QByteArray TextExportMarks(const ExportTables &tables);
