#pragma once
// What an export of a survey writes, in the companion and the record view alike: the readings
// outside its exclusions, numbered among themselves (as values); its facts and what was left out
// as the parameter list; its marks as their own table. Pure.

#include "ExportTables.h"
#include "SurveyContents.h"
#include "SurveyFigures.h"

#include <cstddef>

ExportTables SurveyExportTables(const SurveyContents &contents, const SurveyFigures &figures, std::size_t sources);

// The same without the readings, for an export that writes them as they stream: the facts with
// the count of readings and what was excluded, and the marks.
ExportTables SurveyExportHeadTables(const SurveyContents &contents, std::size_t readings, int excludedCount,
                                    std::int64_t excludedSeconds, std::size_t sources);
