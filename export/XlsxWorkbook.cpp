#include "XlsxWorkbook.h"

#include "ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <xlsxwriter.h>

#include <memory>
#include <optional>

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

bool WriteText(lxw_worksheet *sheet, int row, int column, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr)
           == LXW_NO_ERROR;
}

bool WriteTitles(lxw_worksheet *sheet, const QStringList &titles)
{
    for (int c = 0; c < titles.size(); ++c)
        if (!WriteText(sheet, 0, c, titles.at(c)))
            return false;
    return true;
}

bool WriteRecords(lxw_worksheet *sheet, const ExportTable &table)
{
    if (!WriteTitles(sheet, table.titles))
        return false;
    const int columns = int(table.titles.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList &cells = table.rows[r];
        const int row = int(r) + 1;
        for (int c = 0; c < columns && c < cells.size(); ++c) {
            const QString &text = cells.at(c);
            if (c == ExportSheets::kTextColumn) {
                if (!WriteText(sheet, row, c, text))
                    return false;
                continue;
            }
            if (text.isEmpty())
                continue; // an empty cell is left out, as the legacy workbook does
            const std::optional<double> number = ExportNumber(text);
            if (!number)
                return false;
            if (worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(c), *number, nullptr) != LXW_NO_ERROR)
                return false;
        }
    }
    return true;
}

bool WriteParameters(lxw_worksheet *sheet, const ExportTable &table)
{
    if (!WriteTitles(sheet, table.titles))
        return false;
    const int columns = int(table.titles.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < columns && c < table.rows[r].size(); ++c)
            if (!WriteText(sheet, int(r) + 1, c, table.rows[r].at(c)))
                return false;
    return true;
}

// The number of rows of a worksheet's XML, or nothing when it is not whole, well-formed XML.
std::optional<int> SheetRows(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    int rows = 0;
    bool ended = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("row"))
            ++rows;
        else if (reader.isEndElement() && reader.name() == QLatin1String("worksheet"))
            ended = true;
    }
    if (reader.hasError() || !ended)
        return std::nullopt;
    return rows;
}

} // namespace

bool XlsxWorkbookComplete(const QByteArray &workbook, const ExportTables &tables)
{
    const std::optional<QMap<QString, QByteArray>> entries = ReadZipEntries(workbook);
    if (!entries)
        return false;
    const auto rows = [&](const char *sheet) { return SheetRows(entries->value(QLatin1String(sheet))); };
    return rows("xl/worksheets/sheet1.xml") == int(tables.records.rows.size()) + 1
           && rows("xl/worksheets/sheet2.xml") == int(tables.parameters.rows.size()) + 1;
}

bool WriteXlsxWorkbook(const QString &fileName, const ExportTables &tables, QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    // Its own temporary files go beside the workbook, not to a /tmp that may be smaller.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    bool written = false;
    {
        // Rows go out in order, so each can be written as it is made, its texts inline, rather
        // than a shared table of tens of thousands of times being kept and sorted.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(folder.constData());
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new_opt(QFile::encodeName(fileName).constData(), &options));
        if (!workbook)
            return failed(QStringLiteral("The file could not be written"));
        lxw_worksheet *records = workbook_add_worksheet(workbook.get(), ExportSheets::kRecords);
        lxw_worksheet *parameters = workbook_add_worksheet(workbook.get(), ExportSheets::kParameters);
        written = records != nullptr && parameters != nullptr && WriteRecords(records, tables.records)
                  && WriteParameters(parameters, tables.parameters);
        if (written)
            written = workbook_close(workbook.release()) == LXW_NO_ERROR;
    }
    if (!written)
        return failed(QStringLiteral("The file could not be written"));
    QFile finished(fileName);
    if (!finished.open(QIODevice::ReadOnly) || !XlsxWorkbookComplete(finished.readAll(), tables))
        return failed(QStringLiteral("The file written was incomplete"));
    return true;
}
