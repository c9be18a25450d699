#pragma once
// A workbook (.xls) read back by libfreexl, an independent reader: every sheet's name and cells,
// for the tests that check what a workbook holds. A failing call fails the test that asked.

#include <freexl.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <memory>
#include <string>
#include <vector>

// A cell as an independent reader sees it.
struct Cell
{
    enum Kind { Null, Number, Text } kind = Null;
    double number = 0;
    QString text;

    bool operator==(const Cell &o) const
    {
        return kind == o.kind && (kind != Number || number == o.number) && (kind != Text || text == o.text);
    }
};

inline std::string Describe(const Cell &c)
{
    switch (c.kind) {
    case Cell::Null: return "empty";
    case Cell::Number: return "number " + std::to_string(c.number);
    case Cell::Text: return "text \"" + c.text.toStdString() + "\"";
    }
    return {};
}

struct Sheet
{
    QString name;
    unsigned rows = 0;
    unsigned short columns = 0;
    std::vector<std::vector<Cell>> cells;
};

struct FreexlClose
{
    void operator()(const void *handle) const { freexl_close(handle); }
};

// Reads every sheet.
inline void ReadXls(const QString &path, std::vector<Sheet> &sheets)
{
    const void *raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    std::unique_ptr<const void, FreexlClose> handle(raw);
    ASSERT_EQ(opened, FREEXL_OK);

    unsigned info = 0;
    ASSERT_EQ(freexl_get_info(raw, FREEXL_BIFF_VERSION, &info), FREEXL_OK);
    EXPECT_EQ(info, unsigned(FREEXL_BIFF_VER_8));
    ASSERT_EQ(freexl_get_info(raw, FREEXL_BIFF_CODEPAGE, &info), FREEXL_OK);
    EXPECT_EQ(info, unsigned(FREEXL_BIFF_UTF16LE));
    ASSERT_EQ(freexl_get_info(raw, FREEXL_CFBF_SECTOR_SIZE, &info), FREEXL_OK);
    EXPECT_EQ(info, unsigned(FREEXL_CFBF_SECTOR_512));
    ASSERT_EQ(freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &info), FREEXL_OK);

    for (unsigned short s = 0; s < info; ++s) {
        Sheet sheet;
        const char *name = nullptr;
        ASSERT_EQ(freexl_get_worksheet_name(raw, s, &name), FREEXL_OK);
        sheet.name = QString::fromUtf8(name);
        ASSERT_EQ(freexl_select_active_worksheet(raw, s), FREEXL_OK);
        ASSERT_EQ(freexl_worksheet_dimensions(raw, &sheet.rows, &sheet.columns), FREEXL_OK);
        for (unsigned r = 0; r < sheet.rows; ++r) {
            std::vector<Cell> &row = sheet.cells.emplace_back();
            for (unsigned short c = 0; c < sheet.columns; ++c) {
                FreeXL_CellValue v;
                ASSERT_EQ(freexl_get_cell_value(raw, r, c, &v), FREEXL_OK) << r << "," << c;
                Cell &cell = row.emplace_back();
                switch (v.type) {
                case FREEXL_CELL_NULL: break;
                case FREEXL_CELL_INT: cell = {Cell::Number, double(v.value.int_value), {}}; break;
                case FREEXL_CELL_DOUBLE: cell = {Cell::Number, v.value.double_value, {}}; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: cell = {Cell::Text, 0, QString::fromUtf8(v.value.text_value)}; break;
                default: FAIL() << "cell " << r << "," << c << " has type " << int(v.type);
                }
            }
        }
        sheets.push_back(std::move(sheet));
    }
}

// What a table should read back as: titles, then the rows; on the record sheet every column
// but the time is a number.
