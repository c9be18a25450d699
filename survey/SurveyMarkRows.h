#pragma once
// A survey's marks as the export and the report list them: one row a mark, in the file's order,
// with its number, kind, from, to, length, reason and note. Times on the PC's clock as the record
// list shows them, with the offset after a time in the repeated autumn hour (" +01:00"), which
// the text alone would name twice. Pure.

#include "SurveyContents.h"

#include <QStringList>
#include <vector>

struct SurveyMarkRows {
    QStringList titles; // "Mark", "Kind", "From", "To", "Length", "Reason", "Note"
    std::vector<QStringList> rows;
};

// The rows of marks, at most limit of them (all for a negative limit).
SurveyMarkRows MakeSurveyMarkRows(const std::vector<SurveyMark> &marks, int limit = -1);

// "01:30:00": a span's length, its ms rounded down to whole seconds.
QString SurveySpanLengthText(std::int64_t fromMs, std::int64_t toMs);
