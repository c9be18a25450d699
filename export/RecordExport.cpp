#include "RecordExport.h"

#include "RecordParamRows.h"
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <algorithm>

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

std::size_t RecordExportReadingCount(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    // KeepReadings's choice, without its copies: the records in range that are no gap.
    const TimeBase base = records.Base();
    from = BoundOnClock(from, base);
    to = BoundOnClock(to, base);
    const int count = std::max(records.RecordCount(), 0);
    std::size_t kept = 0;
    auto gap = records.gaps.begin();
    for (int i = 0; i < count; ++i) {
        while (gap != records.gaps.end() && *gap < i)
            ++gap;
        if (InBrowseRange(records.RecordTime(i), from, to) && !(gap != records.gaps.end() && *gap == i))
            ++kept;
    }
    return kept;
}

ExportTables RecordExportTables(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    return ExportWithRecordTexts(RecordExportReadings(records, from, to));
}
