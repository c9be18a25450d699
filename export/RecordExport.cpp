#include "RecordExport.h"

#include "RecordParamRows.h"
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

ExportTables RecordExportReadings(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    ExportTables tables;
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);

    // A session's gaps have no level to write: the times of the rows around them show them.
    KeptReadings kept = KeepReadings(records, from, to);
    DropGaps(kept);
    tables.readings = ExportReadings{kept.base, std::move(kept.times), std::move(kept.levels)};

    // The rows of the record view's parameter list: a recording's programmed parameters, or the
    // session itself.
    for (const ParamListRow &row : RecordParamRows(records))
        tables.parameters.rows.push_back({row.title, row.text});
    return tables;
}

ExportTables RecordExportTables(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    return ExportWithRecordTexts(RecordExportReadings(records, from, to));
}
