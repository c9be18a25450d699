// The .xls writer (BuildBiff8Workbook in its compound file, written by WriteExport) over tables of
// random texts and row counts, read back with libfreexl, an independent reader: a workbook is
// refused exactly when a table does not fit or a number cell holds no number, and a written one
// reads back as written. libfreexl cannot return a text with a NUL in it nor one spread over
// more than three records, so the texts here have no NUL and at most 4100 characters.
//
// Input: the shape of each table, then its texts, each a length and UTF-8 (see TakeTable).

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "ExportTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <freexl.h>
#include <memory>

namespace {

QString TakeText(FuzzInput &in)
{
    QString text = in.Flag() ? in.Text(4100) : in.Text(40);
    text.remove(QChar(0));
    return text;
}

// A number cell's text: mostly a number in one of its written forms, sometimes any text.
QString TakeNumberText(FuzzInput &in)
{
    switch (in.Byte() % 6) {
    case 0: return QString::number(static_cast<std::int16_t>(in.U16()));
    case 1: return QString::number(static_cast<double>(static_cast<std::int32_t>(in.U32())) / 10.0, 'f', 1);
    case 2: {
        double value = 0;
        const std::uint64_t bits = in.U64();
        std::memcpy(&value, &bits, sizeof value);
        return QString::number(value, 'g', 17); // "nan" and "inf" among them
    }
    case 3: return QString();
    default: return TakeText(in);
    }
}

// Titles and rows: a column count (255: one more than a sheet holds), a count of distinct rows
// and how many times they repeat (so a table can reach the row limit), then the cells.
ExportTable TakeTable(FuzzInput &in, int textColumn)
{
    ExportTable table;
    const std::uint8_t shape = in.Byte();
    const int columns = shape == 255 ? Biff8::kMaxColumns + 1 : shape % 6;
    for (int c = 0; c < columns; ++c)
        table.titles.append(c < 8 ? TakeText(in) : QStringLiteral("c"));
    const int distinct = in.Byte() % 24;
    const int repeat = in.Byte() == 255 ? 1 + in.U16() : 1;
    std::vector<QStringList> rows;
    for (int r = 0; r < distinct && columns <= Biff8::kMaxColumns; ++r) {
        QStringList &row = rows.emplace_back();
        const int cells = columns == 0 ? 0 : in.Byte() % (columns + 1);
        for (int c = 0; c < cells; ++c)
            row.append(textColumn < 0 || c == textColumn ? TakeText(in) : TakeNumberText(in));
    }
    for (int k = 0; k < repeat; ++k)
        table.rows.insert(table.rows.end(), rows.begin(), rows.end());
    return table;
}

bool Fits(const ExportTable &table, int textColumn)
{
    if (table.rows.size() + 1 > std::size_t(Biff8::kMaxRows) || table.titles.size() > Biff8::kMaxColumns)
        return false;
    for (const QString &t : table.titles)
        if (t.size() > Biff8::kMaxCellChars)
            return false;
    for (const QStringList &row : table.rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            if (textColumn >= 0 && c != textColumn && !row[c].isEmpty() && !ExportNumber(row[c]))
                return false;
    return true;
}

struct Cell {
    enum Kind { Null, Number, Text } kind = Null;
    double number = 0;
    QString text;
    bool operator==(const Cell &o) const
    {
        return kind == o.kind && (kind != Number || number == o.number) && (kind != Text || text == o.text);
    }
};

// What the sheet should read back as: titles, then the rows, as wide as the widest.
std::vector<std::vector<Cell>> Expected(const ExportTable &table, int textColumn)
{
    std::vector<std::vector<Cell>> out;
    auto add = [&out](const QStringList &texts, int numbersBut) {
        std::vector<Cell> &row = out.emplace_back();
        for (qsizetype c = 0; c < texts.size(); ++c) {
            if (texts[c].isEmpty())
                row.push_back({});
            else if (numbersBut < 0 || c == numbersBut)
                row.push_back({Cell::Text, 0, texts[c]});
            else
                row.push_back({Cell::Number, *ExportNumber(texts[c]), {}});
        }
    };
    add(table.titles, -1);
    for (const QStringList &row : table.rows)
        add(row, textColumn);
    std::size_t columns = 0;
    for (const auto &row : out)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return {};
    for (auto &row : out)
        row.resize(columns);
    return out;
}

struct FreexlClose {
    void operator()(const void *handle) const { freexl_close(handle); }
};

void CheckSheet(const void *xls, unsigned short index, const char *name, const std::vector<std::vector<Cell>> &want)
{
    const char *sheetName = nullptr;
    FUZZ_CHECK(freexl_get_worksheet_name(xls, index, &sheetName) == FREEXL_OK);
    FUZZ_CHECK(QString::fromUtf8(sheetName) == QLatin1String(name));
    FUZZ_CHECK(freexl_select_active_worksheet(xls, index) == FREEXL_OK);
    unsigned rows = 0;
    unsigned short columns = 0;
    FUZZ_CHECK(freexl_worksheet_dimensions(xls, &rows, &columns) == FREEXL_OK);
    FUZZ_CHECK(rows == want.size());
    FUZZ_CHECK(columns == (want.empty() ? 0 : want[0].size()));
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            FUZZ_CHECK(freexl_get_cell_value(xls, r, c, &v) == FREEXL_OK);
            Cell got;
            switch (v.type) {
            case FREEXL_CELL_NULL: break;
            case FREEXL_CELL_INT: got = {Cell::Number, double(v.value.int_value), {}}; break;
            case FREEXL_CELL_DOUBLE: got = {Cell::Number, v.value.double_value, {}}; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: got = {Cell::Text, 0, QString::fromUtf8(v.value.text_value)}; break;
            default: FUZZ_CHECK(!"a cell of another type");
            }
            FUZZ_CHECK(got == want[r][c]);
        }
    }
}

} // namespace

void FuzzXlsExport(FuzzInputBytes data)
{
    FuzzInput in(data);
    ExportTables tables;
    tables.records = TakeTable(in, ExportSheets::kTextColumn);
    tables.parameters = TakeTable(in, -1);

    const bool fits = Fits(tables.records, ExportSheets::kTextColumn) && Fits(tables.parameters, -1);
    const std::optional<QByteArray> stream = BuildBiff8Workbook(tables);
    FUZZ_CHECK(stream.has_value() == fits);
    if (!fits)
        return;

    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fuzz.xls"));
    FUZZ_CHECK(WriteExport(path, ExportKind::Workbook, tables));

    const void *raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    const std::unique_ptr<const void, FreexlClose> xls(raw);
    FUZZ_CHECK(opened == FREEXL_OK);
    unsigned sheets = 0;
    FUZZ_CHECK(freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK && sheets == 2);
    CheckSheet(raw, 0, ExportSheets::kRecords, Expected(tables.records, ExportSheets::kTextColumn));
    CheckSheet(raw, 1, ExportSheets::kParameters, Expected(tables.parameters, -1));
}
