#include "RecordExport.h"

#include "ParamTexts.h"
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"


ExportTables RecordExportTables(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    ExportTables tables;
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);

    // A session's gaps have no level to write: the times of the rows around them show them.
    KeptReadings kept = KeepReadings(records, from, to);
    DropGaps(kept);
    tables.records.rows.reserve(kept.times.size());
    for (std::size_t i = 0; i < kept.times.size(); ++i)
        tables.records.rows.push_back(
            {RecordPlaceText(int(i) + 1), RecordTimeText(kept.times[i], kept.base), RecordLevelText(kept.levels[i])});

    // A recording's rows: every row of the device type.
    const ParamBlock params = records.Params();
    ParamTexts texts;
    BuildParamTexts(texts, &params, records.deviceType);
    for (int row : ParamRowsOf(records.deviceType))
        tables.parameters.rows.push_back({ParamRowTitle(row), texts[row]});
    return tables;
}
