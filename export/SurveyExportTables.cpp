/*
 * Turns a survey into the tables the export writers take. The head comes first, from the facts,
 * counts and marks, and the counted readings are then added to it as values. An export that
 * streams its readings takes the head alone, so it must know their count beforehand.
 */
#include "SurveyExportTables.h"

#include "RecordRowTexts.h"
#include "StatsRows.h"
#include "SurveyMarkRows.h"

ExportTables SurveyExportTables(const SurveyContents &c, const SurveyFigures &figures, std::size_t sources)
{
    const KeptReadings &kept = figures.counted;
    ExportTables tables = SurveyExportHeadTables(c, kept.times.size(), figures.excludedCount, figures.excludedSeconds, sources);
    // Copied, as figures is only lent; records.rows stays empty because the rows come from these
    // values.
    tables.readings = ExportReadings{kept.base, kept.times, kept.levels};
    return tables;
}

ExportTables SurveyExportHeadTables(const SurveyContents &c, std::size_t readings, int excludedCount,
                                    std::int64_t excludedSeconds, std::size_t sources)
{
    ExportTables tables;
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);
    const auto fact = [&tables](const char *title, const QString &text) {
        tables.parameters.rows.push_back({QString::fromLatin1(title), text});
    };
    fact("Survey", c.facts.title);
    fact("Site", c.facts.site);
    fact("Client", c.facts.client);
    fact("Operator", c.facts.operatorName);
    fact("Purpose", c.facts.purpose);
    fact("Sources", QString::number(sources));
    fact("Readings", QString::number(readings));
    fact("Excluded", QString::number(excludedCount));
    fact("Excluded Time", StatsDurationText(excludedSeconds));
    const SurveyMarkRows marks = MakeSurveyMarkRows(c.marks, -1, c.conditions);
    // Set whether or not the survey has marks, so its workbook gets a Marks sheet either way.
    tables.marks = ExportTable{marks.titles, marks.rows};
    return tables;
}
