/*
 * Builds each worksheet as a stream of its own, then joins them behind the globals into one
 * workbook stream, which BuildXlsFile wraps in its container. One string table runs through all
 * the sheets and holds views into the caller's tables, so those must live until the globals are
 * written.
 */
#include "Biff8Workbook.h"

#include "Biff8Globals.h"
#include "Biff8Sheet.h"
#include "Biff8Stream.h"
#include "Biff8StringTable.h"
#include "CompoundFile.h"

std::optional<QByteArray> BuildBiff8Workbook(const ExportTables &tables, QString *why)
{
    // Records as "Data Record", parameters as "Parameters"; the sheets are built first so the
    // string table they fill can go into the globals that precede them.
    const Biff8SheetForm records{QString::fromLatin1(ExportSheets::kRecords), true, ExportSheets::kTextColumn};
    const Biff8SheetForm parameters{QString::fromLatin1(ExportSheets::kParameters), false, -1};
    // Only a starting capacity, with the title row counted in: 99 rows reserve 100 * 64 + 1024 =
    // 7424 bytes.
    const auto estimate = [](const ExportTable &t) { return qsizetype(t.rows.size() + 1) * 64 + 1024; };

    Biff8StringTable strings;
    Biff8Stream recordSheet(estimate(tables.records));
    Biff8Stream parameterSheet(estimate(tables.parameters));
    // The || stops at the first sheet that fails, so why keeps that sheet's reason.
    if (!WriteBiff8Sheet(recordSheet, tables.records, records, strings, why)
        || !WriteBiff8Sheet(parameterSheet, tables.parameters, parameters, strings, why))
        return std::nullopt;

    // A survey's marks as a third sheet, every cell text.
    const Biff8SheetForm marks{QString::fromLatin1(ExportSheets::kMarks), false, -1};
    Biff8Stream markSheet(tables.marks ? estimate(*tables.marks) : 0);
    if (tables.marks && !WriteBiff8Sheet(markSheet, *tables.marks, marks, strings, why))
        return std::nullopt;

    Biff8Stream out(recordSheet.Size() + parameterSheet.Size() + markSheet.Size() + estimate(tables.records) / 2 + 8192);
    QStringList names{records.name, parameters.name};
    if (tables.marks)
        names << marks.name;
    const std::vector<qsizetype> sheetAt = WriteBiff8Globals(out, names, strings);
    // Each patch must come right before its append, while the size of out is still the offset
    // where that sheet will start; the sheetAt index follows the order of names.
    out.Patch32(sheetAt[0], quint32(out.Size()));
    out.AppendSubstream(recordSheet);
    out.Patch32(sheetAt[1], quint32(out.Size()));
    out.AppendSubstream(parameterSheet);
    if (tables.marks) {
        out.Patch32(sheetAt[2], quint32(out.Size()));
        out.AppendSubstream(markSheet);
    }
    return out.Take();
}

std::optional<QByteArray> BuildXlsFile(const ExportTables &tables, QString *why)
{
    const std::optional<QByteArray> workbook = BuildBiff8Workbook(tables, why);
    if (!workbook)
        return std::nullopt;
    return BuildCompoundFile(*workbook);
}
