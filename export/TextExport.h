#pragma once
// The export's text file: UTF-16 little-endian with its byte order mark, lines ending in CR LF.
// First the parameter list, one line per row with its cells separated by commas; then the record
// list's titles, each in double quotes; then one line per record row. Nothing is quoted but the
// titles, so a comma inside a text makes an extra field, as the file has always been read.

#include "ExportTables.h"

#include <QByteArray>
#include <QString>

namespace TextExportLimits {
// Texts are read from the lists through buffers of these sizes.
inline constexpr qsizetype kTitleChars = 128;
inline constexpr qsizetype kCellChars = 50;
} // namespace TextExportLimits

QByteArray BuildTextExport(const ExportTables &tables);
