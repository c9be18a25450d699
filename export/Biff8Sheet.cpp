#include "Biff8Sheet.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <iterator>
#include <vector>

using namespace Biff8;

namespace {

// The default column width in characters (DEFCOLWIDTH), as a new sheet has it.
constexpr quint16 kDefaultColumnChars = 8;
// WSBOOL options as a new sheet has them: automatic page breaks shown, outline summaries below
// and right of their details, row outline symbols shown.
constexpr quint16 kSheetOptions = 0x04C1;
// ROW: the default height in twips for 10-point Arial; flags with only the bit a row record
// always has set (no outline level, not hidden, height not set by hand, no row format); the
// cell XF, which such a row does not use.
constexpr quint16 kRowHeight = 0x00FF;
constexpr quint16 kRowFlags = 0x0100;
constexpr int kRowRecordSize = 4 + 16;
// INDEX: 16 bytes, then a position per row block; a full sheet's blocks still fit one record.
static_assert(16 + 4 * (kMaxRows / kRowsPerBlock) <= kMaxRecordData);

// The columns a row's cells with text span: first, and last + 1; first == last when none.
struct Span
{
    quint16 first = 0;
    quint16 last = 0;
    bool Empty() const { return first == last; }
};

Span SpanOf(const QStringList &cells)
{
    Span span;
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (cells[c].isEmpty())
            continue;
        if (span.Empty())
            span.first = quint16(c);
        span.last = quint16(c + 1);
    }
    return span;
}

bool Fail(QString *why, const QString &reason)
{
    if (why != nullptr)
        *why = reason;
    return false;
}

} // namespace

// BOF, INDEX, WSBOOL, DEFCOLWIDTH, a COLINFO per used column, DIMENSIONS, the cell table in
// blocks of up to 32 rows (their ROW records, their cells, a DBCELL), WINDOW2, EOF.
bool WriteBiff8Sheet(Biff8Stream &out, const ExportTable &table, const Biff8SheetForm &form,
                     Biff8StringTable &strings, QString *why)
{
    const QString sheet = QLatin1Char('"') + form.name + QLatin1Char('"');
    if (table.rows.size() + 1 > size_t(kMaxRows))
        return Fail(why, QStringLiteral("%1 has more rows than a .xls sheet holds (%2)").arg(sheet).arg(kMaxRows));
    // The sheet's rows: the titles, then the table's rows.
    const auto rowCells = [&table](size_t r) -> const QStringList & { return r == 0 ? table.titles : table.rows[r - 1]; };
    const size_t sheetRows = table.rows.size() + 1;

    std::vector<Span> spans(sheetRows);
    for (size_t r = 0; r < sheetRows; ++r) {
        const QStringList &cells = rowCells(r);
        if (cells.size() > kMaxColumns)
            return Fail(why, QStringLiteral("%1 has more columns than a .xls sheet holds (%2)").arg(sheet).arg(kMaxColumns));
        for (qsizetype c = 0; c < cells.size(); ++c)
            if (cells[c].size() > kMaxCellChars)
                return Fail(why, QStringLiteral("Cell %1 of %2 holds more characters than a .xls cell holds (%3)")
                                     .arg(ExportCellName(int(c), int(r)), sheet)
                                     .arg(kMaxCellChars));
        spans[r] = SpanOf(cells);
    }
    const std::vector<int> widths = ExportColumnWidths(table); // in characters, as the .xlsx has them
    const auto columns = static_cast<quint16>(widths.size());

    // The rows with cells: the first, and the last + 1 (0 and 0 when there are none).
    const auto firstUsed = std::find_if(spans.begin(), spans.end(), [](const Span &s) { return !s.Empty(); });
    const auto lastUsed = std::find_if(spans.rbegin(), spans.rend(), [](const Span &s) { return !s.Empty(); });
    const quint32 rowMic = firstUsed == spans.end() ? 0 : quint32(firstUsed - spans.begin());
    const quint32 rowMac = firstUsed == spans.end() ? 0 : quint32(spans.rend() - lastUsed);
    const quint32 blocks = rowMac == 0 ? 0 : (rowMac - rowMic - 1) / kRowsPerBlock + 1;

    out.Bof(kWorksheet);

    // INDEX: u32 0, u32 first row with cells, u32 last row with cells + 1, u32 stream position of
    // DEFCOLWIDTH, then the stream position of each row block's DBCELL. The positions are filled
    // in as those records are written.
    out.Begin(kIndex);
    out.U32(0);
    out.U32(rowMic);
    out.U32(rowMac);
    const qsizetype defColWidthPointer = out.Size();
    out.U32(0);
    const qsizetype blockPointers = out.Size();
    for (quint32 b = 0; b < blocks; ++b)
        out.U32(0);
    out.End();

    out.Begin(kWsBool);
    out.U16(kSheetOptions);
    out.End();

    out.Patch32(defColWidthPointer, quint32(out.Size()));
    out.MarkPosition(defColWidthPointer);
    out.Begin(kDefColWidth);
    out.U16(kDefaultColumnChars);
    out.End();

    // COLINFO: u16 first column, u16 last column, u16 width in 1/256 of a character, u16 XF,
    // u16 options, u16 unused. Wide enough for the longest text, so times are not cut off.
    for (quint16 c = 0; c < columns; ++c) {
        out.Begin(kColInfo);
        out.U16(c);
        out.U16(c);
        out.U16(static_cast<quint16>(widths[c] * 256));
        out.U16(kCellXf);
        out.U16(0);
        out.U16(0);
        out.End();
    }

    // DIMENSIONS: u32 first row, u32 last row + 1, u16 first column, u16 last column + 1, u16 0.
    out.Begin(kDimensions);
    out.U32(0);
    out.U32(columns ? quint32(sheetRows) : 0);
    out.U16(0);
    out.U16(columns);
    out.U16(0);
    out.End();

    // LABELSST: u16 row, u16 column, u16 XF, u32 SST index.
    // NUMBER:   u16 row, u16 column, u16 XF, IEEE 754 double.
    // Built whole and appended at once: these are nearly all of a big sheet's records.
    auto cellHeader = [](char *at, RecordType type, quint16 length, quint16 r, qsizetype c) {
        qToLittleEndian<quint16>(type, at);
        qToLittleEndian<quint16>(length, at + 2);
        qToLittleEndian<quint16>(r, at + 4);
        qToLittleEndian<quint16>(static_cast<quint16>(c), at + 6);
        qToLittleEndian<quint16>(kCellXf, at + 8);
    };
    auto putCells = [&](size_t r) {
        const QStringList &cells = rowCells(r);
        const bool allText = r == 0 || form.textColumn < 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString &text = cells[c];
            if (text.isEmpty())
                continue;
            if (allText || c == form.textColumn) {
                char record[14];
                cellHeader(record, kLabelSst, 10, quint16(r), c);
                qToLittleEndian<quint32>(strings.Add(text), record + 10);
                out.Append(record, sizeof record);
            } else {
                const std::optional<double> value = ExportNumber(text);
                if (!value)
                    return Fail(why, ExportNotANumberText(form.name, ExportCellName(int(c), int(r)), text));
                char record[18];
                cellHeader(record, kNumber, 14, quint16(r), c);
                qToLittleEndian<quint64>(std::bit_cast<quint64>(*value), record + 10);
                out.Append(record, sizeof record);
            }
        }
        return true;
    };

    // Each block: a ROW record for each of its rows with cells, their cells, then DBCELL:
    // u32 bytes back from DBCELL to the first ROW record (0 for a block without cells), then for
    // each row the bytes to its first cell, counted for the first row from the end of the first
    // ROW record and for every other from the previous row's first cell.
    std::vector<qsizetype> cellStarts;
    cellStarts.reserve(kRowsPerBlock);
    for (quint32 b = 0; b < blocks; ++b) {
        const quint32 from = rowMic + b * kRowsPerBlock;
        const quint32 to = std::min(from + kRowsPerBlock, rowMac);
        const qsizetype firstRowRecord = out.Size();
        for (quint32 r = from; r < to; ++r) {
            if (spans[r].Empty())
                continue;
            // ROW: u16 row, u16 first column, u16 last column + 1, u16 height, u16 0, u16 0,
            // u16 flags, u16 XF. Built whole, as the cells are: a full sheet has 65536.
            const quint16 fields[] = {kRow,           16,       quint16(r), spans[r].first, spans[r].last,
                                      kRowHeight,     0,        0,          kRowFlags,      kCellXf};
            char record[kRowRecordSize];
            static_assert(sizeof record == sizeof fields);
            qToLittleEndian<quint16>(fields, std::size(fields), record);
            out.Append(record, sizeof record);
        }
        cellStarts.clear();
        for (quint32 r = from; r < to; ++r) {
            if (spans[r].Empty())
                continue;
            cellStarts.push_back(out.Size());
            if (!putCells(r))
                return false;
        }
        out.Patch32(blockPointers + 4 * qsizetype(b), quint32(out.Size()));
        out.MarkPosition(blockPointers + 4 * qsizetype(b));
        const qsizetype dbCell = out.Size();
        out.Begin(kDbCell);
        out.U32(cellStarts.empty() ? 0 : quint32(dbCell - firstRowRecord));
        for (size_t i = 0; i < cellStarts.size(); ++i) {
            const qsizetype after = i == 0 ? firstRowRecord + kRowRecordSize : cellStarts[i - 1];
            out.U16(quint16(cellStarts[i] - after));
        }
        out.End();
    }

    // WINDOW2: u16 options, u16 top row, u16 left column, u16 grid colour (64: the default),
    // u16 0, u16 page-break zoom, u16 normal zoom, u32 0. Options show the grid, headers and
    // zeros with the default grid colour and outline symbols; the first sheet is also selected
    // and shown.
    out.Begin(kWindow2);
    out.U16(form.firstSheet ? 0x06B6 : 0x00B6);
    out.U16(0);
    out.U16(0);
    out.U16(64);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U32(0);
    out.End();

    out.Eof();
    return true;
}
