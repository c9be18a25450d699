#include "XlsxWorkbook.h"

#include "ExportFile.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

QFileDevice::Permissions NewFilePermissions()
{
    QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                   | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                   | QFileDevice::ReadOther | QFileDevice::WriteOther;
#ifndef _WIN32
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        all &= ~QFileDevice::WriteGroup;
    if (mask & S_IRGRP)
        all &= ~QFileDevice::ReadGroup;
    if (mask & S_IWOTH)
        all &= ~QFileDevice::WriteOther;
    if (mask & S_IROTH)
        all &= ~QFileDevice::ReadOther;
#endif
    return all;
}

} // namespace

bool WriteXlsxWorkbook(const QString &path, const ExportTables &tables)
{
    // The library writes to a file name of its own choosing: a new file beside the target,
    // moved over it once complete.
    QTemporaryFile part(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return false;
    const QString partPath = part.fileName();
    part.close();

    bool written = false;
    {
        // Rows go out in order, so each can be written as it is made, its texts inline, rather
        // than a shared table of tens of thousands of times being kept and sorted.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new_opt(QFile::encodeName(partPath).constData(), &options));
        if (!workbook)
            return false;
        lxw_worksheet *records = workbook_add_worksheet(workbook.get(), ExportSheets::kRecords);
        lxw_worksheet *parameters = workbook_add_worksheet(workbook.get(), ExportSheets::kParameters);
        written = records != nullptr && parameters != nullptr && WriteRecords(records, tables.records)
                  && WriteParameters(parameters, tables.parameters);
        if (written)
            written = workbook_close(workbook.release()) == LXW_NO_ERROR;
    }
    if (!written)
        return false;
    // The new file gets what the old one had, or what a newly created file gets.
    part.setPermissions(QFileInfo::exists(path) ? QFile::permissions(path) : NewFilePermissions());
    const bool replaced = ReplaceFile(partPath, path);
    part.setAutoRemove(!replaced);
    return replaced;
}
