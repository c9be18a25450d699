#pragma once
// A survey's marks as the export and the report list them: one row a mark, in the file's order,
// with its number, kind, from, to, length, reason and note, then one a span of conditions marked
// invalid (it excludes as a mark does): no number, kind "excluded (conditions)", its conditions
// as the reason. Times on the PC's clock as the record list shows them, with the offset after a
// time in the repeated autumn hour (" +01:00"), which the text alone would name twice. Pure.

#include "SurveyContents.h"

#include <QStringList>
#include <vector>

struct SurveyMarkRows {
    QStringList titles; // "Mark", "Kind", "From", "To", "Length", "Reason", "Note"
    std::vector<QStringList> rows;
};

// The rows of marks and invalid conditions, at most limit of them (all for a negative limit).
SurveyMarkRows MakeSurveyMarkRows(const std::vector<SurveyMark> &marks, int limit = -1,
                                  const std::vector<SurveyCondition> &conditions = {});

// How many rows MakeSurveyMarkRows gives without a limit: the marks and the invalid conditions.
std::size_t SurveyMarkRowCount(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions);

inline constexpr char kConditionsExcludedKind[] = "excluded (conditions)";

// "01:30:00": a span's length, its ms rounded down to whole seconds.
QString SurveySpanLengthText(std::int64_t fromMs, std::int64_t toMs);
