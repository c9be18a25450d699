/*
 * Lays out the globals, the record sheet and the parameter sheet as one stream, then wraps it in a
 * compound file. Both sheets are built in buffers of their own and share one string table, which
 * must be full before the globals are written. If either sheet fails, there is no result.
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
    // Only a size to reserve: 999 rows give 1000 * 64 + 1024 = 65024 bytes, and a low guess just
    // costs regrowth.
    const auto estimate = [](const ExportTable &t) { return qsizetype(t.rows.size() + 1) * 64 + 1024; };

    Biff8StringTable strings;
    Biff8Stream recordSheet(estimate(tables.records));
    Biff8Stream parameterSheet(estimate(tables.parameters));
    if (!WriteBiff8Sheet(recordSheet, tables.records, records, strings, why)
        || !WriteBiff8Sheet(parameterSheet, tables.parameters, parameters, strings, why))
        return std::nullopt;

    Biff8Stream out(recordSheet.Size() + parameterSheet.Size() + estimate(tables.records) / 2 + 8192);
    const std::vector<qsizetype> sheetAt = WriteBiff8Globals(out, {records.name, parameters.name}, strings);
    // The size before the append is where the sheet's BOF will land, so each patch must precede
    // its append.
    out.Patch32(sheetAt[0], quint32(out.Size()));
    out.AppendSubstream(recordSheet);
    out.Patch32(sheetAt[1], quint32(out.Size()));
    out.AppendSubstream(parameterSheet);
    return out.Take();
}

std::optional<QByteArray> BuildXlsFile(const ExportTables &tables, QString *why)
{
    const std::optional<QByteArray> workbook = BuildBiff8Workbook(tables, why);
    if (!workbook)
        return std::nullopt;
    return BuildCompoundFile(*workbook);
}
