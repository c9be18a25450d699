#pragma once
// Reads a finished .xlsx workbook back in one pass, as the export checks it before it replaces
// anything: every entry of the archive (minizip) unpacked to its stated size and CRC, and every
// worksheet streamed through an XML parser (expat) as it unpacks, its rows counted. Nothing of it is
// kept: a month's workbook is read in a few buffers.

#include <QString>
#include <cstdint>
#include <vector>

// Whether the archive in fileName is whole and its worksheets xl/worksheets/sheet1.xml ... are
// exactly as many as sheetRows, each well-formed XML with that many rows.
bool XlsxSheetsComplete(const QString &fileName, const std::vector<std::int64_t> &sheetRows);
