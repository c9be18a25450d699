#include "RecordExport.h"

#include "ParamTexts.h"
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <algorithm>

ExportTables RecordExportTables(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    ExportTables tables;
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);

    const ParamBlock params = records.Params();
    const int count = std::min<int>(params.testRecords, records.Count());
    const std::vector<std::int64_t> times = ReadingTimes(params, count);
    for (int i = 0; i < count; ++i) {
        const std::int64_t t = times[std::size_t(i)];
        if (!InBrowseRange(t, from, to))
            continue;
        const int place = int(tables.records.rows.size()) + 1;
        tables.records.rows.push_back({RecordPlaceText(place), RecordTimeText(t),
                                       RecordLevelText(records.readings[std::size_t(i)].Level())});
    }

    // A recording's rows: every row of the device type.
    ParamTexts texts;
    BuildParamTexts(texts, &params, records.deviceType);
    for (int row : ParamRowsOf(records.deviceType))
        tables.parameters.rows.push_back({ParamRowTitle(row), texts[row]});
    return tables;
}
