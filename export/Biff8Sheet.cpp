#include "Biff8Sheet.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <vector>

using namespace Biff8;

namespace {

// Display width of a cell text in characters, wide scripts counting two.
int TextWidth(const QString &text)
{
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

} // namespace

// BOF, a COLINFO per used column, DIMENSIONS, the cells row by row, WINDOW2, EOF.
bool WriteBiff8Sheet(Biff8Stream &out, const ExportTable &table, const Biff8SheetForm &form,
                     Biff8StringTable &strings)
{
    if (table.rows.size() + 1 > size_t(kMaxRows))
        return false;
    std::vector<int> widths;
    auto measure = [&widths](const QStringList &row) {
        if (row.size() > kMaxColumns)
            return false;
        if (widths.size() < size_t(row.size()))
            widths.resize(size_t(row.size()), 0);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c].size() > kMaxCellChars)
                return false;
            widths[size_t(c)] = std::max(widths[size_t(c)], TextWidth(row[c]));
        }
        return true;
    };
    if (!measure(table.titles))
        return false;
    for (const QStringList &row : table.rows) {
        if (!measure(row))
            return false;
    }
    const auto columns = static_cast<quint16>(widths.size());
    const quint32 rows = columns ? quint32(table.rows.size() + 1) : 0;

    out.Bof(kWorksheet);

    // COLINFO: u16 first column, u16 last column, u16 width in 1/256 of a character, u16 XF,
    // u16 options, u16 unused. Wide enough for the longest text, so times are not cut off.
    for (quint16 c = 0; c < columns; ++c) {
        const int chars = std::clamp(widths[c] + 2, 9, 80);
        out.Begin(kColInfo);
        out.U16(c);
        out.U16(c);
        out.U16(static_cast<quint16>(chars * 256));
        out.U16(kCellXf);
        out.U16(0);
        out.U16(0);
        out.End();
    }

    // DIMENSIONS: u32 first row, u32 last row + 1, u16 first column, u16 last column + 1, u16 0.
    out.Begin(kDimensions);
    out.U32(0);
    out.U32(rows);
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
    auto putRow = [&](quint16 r, const QStringList &cells, bool allText) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString &text = cells[c];
            if (text.isEmpty())
                continue;
            if (allText || c == form.textColumn) {
                char record[14];
                cellHeader(record, kLabelSst, 10, r, c);
                qToLittleEndian<quint32>(strings.Add(text), record + 10);
                out.Append(record, sizeof record);
            } else {
                const std::optional<double> value = ExportNumber(text);
                if (!value)
                    return false;
                char record[18];
                cellHeader(record, kNumber, 14, r, c);
                qToLittleEndian<quint64>(std::bit_cast<quint64>(*value), record + 10);
                out.Append(record, sizeof record);
            }
        }
        return true;
    };
    putRow(0, table.titles, true);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (!putRow(static_cast<quint16>(r + 1), table.rows[r], form.textColumn < 0))
            return false;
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
