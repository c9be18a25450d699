// The legacy workbook read back record by record: the records each substream holds and their
// order, as a workbook Excel writes has them, and the row blocks of each sheet's cell table with
// the INDEX and DBCELL records that point into them.

#include "BiffRecordReader.h"
#include "Biff8Workbook.h"

#include <gtest/gtest.h>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::map<quint16, std::string> kRecordNames = {
    {0x0809, "BOF"},        {0x000A, "EOF"},         {0x0042, "CODEPAGE"},   {0x003D, "WINDOW1"},
    {0x0022, "DATEMODE"},   {0x0031, "FONT"},        {0x00E0, "XF"},         {0x0293, "STYLE"},
    {0x0085, "BOUNDSHEET"}, {0x008C, "COUNTRY"},     {0x00FC, "SST"},        {0x00FF, "EXTSST"},
    {0x020B, "INDEX"},      {0x0081, "WSBOOL"},      {0x0055, "DEFCOLWIDTH"}, {0x007D, "COLINFO"},
    {0x0200, "DIMENSIONS"}, {0x0208, "ROW"},         {0x0203, "NUMBER"},     {0x00FD, "LABELSST"},
    {0x00D7, "DBCELL"},     {0x023E, "WINDOW2"},
};

constexpr quint16 kRow = 0x0208;
constexpr quint16 kDbCell = 0x00D7;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kContinue = 0x003C;

std::string Name(quint16 type)
{
    const auto it = kRecordNames.find(type);
    return it != kRecordNames.end() ? it->second : "0x" + QString::number(type, 16).toStdString();
}

bool IsCell(quint16 type) { return type == kNumber || type == kLabelSst; }

std::vector<BiffRecord> Records(const ExportTables &tables)
{
    std::vector<BiffRecord> records;
    const std::optional<QByteArray> stream = BuildBiff8Workbook(tables);
    EXPECT_TRUE(stream);
    if (stream)
        SplitRecords(*stream, records);
    return records;
}

// Each substream, BOF to EOF, as the names of its records: a run of one record named once,
// CONTINUE left out (it goes on with the record before it), and the cell table (ROW records,
// cells, DBCELL records) named "cells".
std::vector<std::vector<std::string>> Sequence(const std::vector<BiffRecord> &records)
{
    std::vector<std::vector<std::string>> substreams;
    for (const BiffRecord &r : records) {
        if (r.type == 0x0809)
            substreams.emplace_back();
        if (substreams.empty() || r.type == kContinue)
            continue;
        const bool cellTable = r.type == kRow || r.type == kDbCell || IsCell(r.type);
        const std::string name = cellTable ? "cells" : Name(r.type);
        if (substreams.back().empty() || substreams.back().back() != name)
            substreams.back().push_back(name);
    }
    return substreams;
}

const std::vector<std::string> kGlobals = {"BOF",   "CODEPAGE",   "WINDOW1", "DATEMODE", "FONT",   "XF",
                                           "STYLE", "BOUNDSHEET", "COUNTRY", "SST",      "EXTSST", "EOF"};
const std::vector<std::string> kSheet = {"BOF",        "INDEX", "WSBOOL",  "DEFCOLWIDTH", "COLINFO",
                                         "DIMENSIONS", "cells", "WINDOW2", "EOF"};
const std::vector<std::string> kEmptySheet = {"BOF", "INDEX", "WSBOOL", "DEFCOLWIDTH", "DIMENSIONS", "WINDOW2", "EOF"};

const QStringList kRecordTitles{"Record", "Time", "Noise(dB)"};
const QStringList kParameterTitles{"Record Parameters", "Content"};

ExportTables Tables(std::vector<QStringList> records, std::vector<QStringList> parameters)
{
    return {{kRecordTitles, std::move(records)}, {kParameterTitles, std::move(parameters)}};
}

// n readings a second apart.
ExportTables Readings(int n)
{
    ExportTables t = Tables({}, {{"Start Time", "01/03/26 08:00:00"}, {"Records", QString::number(n)}});
    for (int i = 0; i < n; ++i)
        t.records.rows.push_back({QString::number(i + 1), QStringLiteral("t%1").arg(i), QStringLiteral("%1.5").arg(30 + i % 90)});
    return t;
}

struct SequenceCase
{
    const char *name;
    ExportTables tables;
    std::vector<std::string> records;    // the "Data Record" sheet
    std::vector<std::string> parameters; // the "Parameters" sheet
};

void PrintTo(const SequenceCase &c, std::ostream *os) { *os << c.name; }

class XlsRecordSequence : public ::testing::TestWithParam<SequenceCase>
{};

// The globals and each sheet hold the records Excel writes, in the order the format gives:
// COUNTRY after the sheet list, WSBOOL after INDEX, DEFCOLWIDTH before the column widths.
TEST_P(XlsRecordSequence, EachSubstreamHoldsItsRecordsInOrder)
{
    const std::vector<BiffRecord> records = Records(GetParam().tables);
    if (HasFailure())
        return;
    const std::vector<std::vector<std::string>> sequence = Sequence(records);
    ASSERT_EQ(sequence.size(), 3u);
    EXPECT_EQ(sequence[0], kGlobals);
    EXPECT_EQ(sequence[1], GetParam().records);
    EXPECT_EQ(sequence[2], GetParam().parameters);

    // Their contents: country 1 (United States) twice; a new sheet's options; 8 characters.
    int countries = 0;
    int sheetOptions = 0;
    int defaultWidths = 0;
    for (const BiffRecord &r : records) {
        if (r.type == 0x008C) {
            ++countries;
            EXPECT_EQ(r.data, QByteArray::fromHex("01000100"));
        } else if (r.type == 0x0081) {
            ++sheetOptions;
            EXPECT_EQ(r.data, QByteArray::fromHex("c104"));
        } else if (r.type == 0x0055) {
            ++defaultWidths;
            EXPECT_EQ(r.data, QByteArray::fromHex("0800"));
        }
    }
    EXPECT_EQ(countries, 1);
    EXPECT_EQ(sheetOptions, 2);
    EXPECT_EQ(defaultWidths, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Workbooks, XlsRecordSequence,
    ::testing::Values(SequenceCase{"ThreeReadings", Readings(3), kSheet, kSheet},
                      SequenceCase{"FullMemory", Readings(32512), kSheet, kSheet},
                      SequenceCase{"NoReadings", Tables({}, {}), kSheet, kSheet},
                      SequenceCase{"NoTablesAtAll", ExportTables{}, kEmptySheet, kEmptySheet}),
    [](const auto &test) { return std::string(test.param.name); });

// The sheet rows (titles at 0) that hold at least one text, and the columns each spans.
struct UsedRow
{
    quint16 row;
    quint16 first;
    quint16 last; // + 1
};

std::vector<UsedRow> UsedRows(const ExportTable &table)
{
    std::vector<UsedRow> used;
    for (size_t r = 0; r <= table.rows.size(); ++r) {
        const QStringList &cells = r == 0 ? table.titles : table.rows[r - 1];
        std::optional<UsedRow> row;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            if (!row)
                row = UsedRow{quint16(r), quint16(c), 0};
            row->last = quint16(c + 1);
        }
        if (row)
            used.push_back(*row);
    }
    return used;
}

// Follows one sheet's INDEX to its DEFCOLWIDTH and each block's DBCELL, and each DBCELL back to
// its ROW records and on to the first cell of each row; every ROW record and cell of the sheet
// must be reached that way.
void ExpectRowBlocks(const std::vector<BiffRecord> &records, size_t bof, const ExportTable &table)
{
    std::map<qsizetype, size_t> at; // stream position -> record
    for (size_t i = 0; i < records.size(); ++i)
        at[records[i].at] = i;
    size_t eof = bof;
    while (records[eof].type != 0x000A)
        ++eof;
    const auto inSheet = [&](qsizetype position) {
        const auto it = at.find(position);
        return it != at.end() && it->second > bof && it->second < eof ? std::optional<size_t>(it->second) : std::nullopt;
    };

    const std::vector<UsedRow> used = UsedRows(table);
    const BiffRecord &index = records[bof + 1];
    ASSERT_EQ(Name(index.type), "INDEX");
    const quint32 rowMic = U32(index.data, 4);
    const quint32 rowMac = U32(index.data, 8);
    EXPECT_EQ(U32(index.data, 0), 0u);
    EXPECT_EQ(rowMic, used.empty() ? 0u : used.front().row);
    EXPECT_EQ(rowMac, used.empty() ? 0u : used.back().row + 1u);
    const std::optional<size_t> defColWidth = inSheet(U32(index.data, 12));
    ASSERT_TRUE(defColWidth);
    EXPECT_EQ(Name(records[*defColWidth].type), "DEFCOLWIDTH");

    const quint32 blocks = rowMac == 0 ? 0 : (rowMac - rowMic - 1) / 32 + 1;
    ASSERT_EQ(index.data.size(), 16 + 4 * qsizetype(blocks));
    size_t rowsReached = 0;
    size_t cellsReached = 0;
    for (quint32 b = 0; b < blocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        const std::optional<size_t> dbCell = inSheet(U32(index.data, 16 + 4 * b));
        ASSERT_TRUE(dbCell);
        const BiffRecord &db = records[*dbCell];
        ASSERT_EQ(Name(db.type), "DBCELL");
        const quint32 from = rowMic + 32 * b;
        std::vector<UsedRow> rows;
        std::copy_if(used.begin(), used.end(), std::back_inserter(rows),
                     [from](const UsedRow &u) { return u.row >= from && u.row < from + 32; });
        ASSERT_EQ(db.data.size(), 4 + 2 * qsizetype(rows.size()));
        if (rows.empty()) {
            EXPECT_EQ(U32(db.data, 0), 0u);
            EXPECT_EQ(Name(records[*dbCell - 1].type), "DBCELL"); // it follows the block before
            continue;
        }
        const std::optional<size_t> firstRow = inSheet(db.at - qsizetype(U32(db.data, 0)));
        ASSERT_TRUE(firstRow);
        // The block is its ROW records, then their cells row by row, then the DBCELL.
        for (size_t i = 0; i < rows.size(); ++i) {
            const BiffRecord &row = records[*firstRow + i];
            ASSERT_EQ(Name(row.type), "ROW");
            EXPECT_EQ(U16(row.data, 0), rows[i].row);
            EXPECT_EQ(U16(row.data, 2), rows[i].first);
            EXPECT_EQ(U16(row.data, 4), rows[i].last);
        }
        rowsReached += rows.size();
        qsizetype cell = records[*firstRow].at + 4 + 16;
        for (size_t i = 0; i < rows.size(); ++i) {
            cell += U16(db.data, 4 + 2 * qsizetype(i));
            const std::optional<size_t> first = inSheet(cell);
            ASSERT_TRUE(first) << "row " << rows[i].row;
            ASSERT_TRUE(IsCell(records[*first].type)) << "row " << rows[i].row;
            EXPECT_EQ(U16(records[*first].data, 0), rows[i].row);
            const BiffRecord &before = records[*first - 1];
            EXPECT_TRUE(before.type == kRow || U16(before.data, 0) != rows[i].row) << "not the row's first cell";
        }
        quint16 previousRow = rows.front().row;
        for (size_t r = *firstRow + rows.size(); r < *dbCell; ++r) {
            ASSERT_TRUE(IsCell(records[r].type)) << Name(records[r].type);
            const quint16 row = U16(records[r].data, 0);
            EXPECT_GE(row, previousRow);
            EXPECT_LT(row, from + 32);
            previousRow = row;
            ++cellsReached;
        }
    }
    size_t rowRecords = 0;
    size_t cells = 0;
    for (size_t r = bof; r < eof; ++r) {
        rowRecords += records[r].type == kRow ? 1 : 0;
        cells += IsCell(records[r].type) ? 1 : 0;
    }
    EXPECT_EQ(rowRecords, used.size());
    EXPECT_EQ(rowsReached, used.size());
    EXPECT_EQ(cellsReached, cells);
}

struct BlockCase
{
    const char *name;
    ExportTables tables;
};

void PrintTo(const BlockCase &c, std::ostream *os) { *os << c.name; }

class XlsRowBlocks : public ::testing::TestWithParam<BlockCase>
{};

TEST_P(XlsRowBlocks, IndexAndDbCellsPointAtTheirRows)
{
    const std::vector<BiffRecord> records = Records(GetParam().tables);
    if (HasFailure())
        return;
    std::vector<size_t> sheets; // each worksheet's BOF
    for (size_t i = 1; i < records.size(); ++i)
        if (records[i].type == 0x0809)
            sheets.push_back(i);
    ASSERT_EQ(sheets.size(), 2u);
    {
        SCOPED_TRACE("Data Record");
        ExpectRowBlocks(records, sheets[0], GetParam().tables.records);
    }
    {
        SCOPED_TRACE("Parameters");
        ExpectRowBlocks(records, sheets[1], GetParam().tables.parameters);
    }
}

// Rows with no text between others, and 40 of them in a row: a block without rows.
ExportTables WithGaps()
{
    ExportTables t = Readings(3);
    for (int i = 0; i < 40; ++i)
        t.records.rows.push_back({"", "", ""});
    t.records.rows.push_back({"44", "t", "50"});
    t.records.rows.push_back({});
    t.parameters.rows.insert(t.parameters.rows.begin() + 1, QStringList{"", ""});
    t.parameters.rows.push_back({"", "only content"});
    t.parameters.rows.push_back({""});
    return t;
}

// Titles without text: the rows with cells start below them.
ExportTables UntitledColumns()
{
    ExportTables t = Readings(40);
    t.records.titles = {"", "", ""};
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, XlsRowBlocks,
    ::testing::Values(BlockCase{"ThreeReadings", Readings(3)},
                      BlockCase{"OneFullBlock", Readings(31)},     // titles and 31 rows: 32
                      BlockCase{"OneRowIntoTheNext", Readings(32)}, // 33 rows: a second block
                      BlockCase{"FullSheet", Readings(65535)},      // 65536 rows: 2048 blocks
                      BlockCase{"RowsWithoutText", WithGaps()},
                      BlockCase{"UntitledColumns", UntitledColumns()},
                      BlockCase{"NoTablesAtAll", ExportTables{}}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
